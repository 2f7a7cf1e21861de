#pragma once
// The backpack upgrade panel: capacity now and after the next upgrade, the
// price against the treasury's gold, and the upgrade with that gold.
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"

namespace outpost {

class BackPacUpgrade : public engine::ComponentOf<BackPacUpgrade> {
public:
    engine::SceneObject* _backPac_Panel = nullptr;
    engine::LabelBase* _capacity_info_Text = nullptr;
    engine::LabelBase* _cost_Text = nullptr;
    engine::Button* _upgrButton = nullptr;  // not interactable while the price cannot be paid

    void OpenBackPacUpgrade();
    // Hides the panel and has the backpack screen rebuild.
    void CloseBackPacUpgrade();
    void InfoShow();
    // The capacity grows by AllScore::_backPAc_Upgrade and the free volume by
    // the same amount, so a trip in progress keeps its load; the price doubles.
    // Up to level LevelUp::kMaxLevel; a backpack from a save whose level or
    // prices are out of range is refused, with a line in the log.
    void UpgradeBackPac();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;
};

}  // namespace outpost
