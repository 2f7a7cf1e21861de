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

class PartialSalePanel : public engine::ComponentOf<PartialSalePanel> {
public:
    engine::SceneObject* partialSaleBackground = nullptr;
    Resource resources = Resource::Tree;
    engine::Image* icon = nullptr;
    std::vector<const engine::Picture*> resourcePicture;  // 0 wood, 1 stone, 2 iron
    engine::LabelBase* totalAmount = nullptr;
    engine::LabelBase* totalAmountText = nullptr;
    std::vector<engine::Toggle*> steps;  // steps 10, 100, 1000
    engine::LabelBase* amountForSaleText = nullptr;
    engine::Button* minusButton = nullptr;
    engine::Button* plusButton = nullptr;
    engine::LabelBase* goldTotalText = nullptr;
    engine::Button* sellButton = nullptr;
    engine::Button* closeButton = nullptr;
    float unitPrice = 0.0f;
    float itemAmount = 0.0f;  // left in the treasury after the sale
    float plusAmount = 10.0f;
    float AmountForSale = 0.0f;

    void PartialSaleInfoOpen(Resource resource);
    void TotalAmount();
    void SelectStep(int step);
    void UpdateInfo();
    void IncreaseAmount();
    void DecreaseAmount();
    void SellProduct();
    void ClosePanel();

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;
};

}  // namespace outpost
