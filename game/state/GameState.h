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
using SlotsDictionary = Dictionary<int, Ref<SavedItem>>;                   // slot number -> item
using ProductionSitesByScene = Dictionary<int, Ref<List<ProductionSiteRecord>>>;  // scene number -> records
using FixedSitesByScene = Dictionary<int, Ref<List<FixedSiteRecord>>>;
using DungeonCooldowns = Dictionary<int, Ref<DungeonEntranceRecord>>;            // dungeon number -> cooldown

// Every field of the state with its value when the process starts, one row
// each: X(type, name, value at process start). This list is the only place
// those values are written; the declarations, ResetProcessState() and
// EachField() are all made from it, so a field added here is reset and seen
// by the tests' walk over the state without further code. A static field of
// GameState declared anywhere else would be missed by both.
#define OUTPOST_ALLSCORE_FIELDS(X)                                                                          \
    /* --- treasury, backpack, characteristics: null until the first new game */                            \
    X(Ref<Treasury>, treasury, nullptr)                                                                          \
    X(Ref<Backpack>, backpack, nullptr)                                                                       \
    X(Ref<Characteristic>, characteristics, nullptr)                                                        \
    /* characteristics plus the bonuses of equipped items: RecountTotals                                    \
       (CharacteristicTotals.h), on every itemBonusesChanged */                                             \
    X(float, totalHealth, 0.0f)                                                                            \
    X(float, totalMoveSpeed, 0.0f)                                                                         \
    X(float, totalArmor, 0.0f)                                                                             \
    X(float, totalRegen, 0.0f)                                                                             \
    X(float, totalAttackDamage, 0.0f)                                                                       \
    X(float, totalAttackSpeed, 0.0f)                                                                        \
    X(float, totalTreeGathering, 0.0f)                                                                          \
    X(float, totalStoneGathering, 0.0f)                                                                          \
    X(float, totalSteelGathering, 0.0f)                                                                          \
    /* --- items */                                                                                         \
    X(Ref<SlotsDictionary>, equipped, std::make_shared<SlotsDictionary>())       /* equipped, by slot */   \
    X(Ref<List<SavedItem>>, inventory, std::make_shared<List<SavedItem>>()) /* inventory */    \
    X(std::vector<const engine::SceneObject*>, itemTemplates, {})   /* item templates ("ItemGo") */            \
    X(std::vector<const engine::Picture*>, itemIcons, {})   /* their icons, same order */              \
    X(std::vector<const engine::Picture*>, resourcePictures, {})       /* "ResusrsSprite": i is Resource i */      \
    /* --- buildings and dungeons */                                                                        \
    X(Ref<ProductionSitesByScene>, productionSites, std::make_shared<ProductionSitesByScene>())               \
    X(Ref<FixedSitesByScene>, fixedSites, std::make_shared<FixedSitesByScene>())     \
    X(Ref<DungeonCooldowns>, dungeonCooldowns, std::make_shared<DungeonCooldowns>())                        \
    X(bool, inDungeon, false)                                                                          \
    X(engine::Vec3, dungeonEntrancePosition, engine::Vec3(0.0f))                                                \
    /* --- continue position and start-up */                                                                \
    X(Character, character, Character::boy)                                                                      \
    X(bool, saveExists, false)                                                                               \
    X(int, lastSavedScene, 0)                                                                               \
    X(int, sceneToLoad, 0)                                                                                    \
    X(engine::Vec3, lastSavedPosition, engine::Vec3(0.0f))                                            \
    X(bool, tutorialShown, false)                                                                               \
    X(float, playTime, 0.0f)                                                                        \
    X(bool, loadPending, false)                                                                           \
    /* --- coordination counters and flags */                                                               \
    X(Queue<int>, engagedEnemies, {})     /* one entry per enemy engaging the player */                        \
    X(Queue<int>, fullStorages, {})    /* one entry per announced full storage */                           \
    X(bool, inCampZone, false)                                                                           \
    X(bool, autoDeliveryPanelOpen, false)                                                                           \
    X(bool, backpackUpgradeOpen, false)                                                                              \
    X(int, playerDeaths, 0)                                                                          \
    X(int, deathsBeforeAdvert, 2)                                                                                    \
    /* --- advert coordination */                                                                           \
    X(AdvertReward, advertReward, AdvertReward::ExtraHealth)                                                        \
    X(bool, pausedForAdvert, false)                                                                               \
    X(bool, videoAdvertWatched, false)                                                                            \
    X(bool, showAdverts, false)                                                                                \
    /* --- tuning constants: no component changes them, a test may */                                      \
    X(float, advertInterval, 180.0f)                                                                             \
    X(float, resourceNodeHealth, 10.0f)                                                               \
    X(float, resourceNodeExperience, 1.0f)                                                                       \
    X(float, enemyLevelFactor, 1.2f)                                                                           \
    X(float, backpackUpgradeFactor, 1.25f)                                                                       \
    X(float, woodPrice, 0.2f)                                                                              \
    X(float, stonePrice, 0.3f)                                                                             \
    X(float, steelPrice, 0.4f)                                                                              \
    X(float, levelFactor, 2.0f)                                                                                \
    X(float, startHealth, 40.0f)                                                                            \
    X(float, startMoveSpeed, 2.5f)                                                                         \
    X(float, startArmor, 0.0f)                                                                             \
    X(float, startRegen, 1.0f)                                                                             \
    X(float, startAttackDamage, 5.0f)                                                                       \
    X(float, startAttackSpeed, 1.0f)                                                                        \
    X(float, startTreeGathering, 2.0f)                                                                          \
    X(float, startStoneGathering, 2.0f)                                                                          \
    X(float, startSteelGathering, 2.0f)

class GameState : public engine::ComponentOf<GameState> {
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

}  // namespace outpost
