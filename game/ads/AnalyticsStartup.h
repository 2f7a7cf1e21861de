#pragma once
// Analytics start-up: on creation asks the analytics service to check its
// dependencies; when the answer comes, keeps the default application handle
// if they are available (status 0) and, in every case, switches collection
// on. The game logs no events of its own.
#include "engine/platform/analytics_service.h"
#include "engine/scene/component.h"

namespace outpost {

class AnalyticsStartup : public engine::ComponentOf<AnalyticsStartup> {
public:
    const engine::AnalyticsService::App* app = nullptr;

    void OnCreate() override;
};

}  // namespace outpost
