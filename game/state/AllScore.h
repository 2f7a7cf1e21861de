#pragma once
// The global game state. Every subsystem reads and writes these fields
// directly; there are no accessors. The component of the same name lives in
// the menu scene: on creation it starts a new game and loads the resource
// pictures, on start the item templates.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/state/Collections.h"
#include "game/state/Enums.h"
#include "game/state/Records.h"

namespace outpost {

// The state's dictionaries under one-word names: the field list below is a
// macro, and a type with a comma cannot be one of its arguments.
using SlotsDictionary = Dictionary<int, Ref<SaveItemObg>>;                   // slot number -> item
using BuildingHomesByScene = Dictionary<int, Ref<List<BuildingHomesSave>>>;  // scene number -> records
using BuildingNoUpdateByScene = Dictionary<int, Ref<List<BuildingNoUpdateSave>>>;
using DangeOpenDictionary = Dictionary<int, Ref<DangeEnterSave>>;            // dungeon number -> cooldown

// Every field of the state with its value when the process starts, one row
// each: X(type, name, value at process start). This list is the only place
// those values are written; the declarations, ResetProcessState() and
// EachField() are all made from it, so a field added here is reset and seen
// by the tests' walk over the state without further code. A static field of
// AllScore declared anywhere else would be missed by both.
#define OUTPOST_ALLSCORE_FIELDS(X)                                                                          \
    /* --- treasury, backpack, characteristics: null until the first new game */                            \
    X(Ref<Kazna>, _kazna, nullptr)                                                                          \
    X(Ref<BackPac>, _bacPac, nullptr)                                                                       \
    X(Ref<Characteristic>, _characteristic, nullptr)                                                        \
    /* characteristics plus the bonuses of equipped items (recomputed from the                              \
       characteristics event; running speed capped at 6) */                                                 \
    X(float, _totaltHelth, 0.0f)                                                                            \
    X(float, _totalSpeedMove, 0.0f)                                                                         \
    X(float, _totalArmor, 0.0f)                                                                             \
    X(float, _totalRegen, 0.0f)                                                                             \
    X(float, _totalAtacaDamage, 0.0f)                                                                       \
    X(float, _totalSpeedAtaka, 0.0f)                                                                        \
    X(float, _totalTreesGet, 0.0f)                                                                          \
    X(float, _totalStoneGet, 0.0f)                                                                          \
    X(float, _totalStellGet, 0.0f)                                                                          \
    /* --- items */                                                                                         \
    X(Ref<SlotsDictionary>, _SlotsAll, std::make_shared<SlotsDictionary>())       /* equipped, by slot */   \
    X(Ref<List<SaveItemObg>>, _ItemObgAllInventa, std::make_shared<List<SaveItemObg>>()) /* inventory */    \
    X(std::vector<const engine::SceneObject*>, _allItemGO, {})   /* item templates ("ItemGo") */            \
    X(std::vector<const engine::Picture*>, _allItemSprite, {})   /* their icons, same order */              \
    X(std::vector<const engine::Picture*>, _sprResurs, {})       /* "ResusrsSprite": i is Resurse i */      \
    /* --- buildings and dungeons */                                                                        \
    X(Ref<BuildingHomesByScene>, _buildingHomeSave, std::make_shared<BuildingHomesByScene>())               \
    X(Ref<BuildingNoUpdateByScene>, _buildingNoUpdateSave, std::make_shared<BuildingNoUpdateByScene>())     \
    X(Ref<DangeOpenDictionary>, _dangeOpen, std::make_shared<DangeOpenDictionary>())                        \
    X(bool, _dungeonActive, false)                                                                          \
    X(engine::Vec3, _dangeEnterPosition, engine::Vec3(0.0f))                                                \
    /* --- continue position and start-up */                                                                \
    X(SelPers, _selPers, SelPers::boy)                                                                      \
    X(bool, _saveHave, false)                                                                               \
    X(int, _levelLastSave, 0)                                                                               \
    X(int, _scenLoad, 0)                                                                                    \
    X(engine::Vec3, _lastPlayerSavePosition, engine::Vec3(0.0f))                                            \
    X(bool, _tutorSow, false)                                                                               \
    X(float, _tempTimerInGame, 0.0f)                                                                        \
    X(bool, _loadGameWate, false)                                                                           \
    X(int, LangSel, 0)                 /* 10 English, 7 Russian, 0 not chosen yet; not saved */             \
    /* --- coordination counters and flags */                                                               \
    X(Queue<int>, _enemyAtaka, {})     /* one entry per enemy engaging the player */                        \
    X(Queue<int>, _redyAutoget, {})    /* one entry per announced full storage */                           \
    X(bool, _saveHomeZone, false)                                                                           \
    X(bool, _autogetPanel, false)                                                                           \
    X(bool, _backPacUp, false)                                                                              \
    X(int, _playerDeathsNamber, 0)                                                                          \
    X(int, _canDeath, 2)                                                                                    \
    /* --- advert coordination */                                                                           \
    X(AdsSellect, _adsSelect, AdsSellect::DopHealth)                                                        \
    X(bool, _pauseAds, false)                                                                               \
    X(bool, _videoAdsGet, false)                                                                            \
    X(bool, _showAds, false)                                                                                \
    /* --- tuning constants: no component changes them, a test may */                                      \
    X(float, _timerAds, 180.0f)                                                                             \
    X(float, _defaltHelthNonMoveEnemy, 10.0f)                                                               \
    X(float, _dustNonMoveEnemy, 1.0f)                                                                       \
    X(float, _levelUpEnemy, 1.2f)                                                                           \
    X(float, _backPAc_Upgrade, 1.25f)                                                                       \
    X(float, _costTrees, 0.2f)                                                                              \
    X(float, _costStones, 0.3f)                                                                             \
    X(float, _costSteel, 0.4f)                                                                              \
    X(float, _levelUp, 2.0f)                                                                                \
    X(float, _startHelth, 40.0f)                                                                            \
    X(float, _startSpeedMove, 2.5f)                                                                         \
    X(float, _startArmor, 0.0f)                                                                             \
    X(float, _startRegen, 1.0f)                                                                             \
    X(float, _startAtacaDamade, 5.0f)                                                                       \
    X(float, _startSpeedataka, 1.0f)                                                                        \
    X(float, _StartTreesGet, 2.0f)                                                                          \
    X(float, _startStoneGet, 2.0f)                                                                          \
    X(float, _startStellGet, 2.0f)

class AllScore : public engine::ComponentOf<AllScore> {
public:
#define OUTPOST_ALLSCORE_DECLARE(Type, name, start) static inline Type name = start;
    OUTPOST_ALLSCORE_FIELDS(OUTPOST_ALLSCORE_DECLARE)
#undef OUTPOST_ALLSCORE_DECLARE

