#pragma once
// The backpack upgrade panel: capacity now and after the next upgrade, the
// price against the treasury's gold, and the upgrade with that gold.
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"

namespace outpost {

class BackpackUpgradePanel : public engine::ComponentOf<BackpackUpgradePanel> {
public:
    engine::SceneObject* backpackPanelObject = nullptr;
    engine::LabelBase* capacityInfoText = nullptr;
    engine::LabelBase* priceText = nullptr;
    engine::Button* upgradeButton = nullptr;  // not interactable while the price cannot be paid

    void OpenBackpackUpgrade();
    // Hides the panel and has the backpack screen rebuild.
    void CloseBackpackUpgrade();
    void InfoShow();
    // The capacity grows by GameState::backpackUpgradeFactor and the free volume by
    // the same amount, so a trip in progress keeps its load; the price doubles.
    // Up to level LevelUp::kMaxLevel; a backpack from a save whose level or
    // prices are out of range is refused, with a line in the log.
    void UpgradeBackpack();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;
};

}  // namespace outpost
