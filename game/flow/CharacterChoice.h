#pragma once
// The character choice of a new game: a panel with the two characters and a
// confirmation with the chosen one's portrait. Confirming sets the character
// and clears GameState::pausedForAdvert, which the menu's choice routine waits on.
#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "engine/ui/widgets.h"
#include "game/state/Enums.h"

namespace outpost {

class CharacterChoice : public engine::ComponentOf<CharacterChoice> {
public:
    engine::SceneObject* characterChoicePanel = nullptr;
    engine::SceneObject* confirmPanel = nullptr;
    engine::Image* characterImage = nullptr;
    const engine::Picture* boyPicture = nullptr;
    const engine::Picture* girlPicture = nullptr;
    Character character = Character::boy;  // the pending choice

    // Called by the menu's character choice routine.
    void OpenCharacterChoice();
    // Designer-wired controls.
    void ChooseBoy();
    void ChooseGirl();
    void OkConfirmButton();
    // Hides the confirmation only, so another character can be picked.
    void CloseConfirmPanel();

    void OnCreate() override;
    void DeclareFields(engine::Fields& f) override;

private:
    void Pick(Character pers, const engine::Picture* portrait);
};

}  // namespace outpost
