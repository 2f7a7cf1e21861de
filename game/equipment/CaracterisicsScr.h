#pragma once
// The characteristics panel: the character's level and experience and the
// nine totals. Filled when it opens, not refreshed while it stays open.
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"

namespace outpost {

class CaracterisicsScr : public engine::ComponentOf<CaracterisicsScr> {
public:
    engine::SceneObject* _characteristicPanel = nullptr;
    engine::LabelBase* _level_Text = nullptr;
    engine::LabelBase* _helth_Text = nullptr;
    engine::LabelBase* _atakaDameg_Text = nullptr;
    engine::LabelBase* _armot_Text = nullptr;
    engine::LabelBase* _regen_Text = nullptr;
    engine::LabelBase* _spedMove_Text = nullptr;
    engine::LabelBase* _atakaSpeed_Text = nullptr;
    engine::LabelBase* _treeGet_Text = nullptr;
    engine::LabelBase* _StoneGet_Text = nullptr;
    engine::LabelBase* _stellGet_Text = nullptr;
    engine::Button* _closeButton = nullptr;

    void UpgradeInfo();
    // Shows the panel, filled, when hidden; hides it when shown.
    void CharacterisicPanelOpenOff();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;
};

}  // namespace outpost
