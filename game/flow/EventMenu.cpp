#include "game/flow/EventMenu.h"

#include "engine/scene/runtime.h"
#include "game/state/AllScore.h"

namespace outpost {

void EventMenu::SetGameSpeed(float factor) {
    // The game-speed factor is the runtime clock's; without a runtime (a
    // tool working on the state alone) there is nothing to pause.
    if (engine::Runtime* rt = engine::Runtime::CurrentOrNull()) rt->GetClock().SetTimeScale(factor);
}

void EventMenu::CharPlassItemUpdate() {
    _charPlassItemUpdate.Raise();
    _playerCharUpdate.Raise();
}

void EventMenu::InterstitionOn() {
    SetGameSpeed(0.0f);
    AllScore::_pauseAds = true;
    _interstitiOn.Raise();
}

void EventMenu::InterstitiGet() {
    AllScore::_showAds = true;
    SetGameSpeed(1.0f);
    AllScore::_pauseAds = false;
    _interstitiGet.Raise();
}

void EventMenu::RevVideoManag(AdsSellect _enemselect) {
    SetGameSpeed(0.0f);
    AllScore::_pauseAds = true;
    AllScore::_videoAdsGet = false;
    AllScore::_adsSelect = _enemselect;
    _revVideoManag.Raise();
}

void EventMenu::RevVideoGet(bool _getVideo) {
    AllScore::_showAds = _getVideo;
    AllScore::_videoAdsGet = _getVideo;
}

void EventMenu::RevVideoClose() {
    AllScore::_pauseAds = false;
    SetGameSpeed(1.0f);
}

void EventMenu::ClearAllListeners() {
    EachEvent([](const char*, auto& event) { event.Clear(); });
}

}  // namespace outpost
