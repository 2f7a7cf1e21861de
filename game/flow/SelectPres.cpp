/*
 * Runs the character choice in two steps: a pick stores a pending value and opens the
 * confirmation, and OK copies that value into AllScore. Both panels start hidden until
 * OpenChousePersPanel() shows the first.
 */
#include "game/flow/SelectPres.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/actions.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(SelectPres)

namespace {

void Show(engine::SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

[[maybe_unused]] const bool actionsOfSelectPres = [] {
    using engine::ui::Actions;
    Actions::Register("SelectPres", "BoyChouse", &SelectPres::BoyChouse);
    Actions::Register("SelectPres", "GilChouse", &SelectPres::GilChouse);
    Actions::Register("SelectPres", "OkConfirmButton", &SelectPres::OkConfirmButton);
    Actions::Register("SelectPres", "CloseConfirmPanel", &SelectPres::CloseConfirmPanel);
    return true;
}();

}  // namespace

void SelectPres::OnCreate() {
    Show(_confirmPanel, false);
    Show(_chousePersPanel, false);
}

void SelectPres::OpenChousePersPanel() { Show(_chousePersPanel, true); }

// Picking again overwrites the pending value and portrait together, so the one shown is the one
// confirmed. A missing image does not stop the pick.
void SelectPres::Pick(SelPers pers, const engine::Picture* portrait) {
    Show(_confirmPanel, true);
    if (_Pers_Image) _Pers_Image->SetSprite(portrait);
    _selPers = pers;
}

void SelectPres::BoyChouse() { Pick(SelPers::boy, _boy_sprite); }

void SelectPres::GilChouse() { Pick(SelPers::girl, _girl_sprite); }

void SelectPres::OkConfirmButton() {
    // The character is stored before the flag is cleared, so a routine waiting on the flag finds
    // the new value in place.
    AllScore::_selPers = _selPers;
    AllScore::_pauseAds = false;
    Show(_confirmPanel, false);
    Show(_chousePersPanel, false);
}

void SelectPres::CloseConfirmPanel() { Show(_confirmPanel, false); }

void SelectPres::DeclareFields(engine::Fields& f) {
    f("_chousePersPanel", _chousePersPanel)("_confirmPanel", _confirmPanel)("_Pers_Image", _Pers_Image)(
        "_boy_sprite", _boy_sprite)("_girl_sprite", _girl_sprite)("_selPers", _selPers);
}

}  // namespace outpost
