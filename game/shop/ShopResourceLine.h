#pragma once
// One resource line of the shop: picture, stock, "1 =" unit price, the
// stock's value, sell-all and the partial sale. Sell-all sells what the
// treasury holds at the press, which is what the line shows unless the
// stock changed since the line was filled.
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/state/Enums.h"

namespace outpost {

class ShopResourceLine : public engine::ComponentOf<ShopResourceLine> {
public:
    engine::Image* icon = nullptr;
    engine::LabelBase* amountText = nullptr;
    engine::LabelBase* priceText = nullptr;
    engine::LabelBase* sumText = nullptr;
    engine::Button* partialSalePanel = nullptr;
    engine::Button* sellAll = nullptr;
    Resource resource = Resource::Tree;
    float amount = 0.0f;
    float price = 0.0f;

    void UpdateParameters(Resource resources);
    void TextUpdate();
    void SellAll();
    void PartialSaleOpen();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;
};

}  // namespace outpost
