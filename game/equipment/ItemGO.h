#pragma once
// The item template component: on every item template of resource folder
// "ItemGo" and on every item lying in the world.
#include <string>

#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "game/state/Records.h"
#include "game/state/RecordFields.h"

namespace outpost {

class ItemGO : public engine::ComponentOf<ItemGO> {
public:
    int _nameItem = 0;                         // item-name text id
    const engine::Picture* _iconSprite = nullptr;
    std::string _iconName;                     // set on start from _iconSprite
    SlotItem _slotItem = SlotItem::Close;
    ItemCategory _itemCategory = ItemCategory::Clothes;
    ExclusiveCategory _exclusiveCategory = ExclusiveCategory::Bronze;
    WeaponToolChouse _weaponToolChouse = WeaponToolChouse::Dubina;
    int _levelItem = 0;
    int _maxLevelItem = 0;
    int _startCost = 0;
    int _cost = 0;                             // set on start to _startCost
    Ref<List<Achivka>> _achivkaList = std::make_shared<List<Achivka>>();

    void DeclareFields(engine::Fields& f) override;
    // An item needs a name id of the item-name table, an icon, and levels and
    // a start cost an upgrade can price (LevelUp::UpgradeProblem).
    std::string CheckFields() const override;
    void OnStart() override;

    // The save record of this item: its values, and its bonus list itself
    // (the same list and bonuses, not copies).
    Ref<SaveItemObg> ToSaveRecord() const;
};

}  // namespace outpost
