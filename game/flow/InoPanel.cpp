/*
 * Subscribes to the information event of EventMenu, then hides the panel until a text id arrives.
 * InfoPan opens it with the text for that id, and the registered close action hides it again.
 */
#include "game/flow/InoPanel.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/actions.h"
#include "game/flow/EventMenu.h"
#include "game/flow/Leng_select.h"

namespace outpost {

OUTPOST_COMPONENT(InoPanel)

namespace {
[[maybe_unused]] const bool actionsOfInoPanel = [] {
    engine::ui::Actions::Register("InoPanel", "ClosePan", &InoPanel::ClosePan);
    return true;
}();
}  // namespace

void InoPanel::OnStart() {
    EventMenu::_infoPanel.Subscribe(this, &InoPanel::InfoPan);
    if (_infoPanel) _infoPanel->SetActive(false);
}

void InoPanel::InfoPan(int IdText) {
    if (_infoPanel) _infoPanel->SetActive(true);
    // An id without text clears the label, so the previous message does not stay on screen.
    if (_textInfo) _textInfo->SetText(Leng_select::TextRetern(ChouseText::_menuText, IdText).value_or(""));
}

void InoPanel::ClosePan() {
    if (_infoPanel) _infoPanel->SetActive(false);
}

}  // namespace outpost
