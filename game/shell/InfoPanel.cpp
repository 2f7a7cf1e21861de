/*
 * Hides its panel when the scene starts and shows it again for each text id that arrives through
 * the hub. The text is looked up once, as the panel opens, and a second event while it is open
 * simply replaces it.
 */
#include "game/shell/InfoPanel.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/actions.h"
#include "game/shell/EventHub.h"
#include "game/shell/Language.h"

namespace outpost {

OUTPOST_COMPONENT(InfoPanel)

namespace {
// The static's initialiser does the registering, so no other code has to call it; the flag itself
// carries no information.
[[maybe_unused]] const bool actionsOfInfoPanel = [] {
    engine::ui::Actions::Register("InfoPanel", "CloseInfo", &InfoPanel::CloseInfo);
    return true;
}();
}  // namespace

void InfoPanel::OnStart() {
    // The subscription does not depend on the fields: either may be left unset in the scene, and
    // each use checks its own pointer.
    EventHub::infoPanel.Subscribe(this, &InfoPanel::InfoPanelOf);
    if (infoPanel) infoPanel->SetActive(false);
}

void InfoPanel::InfoPanelOf(int IdText) {
    if (infoPanel) infoPanel->SetActive(true);
    // The empty fallback also clears the text of an earlier hint, which would otherwise stay on
    // show under an id that has none.
    if (infoText) infoText->SetText(Language::TextOf(TextTableKind::Menu, IdText).value_or(""));
}

void InfoPanel::CloseInfo() {
    if (infoPanel) infoPanel->SetActive(false);
}

}  // namespace outpost
