#include "game/ads/HouseAdvert.h"

#include <cmath>

#include "engine/platform/advert_service.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"

namespace outpost {

OUTPOST_COMPONENT(HouseAdvert)

namespace {

std::string WithSeconds(const std::string& text, double seconds) {
    return text + " " + std::to_string(static_cast<int>(std::ceil(seconds)));
}

}  // namespace

void HouseAdvert::OnStart() {
    if (_panel) _panel->SetActive(false);
}

void HouseAdvert::CloseAdvert() { GetRuntime().Service<engine::AdvertService>().CloseOnScreen(); }

void HouseAdvert::OnUpdate() {
    const auto advert = GetRuntime().Service<engine::AdvertService>().OnScreen();
    if (!advert) {
        if (_shown && _panel) _panel->SetActive(false);
        _shown = false;
        return;
    }
    if (!_shown) {
        _shown = true;
        if (_panel) _panel->SetActive(true);
        if (_tipText && !_tips.empty()) _tipText->SetText(_tips[_next % _tips.size()]);
        if (_picture && !_pictures.empty()) _picture->SetSprite(_pictures[_next % _pictures.size()]);
        ++_next;
    }
    if (_countdownText) {
        using engine::AdvertService;
        if (advert->format == engine::AdFormat::Interstitial) {
            _countdownText->SetText(advert->closable
                                        ? _closeNowText
                                        : WithSeconds(_closeInText, AdvertService::kClosableAfter - advert->seconds));
        } else {
            _countdownText->SetText(advert->rewardEarned
                                        ? _rewardDoneText
                                        : WithSeconds(_rewardInText, AdvertService::kRewardAfter - advert->seconds));
        }
    }
    if (_closeButton) _closeButton->SetInteractable(advert->closable);
}

}  // namespace outpost
