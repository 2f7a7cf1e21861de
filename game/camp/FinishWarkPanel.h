#pragma once
// The finished-work notice: "Sawmill finished work" and the like when a
// storage fills up, or "Pick up finished products" from the camp zone. It
// stays until one of its buttons is pressed: the auto-delivery list, or
// close. No notice opens while the list is open or inside a dungeon.
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"

namespace engine {
class Animator;
}

namespace outpost {

class FinishWarkPanel : public engine::ComponentOf<FinishWarkPanel> {
public:
    engine::SceneObject* _panelFinWark = nullptr;
    engine::LabelBase* _textInfo = nullptr;

    void OpenPanel(int TextId);
    void OpenAutogetPanel();
    void ClosePanle();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override { f("_panelFinWark", _panelFinWark)("_textInfo", _textInfo); }

private:
    engine::Animator* _anim = nullptr;  // on _panelFinWark
};

}  // namespace outpost
