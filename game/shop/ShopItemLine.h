#pragma once
// One item line of the shop's inventory tab: picture, name, level and
// rarity, price (the item's price, what its next upgrade costs) and sell.
// The line holds the item it shows: selling pays for and removes exactly
// that item, wherever it now sits in the inventory, and does nothing when
// it is no longer there (worn or sold meanwhile).
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/state/Records.h"

namespace outpost {

class ShopItemLine : public engine::ComponentOf<ShopItemLine> {
public:
    engine::Image* iconSprite = nullptr;
    engine::LabelBase* nameId = nullptr;
    engine::LabelBase* levelAndRarity = nullptr;
    engine::LabelBase* itemPrice = nullptr;
    engine::Button* sellButton = nullptr;
    int itemNumber = 0;  // the item's index in GameState::inventory when filled

    void InfoUpdate(int number);
    void SellItem();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;

private:
    std::weak_ptr<SavedItem> itemRecord;
};

}  // namespace outpost
