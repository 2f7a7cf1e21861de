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

class EventMenu {
public:
    static inline engine::Event<> _onLangChange;
    static inline engine::Event<> _backPacOpen;
    static inline engine::Event<> _upgradePanelOff;
    static inline engine::Event<> _charPlassItemUpdate;
    static inline engine::Event<> _playerCharUpdate;
    static inline engine::Event<> _shopOpen;
    static inline engine::Event<> _backPacGamePanelUpdate;
    static inline engine::Event<int> _infoPanel;  // menu text id
    static inline engine::Event<> _interstitiOn;
    static inline engine::Event<> _interstitiGet;
    static inline engine::Event<> _revVideo;
    static inline engine::Event<> _revVideoManag;
    static inline engine::Event<bool> _entrDungeOk;                  // the answer: enter or not
    static inline engine::Event<ChouseText, int, int> _dopInfoText;  // table, text id, seconds
    static inline engine::Event<bool> _fadeOnOFF;                    // true darkens, false clears
    static inline engine::Event<> _playerDead;
    static inline engine::Event<const engine::AudioClip*> _playAudioClip;
    static inline engine::Event<> _checkBuilding;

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

    // Drops every listener of every event. The game never calls it; tests and
    // the headless runner do between independent games in one process.
    static void ClearAllListeners();

private:
    static void SetGameSpeed(float factor);
};

}  // namespace outpost
