/*
 * Polls the advertising service on every update and mirrors its current advert on the panel.
 * _shown remembers whether the previous update had an advert, so the tip and picture are chosen
 * once, when one appears, while the countdown and close button are refreshed each time.
 */
#include "game/ads/HouseAdvert.h"

#include <cmath>

#include "engine/platform/advert_service.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/flow/TextId.h"

namespace outpost {

OUTPOST_COMPONENT(HouseAdvert)

namespace {

constexpr AppTextId kTips[] = {AppTextId::AdvertTip1, AppTextId::AdvertTip2, AppTextId::AdvertTip3,
                                AppTextId::AdvertTip4};

std::string WithSeconds(AppTextId text, double seconds) {
    // Rounding up keeps the count from reading 0 while time remains: 1.2 s left reads 2, and 0.1 s
    // reads 1.
    return std::string(AppText(text)) + " " + std::to_string(static_cast<int>(std::ceil(seconds)));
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
    // An advert counts as new only after an update that found none on screen.
    if (!_shown) {
        _shown = true;
        if (_panel) _panel->SetActive(true);
        // The counter wraps separately for each list: at 5, the four tips give index 1 and three
        // pictures give index 2. The picture list is tested for being empty first, since a
        // remainder by zero is undefined.
        if (_tipText) _tipText->SetText(AppText(kTips[_next % std::size(kTips)]));
        if (_picture && !_pictures.empty()) _picture->SetSprite(_pictures[_next % _pictures.size()]);
        ++_next;
    }
    if (_countdownText) {
        using engine::AdvertService;
        if (advert->format == engine::AdFormat::Interstitial) {
            _countdownText->SetText(advert->closable
                                        ? std::string(AppText(AppTextId::AdvertClose))
                                        : WithSeconds(AppTextId::AdvertCloseIn, AdvertService::kClosableAfter - advert->seconds));
        } else {
            _countdownText->SetText(advert->rewardEarned
                                        ? std::string(AppText(AppTextId::AdvertRewardEarned))
                                        : WithSeconds(AppTextId::AdvertRewardIn, AdvertService::kRewardAfter - advert->seconds));
        }
    }
    if (_closeButton) _closeButton->SetInteractable(advert->closable);
}

}  // namespace outpost
