/*
 * Polls the advertising service each frame and mirrors its current advert in the panel. The shown
 * flag turns that polling into two events, appearing and disappearing, so the tip and picture are
 * chosen once per appearance while the countdown and the close button are refreshed every frame.
 */
#include "game/ads/HouseAdvert.h"

#include <cmath>

#include "engine/platform/advert_service.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/shell/TextBinding.h"

namespace outpost {

OUTPOST_COMPONENT(HouseAdvert)

namespace {

constexpr AppTextId kTips[] = {AppTextId::AdvertTip1, AppTextId::AdvertTip2, AppTextId::AdvertTip3,
                                AppTextId::AdvertTip4};

std::string WithSeconds(AppTextId text, double seconds) {
    // Rounding up makes 1.2 seconds left read as 2.
    return std::string(AppText(text)) + " " + std::to_string(static_cast<int>(std::ceil(seconds)));
}

}  // namespace

void HouseAdvert::OnStart() {
    if (panel) panel->SetActive(false);
}

// Only the service is told; the panel is hidden by the next OnUpdate that finds no advert on
// screen.
void HouseAdvert::CloseAdvert() { GetRuntime().Service<engine::AdvertService>().CloseOnScreen(); }

void HouseAdvert::OnUpdate() {
    const auto advert = GetRuntime().Service<engine::AdvertService>().OnScreen();
    if (!advert) {
        if (shown && panel) panel->SetActive(false);
        shown = false;
        return;
    }
    if (!shown) {
        shown = true;
        if (panel) panel->SetActive(true);
        if (tipText) tipText->SetText(AppText(kTips[next % std::size(kTips)]));
        // The index wraps: the sixth advert has next at 5, giving index 1 of four tips and index 2
        // of three pictures. The empty check also prevents a remainder by zero.
        if (picture && !pictures.empty()) picture->SetSprite(pictures[next % pictures.size()]);
        ++next;
    }
    if (countdownText) {
        using engine::AdvertService;
        if (advert->format == engine::AdFormat::Interstitial) {
            countdownText->SetText(advert->closable
                                        ? std::string(AppText(AppTextId::AdvertClose))
                                        : WithSeconds(AppTextId::AdvertClosedIn, AdvertService::kClosableAfter - advert->seconds));
        } else {
            countdownText->SetText(advert->rewardEarned
                                        ? std::string(AppText(AppTextId::AdvertRewardEarned))
                                        : WithSeconds(AppTextId::AdvertRewardIn, AdvertService::kRewardAfter - advert->seconds));
        }
    }
    if (closeButton) closeButton->SetInteractable(advert->closable);
}

}  // namespace outpost
