/*
 * Starts analytics from a callback that may be answered after this component is gone.
 */
#include "game/ads/AnalyticsStartup.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"

namespace outpost {

OUTPOST_COMPONENT(AnalyticsStartup)

void AnalyticsStartup::OnCreate() {
    auto& analytics = GetRuntime().Service<engine::AnalyticsService>();
    analytics.CheckAndFixDependencies([alive = LifetimeToken(), this, &analytics](int status) {
        // An expired token means `this` must not be touched, so collection is not switched on
        // either.
        if (alive.expired()) return;
        if (status == engine::AnalyticsService::kAvailable) app = analytics.DefaultInstance();
        analytics.SetAnalyticsCollectionEnabled(true);
    });
}

}  // namespace outpost
