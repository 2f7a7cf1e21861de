/*
 * Opens and closes the panel with the character's level, experience and totals. OnStart hides it
 * and ties the close button to ToggleCharacteristics, which is also registered as a named action,
 * so both routes run the same toggle. On opening, UpgradeInfo copies the values out of GameState
 * into the labels, and the panel object is activated after that.
 */
#include "game/equipment/CharacteristicsPanel.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "game/shell/PanelUi.h"
#include "game/state/GameState.h"
#include "game/state/NumberText.h"

namespace outpost {

OUTPOST_COMPONENT(CharacteristicsPanel)

namespace {

using namespace panel_ui;

// The constant exists for its initializer, which registers the action during static
// initialization; its value is not read.
[[maybe_unused]] const bool actionsOfCharacteristicsPanel = [] {
    engine::ui::Actions::Register("CharacteristicsPanel", "ToggleCharacteristics",
                                  &CharacteristicsPanel::ToggleCharacteristics);
    return true;
}();

}  // namespace

void CharacteristicsPanel::OnStart() {
    Show(characteristicsPanel, false);
    if (closeButton) closeButton->onClick.Subscribe(this, &CharacteristicsPanel::ToggleCharacteristics);
}

void CharacteristicsPanel::ToggleCharacteristics() {
    if (!characteristicsPanel) return;
    if (characteristicsPanel->ActiveSelf()) {
        characteristicsPanel->SetActive(false);
        return;
    }
    // The labels are written while the panel is still hidden, so it does not appear with old
    // numbers. The instance found in the scene does the filling; this one steps in when the search
    // finds none.
    CharacteristicsPanel* shown = GetRuntime().FindObjectOfType<CharacteristicsPanel>();
    (shown ? shown : this)->UpgradeInfo();
    characteristicsPanel->SetActive(true);
}

void CharacteristicsPanel::UpgradeInfo() {
    // Without a treasury the level label keeps its text, while the totals below are still written.
    // With menu text "Lv.", level 3, 40 experience and 100 needed, the label shows level 3, then
    // 40/100 in brackets, yellow from the slash to the end of the 100.
    if (const Treasury* k = GameState::treasury.get()) {
        SetLabel(levelValueText, MenuText(1) + " " + FormatFixed(static_cast<float>(k->level), 0) + ":   (" +
                                  FormatFixed(k->experienceTotal, 0) + "<color=yellow>/" +
                                  FormatDefault(k->experienceForNextLevel) + "</color>)");
    }
    SetLabel(healthText, NumberText::Format(GameState::totalHealth));
    SetLabel(attackDamageText, NumberText::Format(GameState::totalAttackDamage));
    SetLabel(armorText, NumberText::Format(GameState::totalArmor));
    SetLabel(regenText, NumberText::Format(GameState::totalRegen));
    SetLabel(moveSpeedText, NumberText::Format(GameState::totalMoveSpeed));
    SetLabel(attackSpeedText, NumberText::Format(GameState::totalAttackSpeed));
    SetLabel(treeGatheringText, NumberText::Format(GameState::totalTreeGathering));
    SetLabel(stoneGatheringText, NumberText::Format(GameState::totalStoneGathering));
    SetLabel(steelGatheringText, NumberText::Format(GameState::totalSteelGathering));
}

void CharacteristicsPanel::DeclareFields(engine::Fields& f) {
    f("characteristicsPanel", characteristicsPanel)("levelValueText", levelValueText)("healthText", healthText)(
        "attackDamageText", attackDamageText)("armorText", armorText)("regenText", regenText)(
        "moveSpeedText", moveSpeedText)("attackSpeedText", attackSpeedText)("treeGatheringText", treeGatheringText)(
        "stoneGatheringText", stoneGatheringText)("steelGatheringText", steelGatheringText)("closeButton", closeButton);
}

}  // namespace outpost
