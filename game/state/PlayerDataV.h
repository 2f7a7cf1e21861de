#pragma once
// The root record of the save file: the saved part of the game state. The
// members are in the order the file writes them. On save the eight reference
// members hold the very objects of the state, not copies; on load the state
// takes over the loaded objects.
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

    // The record a save writes: scalars copied from AllScore, _saveHave true,
    // the references shared with AllScore.
    static PlayerDataV FromState();
    // What a load does with a read record: copies the scalars (SaveInt
    // excepted) and the position into AllScore and replaces its references
    // with this record's objects. Clears AllScore::_loadGameWate.
    void ApplyToState() const;
    // The reference member that is null, or nullptr when all are set. A save
    // is written and read only with all eight present.
    const char* MissingReference() const;
};

}  // namespace outpost
