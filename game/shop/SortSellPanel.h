#pragma once
// The partial sale of one resource: plus and minus move the chosen step (10,
// 100 or 1000, by the three toggles) between what stays in the treasury and
// what is chosen for sale, never below zero on either side; sell pays the
// chosen amount at the unit price and keeps the panel open.
//
// The sale takes the chosen amount off the treasury's stock at the moment
// of the sale, so resources delivered while the panel is open stay in the
// treasury.
#include <vector>

#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/state/Enums.h"

namespace outpost {

class SortSellPanel : public engine::ComponentOf<SortSellPanel> {
public:
    engine::SceneObject* Sort_Sell_Panl_bagr = nullptr;
    Resurse _resurses = Resurse::Tree;
    engine::Image* _icon = nullptr;
    std::vector<const engine::Picture*> _spriteResurse;  // 0 wood, 1 stone, 2 iron
    engine::LabelBase* _totalAmount = nullptr;
    engine::LabelBase* _totalAmount2 = nullptr;
    std::vector<engine::Toggle*> _togle;  // steps 10, 100, 1000
    engine::LabelBase* _amountForSell_Text = nullptr;
    engine::Button* _minesButton = nullptr;
    engine::Button* _palssButton = nullptr;
    engine::LabelBase* _sumGoldTotal_Text = nullptr;
    engine::Button* _sellButton = nullptr;
    engine::Button* _closeButton = nullptr;
    float _priseCost = 0.0f;
    float _amountItem = 0.0f;  // left in the treasury after the sale
    float _plassAmontColl = 10.0f;
    float AmountForSell_float = 0.0f;

    void SortPanelInfoOpen(Resurse _resusre);
    void AmountAll();
    void TugleSelect(int _tagle);
    void UpdateInfo();
    void PlassResurs();
    void MinesResurse();
    void SellProdact();
    void ClosePanel();

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;
};

}  // namespace outpost
