#pragma once
// The character choice of a new game: a panel with the two characters and a
// confirmation with the chosen one's portrait. Confirming sets the character
// and clears AllScore::_pauseAds, which the menu's choice routine waits on.
#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "engine/ui/widgets.h"
#include "game/state/Enums.h"

namespace outpost {

class SelectPres : public engine::ComponentOf<SelectPres> {
public:
    engine::SceneObject* _chousePersPanel = nullptr;
    engine::SceneObject* _confirmPanel = nullptr;
    engine::Image* _Pers_Image = nullptr;
    const engine::Picture* _boy_sprite = nullptr;
    const engine::Picture* _girl_sprite = nullptr;
    SelPers _selPers = SelPers::boy;  // the pending choice

    // Called by the menu's character choice routine.
    void OpenChousePersPanel();
    // Designer-wired controls.
    void BoyChouse();
    void GilChouse();
    void OkConfirmButton();
    // Hides the confirmation only, so another character can be picked.
    void CloseConfirmPanel();

    void OnCreate() override;
    void DeclareFields(engine::Fields& f) override;

private:
    void Pick(SelPers pers, const engine::Picture* portrait);
};

}  // namespace outpost
