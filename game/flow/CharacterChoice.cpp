/*
 * Runs a two-step choice: picking a character only stores it in the component and opens the
 * confirmation, and confirming copies it to GameState. Both panels start hidden, and the choice
 * panel stays open under the confirmation until OK is pressed.
 */
#include "game/flow/CharacterChoice.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/actions.h"
#include "game/shell/PanelUi.h"
#include "game/shell/Pause.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(CharacterChoice)

namespace {

// Registers the button handlers during static initialisation, under names that have to match those
// used by the wired controls.
[[maybe_unused]] const bool actionsOfCharacterChoice = [] {
    using engine::ui::Actions;
    Actions::Register("CharacterChoice", "ChooseBoy", &CharacterChoice::ChooseBoy);
    Actions::Register("CharacterChoice", "ChooseGirl", &CharacterChoice::ChooseGirl);
    Actions::Register("CharacterChoice", "OkConfirmButton", &CharacterChoice::OkConfirmButton);
    Actions::Register("CharacterChoice", "CloseConfirmPanel", &CharacterChoice::CloseConfirmPanel);
    return true;
}();

}  // namespace

using panel_ui::Show;

void CharacterChoice::OnCreate() {
    Show(confirmPanel, false);
    Show(characterChoicePanel, false);
}

void CharacterChoice::OpenCharacterChoice() { Show(characterChoicePanel, true); }

void CharacterChoice::Pick(Character pers, const engine::Picture* portrait) {
    Show(confirmPanel, true);
    if (characterImage) characterImage->SetSprite(portrait);
    // Still pending here: picking again simply replaces it, and GameState keeps its old value
    // until confirmation.
    character = pers;
}

void CharacterChoice::ChooseBoy() { Pick(Character::boy, boyPicture); }

void CharacterChoice::ChooseGirl() { Pick(Character::girl, girlPicture); }

void CharacterChoice::OkConfirmButton() {
    // Stored before the hold is released, so code that resumes on the release already finds the
    // chosen character.
    GameState::character = character;
    Pause::HoldChoice(false);
    Show(confirmPanel, false);
    Show(characterChoicePanel, false);
}

void CharacterChoice::CloseConfirmPanel() { Show(confirmPanel, false); }

void CharacterChoice::DeclareFields(engine::Fields& f) {
    f("characterChoicePanel", characterChoicePanel)("confirmPanel", confirmPanel)("characterImage", characterImage)(
        "boyPicture", boyPicture)("girlPicture", girlPicture)("character", character);
}

}  // namespace outpost
