/*
 * Drives a notice panel and its animator as a pair: both go on in OpenPanel and off in
 * ClosePanelNow. OnStart looks up the animator first and then closes, so the notice starts hidden
 * with its animator off.
 */
#include "game/camp/FinishedWorkNotice.h"

#include "engine/anim/animator.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "game/camp/AutoDeliveryPanel.h"
#include "game/shell/PanelUi.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(FinishedWorkNotice)

namespace {

[[maybe_unused]] const bool actionsOfFinishedWorkNotice = [] {
    using engine::ui::Actions;
    Actions::Register("FinishedWorkNotice", "OpenAutoDeliveryPanel", &FinishedWorkNotice::OpenAutoDeliveryPanel);
    Actions::Register("FinishedWorkNotice", "ClosePanelNow", &FinishedWorkNotice::ClosePanelNow);
    return true;
}();

}  // namespace

void FinishedWorkNotice::OnStart() {
    if (finishedWorkPanel) animator = finishedWorkPanel->GetComponent<engine::Animator>();
    ClosePanelNow();
}

void FinishedWorkNotice::OpenPanel(int TextBinding) {
    // Returns before anything is touched, so a refused notice is lost and a text already on show
    // stays as it was.
    if (GameState::autoDeliveryPanelOpen || GameState::inDungeon) return;
    if (animator) animator->SetEnabled(true);
    panel_ui::Show(finishedWorkPanel, true);
    panel_ui::SetLabel(infoText, panel_ui::MenuText(TextBinding));
}

void FinishedWorkNotice::OpenAutoDeliveryPanel() {
    // Without an AutoDeliveryPanel in the scene no list opens, but the notice still closes.
    if (AutoDeliveryPanel* list = GetRuntime().FindObjectOfType<AutoDeliveryPanel>()) list->OpenAutoDelivery();
    ClosePanelNow();
}

void FinishedWorkNotice::ClosePanelNow() {
    if (animator) animator->SetEnabled(false);
    panel_ui::Show(finishedWorkPanel, false);
}

}  // namespace outpost
