#pragma once
// The item template component: on every item template of resource folder
// "ItemGo" and on every item lying in the world.
#include <string>

#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "game/state/Records.h"
#include "game/state/RecordFields.h"

namespace outpost {

class ItemTemplate : public engine::ComponentOf<ItemTemplate> {
public:
    int nameId = 0;                         // item-name text id
    const engine::Picture* iconSprite = nullptr;
    std::string iconName;                     // set on start from iconSprite
    SlotItem slot = SlotItem::Close;
    ItemCategory category = ItemCategory::Clothes;
    ExclusiveCategory rarity = ExclusiveCategory::Bronze;
    WeaponOrTool weaponOrTool = WeaponOrTool::Club;
    int level = 0;
    int maxLevel = 0;
    int startPrice = 0;
    int price = 0;                             // set on start to startPrice
    Ref<List<ItemBonus>> bonuses = std::make_shared<List<ItemBonus>>();

    void DeclareFields(engine::Fields& f) override;
    // An item needs a name id of the item-name table, an icon, and levels and
    // a start cost an upgrade can price (LevelUp::UpgradeProblem).
    std::string CheckFields() const override;
    void OnStart() override;

    // The save record of this item: its values, and its bonus list itself
    // (the same list and bonuses, not copies).
    Ref<SavedItem> ToSaveRecord() const;
};

}  // namespace outpost
