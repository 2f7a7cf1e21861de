#pragma once
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"

namespace outpost {

// The always-visible line of what the backpack carries and its free volume;
// refreshed on every _backPacGamePanelUpdate.
class BackPacGamePanel : public engine::ComponentOf<BackPacGamePanel> {
public:
    engine::LabelBase* _dust_text = nullptr;
    engine::LabelBase* _gold_text = nullptr;
    engine::LabelBase* _tree_Text = nullptr;
    engine::LabelBase* _stone_text = nullptr;
    engine::LabelBase* _steelText = nullptr;
    engine::LabelBase* _backPacVolume_Text = nullptr;

    void InfoUpdate();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override;
};

}  // namespace outpost
