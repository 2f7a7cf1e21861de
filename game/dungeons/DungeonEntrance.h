#pragma once
// A dungeon entrance in the overworld: a trigger volume on the same object.
//
//   open    (no record for dungeonNumber, or no time left; label empty)
//           the player walks in -> the question (game paused, pausedForAdvert set)
//             no  -> open again; walking in again asks again
//             yes -> enter
//   enter   the record's entry count grows by one and the cooldown becomes
//           startCooldown x that count; the death counter starts again; the
//           return scene and position (savePoint) are stored and the flow
//           loads the dungeon scene sceneNumber (EventHub::StartDungeon)
//   closed  time left: one second off every real second while this scene is
//           loaded (also while the game is paused); walking in offers the
//           rewarded video; watched to the end it enters at once, with the
//           record reset to one entry first (so the next cooldown is 2 x
//           the base), otherwise the entrance stays closed
//
// The cooldown lives in GameState::dungeonCooldowns (saved with the game); cooldownLeft
// is this entrance's working copy, written back every tick and when the
// entrance is switched off or its scene unloads. Time inside dungeons, in
// the menu or with the game closed does not count.
//
// Every entrance of a scene hears the question's answer; only the one whose
// question is open acts on it.
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "game/state/Records.h"

namespace outpost {

class DungeonEntrance : public engine::ComponentOf<DungeonEntrance> {
public:
    static constexpr int kDefaultWait = 1800;

    int dungeonNumber = 0;                      // key in GameState::dungeonCooldowns
    int sceneNumber = 0;                     // build index of the dungeon scene
    engine::SceneObject* savePoint = nullptr;  // where the player reappears on coming back
    int startCooldown = kDefaultWait;         // base cooldown, seconds
    int cooldownLeft = 0;                         // seconds left
    bool canEnter = false;                     // the answer to the question
    engine::LabelBase* timerText = nullptr;   // shows the time left

    // The question's answer (EventHub::enterDungeon): unpauses and keeps it.
    void GetCanEnter(bool enter);
    void AddToDictionary();
    // Counts the entry, sets the cooldown and goes in.
    void DungeonEnter();
    void OpenDungeon();

    // The entrance's record, or nullptr when it has none (a null entry of a
    // damaged save counts as none).
    DungeonEntranceRecord* Record() const;
    // True while its question or its advert offer is waiting for an answer.
    bool Asking() const { return asking; }

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override;
    std::string CheckFields() const override;

private:
    engine::Routine StartTimer();
    engine::Routine CanEnter();
    engine::Routine DungeonAds();
    void ShowTime();

    bool asking = false;
};

}  // namespace outpost
