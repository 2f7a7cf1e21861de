#pragma once
// A test site without effect: its trigger handlers only test for the
// player's tag. TestBuldScr is its record shape.
#include <cstdint>

#include "engine/scene/component.h"
#include "game/state/Enums.h"

namespace outpost {

struct TestBuldScr {
    Building _building = Building::Sawmill;
    std::int64_t _identifNamber = 0;
    bool _active = false;
};

class TestTakeBild : public engine::ComponentOf<TestTakeBild> {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace outpost
