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

class AllScore : public engine::ComponentOf<AllScore> {
public:
    // --- treasury, backpack, characteristics and their totals
    static inline Ref<Kazna> _kazna;
    static inline Ref<BackPac> _bacPac;
    static inline Ref<Characteristic> _characteristic;
    // Characteristics plus the bonuses of equipped items (recomputed from
    // the characteristics event; running speed capped at 6).
    static inline float _totaltHelth = 0.0f;
    static inline float _totalSpeedMove = 0.0f;
    static inline float _totalArmor = 0.0f;
    static inline float _totalRegen = 0.0f;
    static inline float _totalAtacaDamage = 0.0f;
    static inline float _totalSpeedAtaka = 0.0f;
    static inline float _totalTreesGet = 0.0f;
    static inline float _totalStoneGet = 0.0f;
    static inline float _totalStellGet = 0.0f;

    // --- items
    static inline Ref<Dictionary<int, Ref<SaveItemObg>>> _SlotsAll = std::make_shared<Dictionary<int, Ref<SaveItemObg>>>();  // equipped, by slot number
    static inline Ref<List<SaveItemObg>> _ItemObgAllInventa = std::make_shared<List<SaveItemObg>>();         // inventory
    static inline std::vector<const engine::SceneObject*> _allItemGO;  // item templates ("ItemGo")
    static inline std::vector<const engine::Picture*> _allItemSprite;  // their icons, same order
    // Resource pictures ("ResusrsSprite"), element i the icon of Resurse i.
    static inline std::vector<const engine::Picture*> _sprResurs;

    // --- buildings and dungeons
    static inline Ref<Dictionary<int, Ref<List<BuildingHomesSave>>>> _buildingHomeSave = std::make_shared<Dictionary<int, Ref<List<BuildingHomesSave>>>>();       // by scene number
    static inline Ref<Dictionary<int, Ref<List<BuildingNoUpdateSave>>>> _buildingNoUpdateSave = std::make_shared<Dictionary<int, Ref<List<BuildingNoUpdateSave>>>>();  // by scene number
    static inline Ref<Dictionary<int, Ref<DangeEnterSave>>> _dangeOpen = std::make_shared<Dictionary<int, Ref<DangeEnterSave>>>();                          // by dungeon number
    static inline bool _dungeonActive = false;
    static inline engine::Vec3 _dangeEnterPosition{0.0f};

    // --- continue position and start-up
    static inline SelPers _selPers = SelPers::boy;
    static inline bool _saveHave = false;
    static inline int _levelLastSave = 0;
    static inline int _scenLoad = 0;
    static inline engine::Vec3 _lastPlayerSavePosition{0.0f};
    static inline bool _tutorSow = false;
    static inline float _tempTimerInGame = 0.0f;
    static inline bool _loadGameWate = false;
    static inline int LangSel = 0;  // 10 English, 7 Russian, 0 not chosen yet; not saved

    // --- coordination counters and flags
    static inline Queue<int> _enemyAtaka;   // one entry per enemy engaging the player
    static inline Queue<int> _redyAutoget;  // one entry per announced full storage
    static inline bool _saveHomeZone = false;
    static inline bool _autogetPanel = false;
    static inline bool _backPacUp = false;
    static inline int _playerDeathsNamber = 0;
    static inline int _canDeath = 2;

    // --- advert coordination
    static inline AdsSellect _adsSelect = AdsSellect::DopHealth;
    static inline bool _pauseAds = false;
    static inline bool _videoAdsGet = false;
    static inline bool _showAds = false;

    // --- tuning constants
    static inline float _timerAds = 180.0f;
    static inline float _defaltHelthNonMoveEnemy = 10.0f;
    static inline float _dustNonMoveEnemy = 1.0f;
    static inline float _levelUpEnemy = 1.2f;
    static inline float _backPAc_Upgrade = 1.25f;
    static inline float _costTrees = 0.2f;
    static inline float _costStones = 0.3f;
    static inline float _costSteel = 0.4f;
    static inline float _levelUp = 2.0f;
    static inline float _startHelth = 40.0f;
    static inline float _startSpeedMove = 2.5f;
    static inline float _startArmor = 0.0f;
    static inline float _startRegen = 1.0f;
    static inline float _startAtacaDamade = 5.0f;
    static inline float _startSpeedataka = 1.0f;
    static inline float _StartTreesGet = 2.0f;
    static inline float _startStoneGet = 2.0f;
    static inline float _startStellGet = 2.0f;

    // Resets the state to a new game.
    static void NewGame();

    // Puts every field back to the value it has when the process starts, as
    // a new process would have it. For tests and the headless runner, which
    // play many games in one process.
    static void ResetProcessState();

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
