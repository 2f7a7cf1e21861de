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

struct SavedGame {
    bool tutorialShown = false;
    int unusedInt = 0;  // written as 0, never read
    float playTime = 0.0f;
    Character character = Character::boy;
    bool saveExists = false;
    int lastSavedScene = 0;
    int sceneToLoad = 0;
    float lastPositionX = 0.0f;
    float lastPositionY = 0.0f;
    float lastPositionZ = 0.0f;
    Ref<Dictionary<int, Ref<SavedItem>>> equipped;
    Ref<List<SavedItem>> inventory;
    Ref<Dictionary<int, Ref<List<ProductionSiteRecord>>>> productionSites;
    Ref<Dictionary<int, Ref<List<FixedSiteRecord>>>> fixedSites;
    Ref<Characteristic> characteristics;
    Ref<Backpack> backpack;
    Ref<Treasury> treasury;
    Ref<Dictionary<int, Ref<DungeonEntranceRecord>>> dungeonCooldowns;

    static constexpr std::string_view kRecordName = "PlayerDataV";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f("_tutorSow", r.tutorialShown)("SaveInt", r.unusedInt)("_tempTimerInGame", r.playTime)(
            "_selPers", r.character)("_saveHave", r.saveExists)("_levelLastSave", r.lastSavedScene)(
            "_scenLoad", r.sceneToLoad)("_playerLastPosX", r.lastPositionX)("_playerLastPosY", r.lastPositionY)(
            "_playerLastPosZ", r.lastPositionZ)("_SlotsAll", r.equipped)("_ItemObgAllInventa", r.inventory)(
            "_buildingHomeSave", r.productionSites)("_buildingNoUpdateSave", r.fixedSites)(
            "_characteristic", r.characteristics)("_bacPac", r.backpack)("_kazna", r.treasury)("_dangeOpen", r.dungeonCooldowns);
    }

    // The record a save writes: scalars copied from GameState, saveExists true,
    // the references shared with GameState.
    static SavedGame FromState();
    // What a load does with a read record: copies the scalars (unusedInt
    // excepted) and the position into GameState and replaces its references
    // with this record's objects. Clears GameState::loadPending.
    void ApplyToState() const;
    // The first reference member that is null, or nullptr when all are set.
    // A save is written and read only with all of them present.
    const char* MissingReference() const;
};

}  // namespace outpost
