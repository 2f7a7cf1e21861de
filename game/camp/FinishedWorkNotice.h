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

class FinishedWorkNotice : public engine::ComponentOf<FinishedWorkNotice> {
public:
    engine::SceneObject* finishedWorkPanel = nullptr;
    engine::LabelBase* infoText = nullptr;

    void OpenPanel(int TextBinding);
    void OpenAutoDeliveryPanel();
    void ClosePanelNow();

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override { f("finishedWorkPanel", finishedWorkPanel)("infoText", infoText); }

private:
    engine::Animator* animator = nullptr;  // on finishedWorkPanel
};

}  // namespace outpost
