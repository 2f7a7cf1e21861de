/*
 * Shows and hides a notice, switching its animator on and off together with the panel. OnStart
 * fetches the animator before it closes the panel, because ClosePanle needs the pointer to switch
 * it off.
 */
#include "game/camp/FinishWarkPanel.h"

#include "engine/anim/animator.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "game/camp/AutoGetPanel.h"
#include "game/camp/CampUi.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(FinishWarkPanel)

namespace {

[[maybe_unused]] const bool actionsOfFinishWarkPanel = [] {
    using engine::ui::Actions;
    Actions::Register("FinishWarkPanel", "OpenAutogetPanel", &FinishWarkPanel::OpenAutogetPanel);
    Actions::Register("FinishWarkPanel", "ClosePanle", &FinishWarkPanel::ClosePanle);
    return true;
}();

}  // namespace

void FinishWarkPanel::OnStart() {
    if (_panelFinWark) _anim = _panelFinWark->GetComponent<engine::Animator>();
    ClosePanle();
}

void FinishWarkPanel::OpenPanel(int TextId) {
    // A notice asked for while either flag is set is dropped, not kept for later.
    if (AllScore::_autogetPanel || AllScore::_dungeonActive) return;
    if (_anim) _anim->SetEnabled(true);
    camp_ui::Show(_panelFinWark, true);
    camp_ui::SetLabel(_textInfo, camp_ui::MenuText(TextId));
}

void FinishWarkPanel::OpenAutogetPanel() {
    if (AutoGetPanel* list = GetRuntime().FindObjectOfType<AutoGetPanel>()) list->OpenPanelAutoget();
    // Runs whether or not an AutoGetPanel was found, so the button always dismisses the notice.
    ClosePanle();
}

void FinishWarkPanel::ClosePanle() {
    if (_anim) _anim->SetEnabled(false);
    camp_ui::Show(_panelFinWark, false);
}

}  // namespace outpost
