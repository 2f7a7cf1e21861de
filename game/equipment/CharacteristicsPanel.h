#pragma once
// The characteristics panel: the character's level and experience and the
// nine totals. Filled when it opens, not refreshed while it stays open.
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"

namespace outpost {

class CharacteristicsPanel : public engine::ComponentOf<CharacteristicsPanel> {
public:
    engine::SceneObject* characteristicsPanel = nullptr;
    engine::LabelBase* levelValueText = nullptr;
    engine::LabelBase* healthText = nullptr;
    engine::LabelBase* attackDamageText = nullptr;
    engine::LabelBase* armorText = nullptr;
    engine::LabelBase* regenText = nullptr;
    engine::LabelBase* moveSpeedText = nullptr;
    engine::LabelBase* attackSpeedText = nullptr;
    engine::LabelBase* treeGatheringText = nullptr;
    engine::LabelBase* stoneGatheringText = nullptr;
    engine::LabelBase* steelGatheringText = nullptr;
    engine::Button* closeButton = nullptr;

    void UpgradeInfo();
    // Shows the panel, filled, when hidden; hides it when shown.
    void ToggleCharacteristics();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;
};

}  // namespace outpost
