#pragma once
// The root record of the save file: the saved part of the game state,
// described like the records below it (Records.h). On save the eight
// reference members hold the very objects of the state, not copies; on load
// the state takes over the loaded objects. Every reference member of the root
// must be present in a save.
#include "game/state/Collections.h"
#include "game/state/Enums.h"
#include "game/state/Records.h"

namespace outpost {

struct PlayerDataV {
    bool _tutorSow = false;
    int SaveInt = 0;  // written as 0, never read
    float _tempTimerInGame = 0.0f;
    SelPers _selPers = SelPers::boy;
    bool _saveHave = false;
    int _levelLastSave = 0;
    int _scenLoad = 0;
    float _playerLastPosX = 0.0f;
    float _playerLastPosY = 0.0f;
    float _playerLastPosZ = 0.0f;
    Ref<Dictionary<int, Ref<SaveItemObg>>> _SlotsAll;
    Ref<List<SaveItemObg>> _ItemObgAllInventa;
    Ref<Dictionary<int, Ref<List<BuildingHomesSave>>>> _buildingHomeSave;
    Ref<Dictionary<int, Ref<List<BuildingNoUpdateSave>>>> _buildingNoUpdateSave;
    Ref<Characteristic> _characteristic;
    Ref<BackPac> _bacPac;
    Ref<Kazna> _kazna;
    Ref<Dictionary<int, Ref<DangeEnterSave>>> _dangeOpen;

    static constexpr std::string_view kRecordName = "PlayerDataV";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f("_tutorSow", r._tutorSow)("SaveInt", r.SaveInt)("_tempTimerInGame", r._tempTimerInGame)(
            "_selPers", r._selPers)("_saveHave", r._saveHave)("_levelLastSave", r._levelLastSave)(
            "_scenLoad", r._scenLoad)("_playerLastPosX", r._playerLastPosX)("_playerLastPosY", r._playerLastPosY)(
            "_playerLastPosZ", r._playerLastPosZ)("_SlotsAll", r._SlotsAll)("_ItemObgAllInventa", r._ItemObgAllInventa)(
            "_buildingHomeSave", r._buildingHomeSave)("_buildingNoUpdateSave", r._buildingNoUpdateSave)(
            "_characteristic", r._characteristic)("_bacPac", r._bacPac)("_kazna", r._kazna)("_dangeOpen", r._dangeOpen);
    }

    // The record a save writes: scalars copied from AllScore, _saveHave true,
    // the references shared with AllScore.
    static PlayerDataV FromState();
    // What a load does with a read record: copies the scalars (SaveInt
    // excepted) and the position into AllScore and replaces its references
    // with this record's objects. Clears AllScore::_loadGameWate.
    void ApplyToState() const;
    // The first reference member that is null, or nullptr when all are set.
    // A save is written and read only with all of them present.
    const char* MissingReference() const;
};

}  // namespace outpost