    // Resets the state to a new game.
    static void NewGame();

    // Puts every field back to the value it has when the process starts, as
    // a new process would have it; old records and containers are left to
    // whoever still holds them. Part of outpost::ResetProcess().
    static void ResetProcessState();

    // Calls f(name, field) for every field of the list above, in its order.
    template <class F>
    static void EachField(F&& f) {
#define OUTPOST_ALLSCORE_VISIT(Type, name, start) f(#name, name);
        OUTPOST_ALLSCORE_FIELDS(OUTPOST_ALLSCORE_VISIT)
#undef OUTPOST_ALLSCORE_VISIT
    }

    void OnCreate() override;
    void OnStart() override;
};

// Copies a few state values into its own fields every frame, to be watched
// while the game runs. Nothing reads them.
class AllScoreCheck : public engine::ComponentOf<AllScoreCheck> {
public:
    bool _ShowADS = false;
    float _timeScale = 0.0f;
    int _activeEnemy = 0;
    int _readyGet = 0;
    float _totalHelth = 0.0f;
    bool _Inhome = false;
    bool WateLoad = false;
    bool PauseAds = false;

    void DeclareFields(engine::Fields& f) override {
        f("_ShowADS", _ShowADS)("_timeScale", _timeScale)("_activeEnemy", _activeEnemy)("_readyGet", _readyGet)(
            "_totalHelth", _totalHelth)("_Inhome", _Inhome)("WateLoad", WateLoad)("PauseAds", PauseAds);
    }
    void OnUpdate() override;
};

}  // namespace outpost
