/*
 * Finds buttons, the menu and the fade in the running game by a new search on each call, so a test
 * gets what exists at that moment, and compares positions on the ground plane.
 */
#include "tests/game/flow/flow_fixture.h"

#include <cmath>
#include <sstream>

#include "game/shell/ScreenFade.h"

namespace flow_test {

engine::Button* FlowTest::ButtonAt(const std::string& path) const {
    engine::SceneObject* o = Obj(path);
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

outpost::GameFlow& FlowTest::Menu() const {
    outpost::GameFlow* menu = rt->FindObjectOfType<outpost::GameFlow>();
    EXPECT_NE(menu, nullptr);
    return *menu;
}

float FlowTest::FadeOpacity() const {
    const auto* fade = rt->FindObjectOfType<outpost::ScreenFade>();
    // -1 lies outside the range of an alpha, so a missing fade or image is not mistaken for a
    // fully transparent one.
    return fade && fade->fadeImage ? fade->fadeImage->GetColor().a : -1.0f;
}

::testing::AssertionResult NearXZ(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance) {
    // Each axis is held to the tolerance by itself: at 0.05, being 0.04 off in both x and z still
    // passes.
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream out;
    out << "at (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x << ", _, "
        << expected.z << ")";
    return ::testing::AssertionFailure() << out.str();
}

}  // namespace flow_test
