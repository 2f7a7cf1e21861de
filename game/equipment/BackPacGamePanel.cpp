/*
 * Copies the backpack's amounts from AllScore into the labels, once at the start and again on each
 * hub update. It does not watch the values itself, so code that changes the backpack must call
 * EventMenu::BackPacGamePanelUpdate for the change to appear.
 */
#include "game/equipment/BackPacGamePanel.h"

#include "engine/scene/component_registry.h"
#include "game/equipment/EquipmentUi.h"
#include "game/flow/EventMenu.h"
#include "game/state/AllScore.h"
#include "game/state/Str.h"

namespace outpost {

OUTPOST_COMPONENT(BackPacGamePanel)

using equipment_ui::SetLabel;

// Subscribed once and never withdrawn.
void BackPacGamePanel::OnStart() {
    EventMenu::_backPacGamePanelUpdate.Subscribe(this, &BackPacGamePanel::InfoUpdate);
    // The subscription brings only later changes, so the first fill is made directly.
    InfoUpdate();
}

void BackPacGamePanel::InfoUpdate() {
    const BackPac* b = AllScore::_bacPac.get();
    // Without a backpack the labels keep the text they have.
    if (!b) return;
    SetLabel(_dust_text, Str::StrChNull(b->_dust));
    SetLabel(_gold_text, Str::StrChNull(b->_gold));
    SetLabel(_tree_Text, Str::StrChNull(b->_tree));
    SetLabel(_stone_text, Str::StrChNull(b->_stone));
    SetLabel(_steelText, Str::StrChNull(b->_steel));
    // This is the volume still free, not the full capacity in _maxBackPacUpgrade.
    SetLabel(_backPacVolume_Text, Str::StrChNull(b->_maxBackAPcTemp));
}

void BackPacGamePanel::DeclareFields(engine::Fields& f) {
    f("_dust_text", _dust_text)("_gold_text", _gold_text)("_tree_Text", _tree_Text)("_stone_text", _stone_text)(
        "_steelText", _steelText)("_backPacVolume_Text", _backPacVolume_Text);
}

}  // namespace outpost
