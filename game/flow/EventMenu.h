#pragma once
// The event hub: named events that decouple gameplay objects, panels, the
// advert adapter and each other. Listener rules are those of engine::Event
// (engine/scene/event.h): called in subscription order within the raise; a
// listener whose component was destroyed is skipped; subscribing a method
// twice adds it twice; unsubscribing removes every entry of that method of
// that component; changes made during a raise apply from the next raise.
//
// A few raisers change the pause and advert flags of AllScore and the
// game-speed factor first, so that pausing and asking for an advert is one
// call. Beware: CharPlassItemUpdate() leads to two _playerCharUpdate
// notifications (one from the totals recomputation, one from the hub).
#include "engine/scene/assets.h"
#include "engine/scene/event.h"
#include "game/state/Enums.h"

namespace outpost {

// Every event of the hub, one row each: X(name, payload types...). The
// declarations and EachEvent() are made from this list, so a new event is
// also cleared by ClearAllListeners() and seen by the tests' walk.
#define OUTPOST_EVENT_MENU_EVENTS(X)                                                \
    X(_onLangChange)                                                                \
    X(_backPacOpen)                                                                 \
    X(_upgradePanelOff)                                                             \
    X(_charPlassItemUpdate)                                                         \
    X(_playerCharUpdate)                                                            \
    X(_shopOpen)                                                                    \
    X(_backPacGamePanelUpdate)                                                      \
    X(_infoPanel, int)                            /* menu text id */                \
    X(_interstitiOn)                                                                \
    X(_interstitiGet)                                                               \
    X(_revVideo)                                                                    \
    X(_revVideoManag)                                                               \
    X(_entrDungeOk, bool)                         /* the answer: enter or not */    \
    X(_dopInfoText, ChouseText, int, int)         /* table, text id, seconds */     \
    X(_fadeOnOFF, bool)                           /* true darkens, false clears */  \
    X(_playerDead)                                                                  \
    X(_playAudioClip, const engine::AudioClip*)                                     \
    X(_checkBuilding)

class EventMenu {
public:
#define OUTPOST_EVENT_MENU_DECLARE(name, ...) static inline engine::Event<__VA_ARGS__> name;
    OUTPOST_EVENT_MENU_EVENTS(OUTPOST_EVENT_MENU_DECLARE)
#undef OUTPOST_EVENT_MENU_DECLARE

    static void LangChang() { _onLangChange.Raise(); }
    static void BackPAcOpen() { _backPacOpen.Raise(); }
    static void UpgradePanelOFF() { _upgradePanelOff.Raise(); }
    // Raises _charPlassItemUpdate, then _playerCharUpdate.
    static void CharPlassItemUpdate();
    static void PlayerCharUpdate() { _playerCharUpdate.Raise(); }
    static void ShopOpen() { _shopOpen.Raise(); }
    static void BackPacGamePanelUpdate() { _backPacGamePanelUpdate.Raise(); }
    static void InfoPanel(int _id) { _infoPanel.Raise(_id); }
    // Pauses (game speed 0, _pauseAds) and asks for an interstitial.
    static void InterstitionOn();
    // The interstitial is over: _showAds, game speed 1, pause cleared.
    static void InterstitiGet();
    static void RevVideo() { _revVideo.Raise(); }
    // Pauses, clears _videoAdsGet, records the reward and offers the video.
    static void RevVideoManag(AdsSellect _enemselect);
    static void EntrDungeOk(bool _enter) { _entrDungeOk.Raise(_enter); }
    static void DopInfoText(ChouseText _chtext, int _txInfo, int _showtime) {
        _dopInfoText.Raise(_chtext, _txInfo, _showtime);
    }
    static void FadeOnOFF(bool _onOFF) { _fadeOnOFF.Raise(_onOFF); }
    static void PlayerDead() { _playerDead.Raise(); }
    static void PlayAudioClip(const engine::AudioClip* clip) { _playAudioClip.Raise(clip); }
    static void CheckBuilding() { _checkBuilding.Raise(); }

    // Hub operations without an event.
    // The rewarded video's outcome: sets _showAds and _videoAdsGet.
    static void RevVideoGet(bool _getVideo);
    // The rewarded video closed (or failed, or was declined): unpause.
    static void RevVideoClose();

    // Calls f(name, event) for every event of the list above, in its order.
    template <class F>
    static void EachEvent(F&& f) {
#define OUTPOST_EVENT_MENU_VISIT(name, ...) f(#name, name);
        OUTPOST_EVENT_MENU_EVENTS(OUTPOST_EVENT_MENU_VISIT)
#undef OUTPOST_EVENT_MENU_VISIT
    }

    // Drops every listener of every event. The game never calls it; it is
    // part of outpost::ResetProcess().
    static void ClearAllListeners();

private:
    static void SetGameSpeed(float factor);
};

}  // namespace outpost
