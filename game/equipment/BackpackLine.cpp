/*
 * Copies the amounts in the shared Backpack record to text labels, once at start and again on each
 * backpackLineUpdate event, so code that changes the record has to raise that event to be seen
 * here.
 */
#include "game/equipment/BackpackLine.h"

#include "engine/scene/component_registry.h"
#include "game/shell/PanelUi.h"
#include "game/shell/EventHub.h"
#include "game/state/GameState.h"
#include "game/state/NumberText.h"

namespace outpost {

OUTPOST_COMPONENT(BackpackLine)

using panel_ui::SetLabel;

// Subscribed once and never withdrawn.
void BackpackLine::OnStart() {
    EventHub::backpackLineUpdate.Subscribe(this, &BackpackLine::InfoUpdate);
    // Fills the labels at once instead of leaving them as they are until the first event.
    InfoUpdate();
}

void BackpackLine::InfoUpdate() {
    const Backpack* b = GameState::backpack.get();
    // Without a backpack record the labels keep their present text.
    if (!b) return;
    SetLabel(experienceText, NumberText::FormatOrZero(b->experience));
    SetLabel(goldText, NumberText::FormatOrZero(b->gold));
    SetLabel(woodText, NumberText::FormatOrZero(b->wood));
    SetLabel(stoneText, NumberText::FormatOrZero(b->stone));
    SetLabel(steelText, NumberText::FormatOrZero(b->steel));
    SetLabel(backpackVolumeText, NumberText::FormatOrZero(b->freeVolume));
}

void BackpackLine::DeclareFields(engine::Fields& f) {
    f("experienceText", experienceText)("goldText", goldText)("woodText", woodText)("stoneText", stoneText)(
        "steelText", steelText)("backpackVolumeText", backpackVolumeText);
}

}  // namespace outpost
