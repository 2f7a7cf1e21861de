#pragma once
// A dungeon entrance in the overworld: a trigger volume on the same object.
//
//   open    (no record for _dangeNamber, or no time left; label empty)
//           the player walks in -> the question (game paused, _pauseAds set)
//             no  -> open again; walking in again asks again
//             yes -> enter
//   enter   the record's entry count grows by one and the cooldown becomes
//           _startTimeWait x that count; the death counter starts again; the
//           return scene and position (_savePoint) are stored and MenuALL
//           loads the dungeon scene _scenceNamber
//   closed  time left: one second off every real second while this scene is
//           loaded (also while the game is paused); walking in offers the
//           rewarded video; watched to the end it enters at once, with the
//           record reset to one entry first (so the next cooldown is 2 x
//           the base), otherwise the entrance stays closed
//
// The cooldown lives in AllScore::_dangeOpen (saved with the game); _timeWait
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

class DangeEnter : public engine::ComponentOf<DangeEnter> {
public:
    static constexpr int kDefaultWait = 1800;

    int _dangeNamber = 0;                      // key in AllScore::_dangeOpen
    int _scenceNamber = 0;                     // build index of the dungeon scene
    engine::SceneObject* _savePoint = nullptr;  // where the player reappears on coming back
    int _startTimeWait = kDefaultWait;         // base cooldown, seconds
    int _timeWait = 0;                         // seconds left
    bool _enterOk = false;                     // the answer to the question
    engine::LabelBase* _timerText = nullptr;   // shows the time left

    // The question's answer (EventMenu::_entrDungeOk): unpauses and keeps it.
    void GetEnterOrNo(bool _enter);
    void AddToDictionary();
    // Counts the entry, sets the cooldown and goes in.
    void DungeonEnter();
    void OpenDange();

    // The entrance's record, or nullptr when it has none (a null entry of a
    // damaged save counts as none).
    DangeEnterSave* Record() const;
    // True while its question or its advert offer is waiting for an answer.
    bool Asking() const { return _asking; }

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override;
    std::string CheckFields() const override;

private:
    engine::Routine StartTimerF();
    engine::Routine EnterOrNo();
    engine::Routine DungeonAds();
    void ShowTime();

    bool _asking = false;
};

}  // namespace outpost
