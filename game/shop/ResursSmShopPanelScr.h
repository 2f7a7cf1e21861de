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

class ResursSmShopPanelScr : public engine::ComponentOf<ResursSmShopPanelScr> {
public:
    engine::Image* _icon = nullptr;
    engine::LabelBase* _amount_Text = nullptr;
    engine::LabelBase* _cost_Text = nullptr;
    engine::LabelBase* _sum_Text = nullptr;
    engine::Button* _SellSelect_Panel = nullptr;
    engine::Button* _sellAll = nullptr;
    Resurse _resurse = Resurse::Tree;
    float _amount = 0.0f;
    float _cost = 0.0f;

    void UPdateParametr(Resurse _resurses);
    void TextUpdate();
    void SellAll();
    void SortPanelOpen();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;
};

}  // namespace outpost
