/*
 * Switches analytics collection on from the callback of a dependency check.
 */
#include "game/ads/FireBaseAnalit.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"

namespace outpost {

OUTPOST_COMPONENT(FireBaseAnalit)

void FireBaseAnalit::OnCreate() {
    auto& analytics = GetRuntime().Service<engine::AnalyticsService>();
    analytics.CheckAndFixDependencies([alive = LifetimeToken(), this, &analytics](int status) {
        // Tested first because app is a member of this component, which may be gone when the
        // answer comes.
        if (alive.expired()) return;
        if (status == engine::AnalyticsService::kAvailable) app = analytics.DefaultInstance();
        analytics.SetAnalyticsCollectionEnabled(true);
    });
}

}  // namespace outpost
