/*
 * Shows and hides a panel with the player's level and total characteristics. One method,
 * CharacterisicPanelOpenOff, does both and is reached from the close button and from a named
 * interface action. The numbers are read from AllScore when the panel opens; nothing in this class
 * recounts them or refreshes a panel that is already open.
 */
#include "game/equipment/CaracterisicsScr.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "game/equipment/EquipmentUi.h"
#include "game/state/AllScore.h"
#include "game/state/Str.h"

namespace outpost {

OUTPOST_COMPONENT(CaracterisicsScr)

namespace {

using namespace equipment_ui;

[[maybe_unused]] const bool actionsOfCaracterisicsScr = [] {
    engine::ui::Actions::Register("CaracterisicsScr", "CharacterisicPanelOpenOff",
                                  &CaracterisicsScr::CharacterisicPanelOpenOff);
    return true;
}();

}  // namespace

void CaracterisicsScr::OnStart() {
    Show(_characteristicPanel, false);
    // The button is bound to the toggle, which hides the panel because it is showing when the
    // button is pressed.
    if (_closeButton) _closeButton->onClick.Subscribe(this, &CaracterisicsScr::CharacterisicPanelOpenOff);
}

void CaracterisicsScr::CharacterisicPanelOpenOff() {
    if (!_characteristicPanel) return;
    // The panel's own active flag is the only record of the state, so the toggle stays right if
    // other code hides the panel.
    if (_characteristicPanel->ActiveSelf()) {
        _characteristicPanel->SetActive(false);
        return;
    }
    // The labels filled are those of the instance the search returns, with this one as the
    // fallback. Filling comes before showing, so old numbers are not displayed first.
    CaracterisicsScr* shown = GetRuntime().FindObjectOfType<CaracterisicsScr>();
    (shown ? shown : this)->UpgradeInfo();
    _characteristicPanel->SetActive(true);
}

void CaracterisicsScr::UpgradeInfo() {
    // Without a treasury only the level line is left as it was; the totals below are still
    // written.
    if (const Kazna* k = AllScore::_kazna.get()) {
        SetLabel(_level_Text, MenuText(1) + " " + FormatFixed(static_cast<float>(k->_LvPers), 0) + ":   (" +
                                  FormatFixed(k->_dustTotal, 0) + "<color=yellow>/" +
                                  FormatDefault(k->_lvPresNeedDust) + "</color>)");
    }
    SetLabel(_helth_Text, Str::StrCh(AllScore::_totaltHelth));
    SetLabel(_atakaDameg_Text, Str::StrCh(AllScore::_totalAtacaDamage));
    SetLabel(_armot_Text, Str::StrCh(AllScore::_totalArmor));
    SetLabel(_regen_Text, Str::StrCh(AllScore::_totalRegen));
    SetLabel(_spedMove_Text, Str::StrCh(AllScore::_totalSpeedMove));
    SetLabel(_atakaSpeed_Text, Str::StrCh(AllScore::_totalSpeedAtaka));
    SetLabel(_treeGet_Text, Str::StrCh(AllScore::_totalTreesGet));
    SetLabel(_StoneGet_Text, Str::StrCh(AllScore::_totalStoneGet));
    SetLabel(_stellGet_Text, Str::StrCh(AllScore::_totalStellGet));
}

void CaracterisicsScr::DeclareFields(engine::Fields& f) {
    f("_characteristicPanel", _characteristicPanel)("_level_Text", _level_Text)("_helth_Text", _helth_Text)(
        "_atakaDameg_Text", _atakaDameg_Text)("_armot_Text", _armot_Text)("_regen_Text", _regen_Text)(
        "_spedMove_Text", _spedMove_Text)("_atakaSpeed_Text", _atakaSpeed_Text)("_treeGet_Text", _treeGet_Text)(
        "_StoneGet_Text", _StoneGet_Text)("_stellGet_Text", _stellGet_Text)("_closeButton", _closeButton);
}

}  // namespace outpost
