#pragma once
// A test site without effect: its trigger handlers only test for the
// player's tag. TestSiteRecord is its record shape.
#include <cstdint>

#include "engine/scene/component.h"
#include "game/state/Enums.h"

namespace outpost {

struct TestSiteRecord {
    Building building = Building::Sawmill;
    std::int64_t siteNumber = 0;
    bool isActive = false;
};

class TestSite : public engine::ComponentOf<TestSite> {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace outpost
