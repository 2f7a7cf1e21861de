/*
 * Carries the saved state between AllScore and a root record, and looks for null references in a
 * record. Neither copy method goes through Describe, so a member added there needs its own line in
 * both; the null check picks it up by itself.
 */
#include "game/state/PlayerDataV.h"

#include "game/state/AllScore.h"
#include "game/state/SaveSchema.h"

namespace outpost {

PlayerDataV PlayerDataV::FromState() {
    PlayerDataV data;
    data._tutorSow = AllScore::_tutorSow;
    data.SaveInt = 0;
    data._tempTimerInGame = AllScore::_tempTimerInGame;
    data._selPers = AllScore::_selPers;
    // Set rather than copied, so applying this record later turns AllScore::_saveHave on even if
    // it was off at the save.
    data._saveHave = true;
    data._levelLastSave = AllScore::_levelLastSave;
    data._scenLoad = AllScore::_scenLoad;
    data._playerLastPosX = AllScore::_lastPlayerSavePosition.x;
    data._playerLastPosY = AllScore::_lastPlayerSavePosition.y;
    data._playerLastPosZ = AllScore::_lastPlayerSavePosition.z;
    data._SlotsAll = AllScore::_SlotsAll;
    data._ItemObgAllInventa = AllScore::_ItemObgAllInventa;
    data._buildingHomeSave = AllScore::_buildingHomeSave;
    data._buildingNoUpdateSave = AllScore::_buildingNoUpdateSave;
    data._characteristic = AllScore::_characteristic;
    data._bacPac = AllScore::_bacPac;
    data._kazna = AllScore::_kazna;
    data._dangeOpen = AllScore::_dangeOpen;
    return data;
}

// Assigns references unchecked: a null one would replace a live object of the state, so
// MissingReference must have returned nullptr first.
void PlayerDataV::ApplyToState() const {
    AllScore::_tempTimerInGame = _tempTimerInGame;
    AllScore::_tutorSow = _tutorSow;
    AllScore::_saveHave = _saveHave;
    AllScore::_selPers = _selPers;
    AllScore::_levelLastSave = _levelLastSave;
    AllScore::_scenLoad = _scenLoad;
    AllScore::_lastPlayerSavePosition = engine::Vec3(_playerLastPosX, _playerLastPosY, _playerLastPosZ);

    AllScore::_SlotsAll = _SlotsAll;
    AllScore::_ItemObgAllInventa = _ItemObgAllInventa;
    AllScore::_buildingNoUpdateSave = _buildingNoUpdateSave;
    AllScore::_buildingHomeSave = _buildingHomeSave;
    AllScore::_characteristic = _characteristic;
    AllScore::_bacPac = _bacPac;
    AllScore::_kazna = _kazna;
    AllScore::_dangeOpen = _dangeOpen;
    AllScore::_loadGameWate = false;
}

const char* PlayerDataV::MissingReference() const {
    const char* missing = nullptr;
    // Fields come in Describe order and the first hit is kept: with _bacPac and _kazna both null,
    // the result is "_bacPac".
    save::VisitFields(*this, [&](const char* name, const auto& member) {
        // Without this test a plain false or 0 would count as missing too.
        if constexpr (save::IsRef<std::remove_cvref_t<decltype(member)>>::value) {
            if (!missing && !member) missing = name;
        }
    });
    return missing;
}

}  // namespace outpost
