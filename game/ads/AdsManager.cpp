/*
 * Decides when an interstitial may interrupt play and runs the panel that offers a rewarded video.
 * TimeAds loops for as long as its routine lives, passing from countdown to waits to warning and
 * then raising InterstitionOn, which AdmobManager answers. The offer takes a separate path:
 * MangVideo opens it, one of two bound actions closes it, and WaitGetVideo settles the result
 * after the pause. Both paths meet in the AllScore statics, so the order in which those flags are
 * set and read matters.
 */
#include "game/ads/AdsManager.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/actions.h"
#include "game/ads/AdmobManager.h"
#include "game/flow/EventMenu.h"
#include "game/flow/Leng_select.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(AdsManager)

namespace {

// The offer's Watch and Decline buttons are bound to these.
[[maybe_unused]] const bool actionsOfAdsManager = [] {
    using engine::ui::Actions;
    // The strings are the type and method names a button's bound call is given, so they must
    // change together with the content.
    Actions::Register("AdsManager", "ShowAds", &AdsManager::ShowAds);
    Actions::Register("AdsManager", "NotShowVideoAds", &AdsManager::NotShowVideoAds);
    return true;
}();

// The offer's text for each reward; Gold has none (the label keeps its text).
int OfferText(AdsSellect s) {
    switch (s) {
        case AdsSellect::DopHealth: return 44;
        case AdsSellect::DangeonTimerOff: return 45;
        case AdsSellect::BackPacMore: return 50;
        case AdsSellect::AutoGet: return 56;
        case AdsSellect::Gold: break;
    }
    return 0;
}

}  // namespace

void AdsManager::OnStart() {
    EventMenu::_revVideoManag.Subscribe(this, &AdsManager::MangVideo);
    if (_adsInfopanel) _adsInfopanel->SetActive(false);
    _timer = StartRoutine(TimeAds());
}

void AdsManager::StopCarutTimer() {
    if (_timer) StopRoutine(_timer);
    _timer = StartRoutine(TimeAds());
}

AdmobManager* AdsManager::Adapter() {
    // The weak reference is looked up again once it is empty, so an adapter that appears later is
    // still found.
    if (!_adapter.Get()) _adapter = GetRuntime().FindObjectOfType<AdmobManager>();
    return _adapter.Get();
}

// Callers compare readings rather than use the number itself. An adapter with a non-zero count
// that appears or goes away also changes the reading and so restarts the countdown.
int AdsManager::InterstitialFailures() {
    AdmobManager* adapter = Adapter();
    return adapter ? adapter->InterstitialLoadFailures() : 0;
}

engine::Routine AdsManager::TimeAds() {
    // One pass of the loop is one countdown; `continue` starts a fresh one,
    // as a new routine would (the routine cannot stop itself).
    for (;;) {
        AllScore::_showAds = false;
        int warning = kWarningSeconds;
        // Copied once per pass, so a change to _timerAds takes effect at the next countdown.
        // Fractions round up: 2.5 gives three one-second waits, leaving 1.5, 0.5 and then -0.5.
        float secondsLeft = AllScore::_timerAds;
        const int failures = InterstitialFailures();
        const auto failedSince = [this, failures] { return InterstitialFailures() != failures; };
        bool restart = false;
        while (secondsLeft > 0) {
            // The flags are tested after the pause, so an advert shown during it is noticed before
            // another second is counted.
            if (AllScore::_pauseAds) co_await engine::Until([] { return !AllScore::_pauseAds; });
            if (AllScore::_showAds || failedSince()) {
                restart = true;
                break;
            }
            secondsLeft -= 1;
            co_await engine::RealSeconds(1);
        }
        if (restart) continue;

        // Calm first, then the camp: attacks are not looked at again. A
        // failed load meanwhile starts the countdown over.
        if (!AllScore::_enemyAtaka.empty()) {
            co_await engine::Until([failedSince] { return AllScore::_enemyAtaka.empty() || failedSince(); });
        }
        if (!AllScore::_saveHomeZone) co_await engine::Until([failedSince] { return AllScore::_saveHomeZone || failedSince(); });
        AdmobManager* adapter = Adapter();
        // Looked at again after both waits, which may have ended because of a failed load and not
        // because the camp was reached.
        if (failedSince() || !adapter || !adapter->InterstitialReady()) continue;

        // Shows 3, 2 and 1 a second apart; the rest is skipped if _showAds is set meanwhile.
        while (warning > 0 && !AllScore::_showAds) {
            EventMenu::DopInfoText(ChouseText::_menuText, kWarningText, warning);
            warning -= 1;
            co_await engine::RealSeconds(1);
        }
        AllScore::_showAds = true;
        EventMenu::InterstitionOn();
        if (AllScore::_pauseAds) co_await engine::Until([] { return !AllScore::_pauseAds; });
    }
}

void AdsManager::MangVideo() {
    if (_adsInfopanel) _adsInfopanel->SetActive(true);
    // An id of 0 means no text, so the label is left alone.
    if (const int id = OfferText(AllScore::_adsSelect)) TextUpdate(id);
}

void AdsManager::TextUpdate(int _idText) {
    if (_ads_Text_info) _ads_Text_info->SetText(Leng_select::TextRetern(ChouseText::_menuText, _idText).value_or(""));
}

void AdsManager::ShowAds() {
    if (_adsInfopanel) _adsInfopanel->SetActive(false);
    EventMenu::RevVideo();
    StartRoutine(WaitGetVideo());
}

// Declining raises the same two events as a video that failed: no reward, then closed.
void AdsManager::NotShowVideoAds() {
    if (_adsInfopanel) _adsInfopanel->SetActive(false);
    EventMenu::RevVideoGet(false);
    EventMenu::RevVideoClose();
    StartRoutine(WaitGetVideo());
}

engine::Routine AdsManager::WaitGetVideo() {
    while (AllScore::_pauseAds) co_await engine::RealSeconds(0.01);
    if (AllScore::_adsSelect != AdsSellect::BackPacMore) co_return;
    if (AllScore::_videoAdsGet) {
        // Adds the upgrade to the present limit: 20 with an upgrade of 10 becomes 30. Without a
        // backpack object the flag and the panel update still go ahead.
        if (AllScore::_bacPac) AllScore::_bacPac->_maxBackAPcTemp += AllScore::_bacPac->_maxBackPacUpgrade;
        AllScore::_backPacUp = true;
        EventMenu::BackPacGamePanelUpdate();
    } else {
        EventMenu::InfoPanel(kBackpackFullText);
    }
}

}  // namespace outpost
