#pragma once
// One item line of the shop's inventory tab: picture, name, level and
// rarity, price (the item's _cost, what its next upgrade costs) and sell.
// The line holds the item it shows: selling pays for and removes exactly
// that item, wherever it now sits in the inventory, and does nothing when
// it is no longer there (worn or sold meanwhile).
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/state/Records.h"

namespace outpost {

class InventSmShopPanelScr : public engine::ComponentOf<InventSmShopPanelScr> {
public:
    engine::Image* _iconSprite = nullptr;
    engine::LabelBase* _nameItem = nullptr;
    engine::LabelBase* _levelItem_exclusiveCategory = nullptr;
    engine::LabelBase* _costItem = nullptr;
    engine::Button* _sellButton = nullptr;
    int _namberItem = 0;  // the item's index in AllScore::_ItemObgAllInventa when filled

    void InfoUpdate(int _namber);
    void SellItem();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;

private:
    std::weak_ptr<SaveItemObg> _item;
};

}  // namespace outpost
