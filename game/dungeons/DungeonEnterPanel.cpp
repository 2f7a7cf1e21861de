#include "game/dungeons/DungeonEnterPanel.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/actions.h"
#include "game/flow/EventMenu.h"

namespace outpost {

OUTPOST_COMPONENT(DungeonEnterPanel)

namespace {

[[maybe_unused]] const bool actionsOfDungeonEnterPanel = [] {
    using engine::ui::Actions;
    Actions::Register("DungeonEnterPanel", "Yes_Bt", &DungeonEnterPanel::Yes_Bt);
    Actions::Register("DungeonEnterPanel", "No_Bt", &DungeonEnterPanel::No_Bt);
    Actions::Register("DungeonEnterPanel", "OpenClosePanel", &DungeonEnterPanel::OpenClosePanel);
    return true;
}();

}  // namespace

void DungeonEnterPanel::OnStart() { OpenClosePanel(false); }

// The panel goes first: a listener that asks again may open it anew.
void DungeonEnterPanel::Yes_Bt() {
    OpenClosePanel(false);
    EventMenu::EntrDungeOk(true);
}

void DungeonEnterPanel::No_Bt() {
    OpenClosePanel(false);
    EventMenu::EntrDungeOk(false);
}

void DungeonEnterPanel::OpenClosePanel(bool _open) {
    if (_dange_Panel) _dange_Panel->SetActive(_open);
}

std::string DungeonEnterPanel::CheckFields() const {
    if (!_dange_Panel) return "_dange_Panel is required (the question panel)";
    if (_dange_Panel == &Object()) return "_dange_Panel must be a child object, not the panel component's own object";
    return {};
}

}  // namespace outpost
