/*
 * Shows and hides the dungeon question and turns the pressed button into an EventHub::EnterDungeon
 * event carrying true or false, with the panel hidden before the event goes out.
 */
#include "game/dungeons/DungeonEnterPanel.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/actions.h"
#include "game/shell/EventHub.h"

namespace outpost {

OUTPOST_COMPONENT(DungeonEnterPanel)

namespace {

[[maybe_unused]] const bool actionsOfDungeonEnterPanel = [] {
    using engine::ui::Actions;
    Actions::Register("DungeonEnterPanel", "Yes", &DungeonEnterPanel::Yes);
    Actions::Register("DungeonEnterPanel", "No", &DungeonEnterPanel::No);
    Actions::Register("DungeonEnterPanel", "OpenClosePanel", &DungeonEnterPanel::OpenClosePanel);
    return true;
}();

}  // namespace

// Content may leave the panel visible, so it is hidden here until an entrance opens it.
void DungeonEnterPanel::OnStart() { OpenClosePanel(false); }

// The panel goes first: a listener that asks again may open it anew.
void DungeonEnterPanel::Yes() {
    OpenClosePanel(false);
    EventHub::EnterDungeon(true);
}

void DungeonEnterPanel::No() {
    OpenClosePanel(false);
    EventHub::EnterDungeon(false);
}

void DungeonEnterPanel::OpenClosePanel(bool open) {
    if (dungeonPanel) dungeonPanel->SetActive(open);
}

std::string DungeonEnterPanel::CheckFields() const {
    if (!dungeonPanel) return "dungeonPanel is required (the question panel)";
    // OnStart hides dungeonPanel, and with the component's own object there it would switch itself
    // off.
    if (dungeonPanel == &Object()) return "dungeonPanel must be a child object, not the panel component's own object";
    return {};
}

}  // namespace outpost
