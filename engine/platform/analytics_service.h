#pragma once
// The analytics service: a stand-in that keeps nothing but one line in the
// log. Nothing leaves the machine.
//
// The dependency check answers asynchronously, at the next frame start (the
// runtime's FrameStart), with a status: 0 means available. Collection is a
// switch that logs its new state once.
#include <functional>
#include <vector>

#include "engine/scene/runtime.h"

namespace engine {

class AnalyticsService : public RuntimeService {
public:
    static constexpr int kAvailable = 0;
    struct App {};  // the default application handle

    explicit AnalyticsService(Runtime&) {}

    void CheckAndFixDependencies(std::function<void(int status)> done);
    const App* DefaultInstance() const { return &app_; }
    void SetAnalyticsCollectionEnabled(bool on);
    bool CollectionEnabled() const { return collection_; }

    // The status the next checks answer (tests: a missing dependency).
    void SetDependencyStatus(int status) { status_ = status; }

    void FrameStart(Runtime&) override;

private:
    App app_;
    int status_ = kAvailable;
    bool collection_ = false;
    std::vector<std::function<void(int)>> checks_;
};

}  // namespace engine
