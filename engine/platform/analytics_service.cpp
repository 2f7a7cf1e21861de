/*
 * Holds dependency-check callbacks until the next frame start, then answers each with the status
 * set at that moment.
 */
#include "engine/platform/analytics_service.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

void AnalyticsService::CheckAndFixDependencies(std::function<void(int)> done) { checks_.push_back(std::move(done)); }

void AnalyticsService::SetAnalyticsCollectionEnabled(bool on) {
    if (on == collection_) return;
    collection_ = on;
    Log::Info("analytics", std::string("collection ") + (on ? "on" : "off") + " (kept on this machine, nothing is sent)");
}

void AnalyticsService::FrameStart(Runtime&) {
    // Moved out first, so a callback may ask for another check, which waits for the next frame.
    auto checks = std::move(checks_);
    checks_.clear();
    for (auto& done : checks) {
        if (done) done(status_);
    }
}

}  // namespace engine
