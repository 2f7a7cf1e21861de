#pragma once
// A scene built in code for the window until the game's own scenes take
// over: ground, camp walls, trees and stones, a few characters showing their
// motions, and (when the widget tree is available) a panel with a button
// and texts in Russian and English.
#include <string>

#include "engine/scene/runtime.h"

namespace outpost_app {

// Colours the window tests look for.
inline constexpr engine::Color kDemoSky{0.53f, 0.74f, 0.93f, 1.0f};
inline constexpr engine::Color kDemoGround{0.33f, 0.58f, 0.28f, 1.0f};

struct DemoSettings {
    std::string lang = "en";  // language of the panel's second label
};

// Names of the demo's objects a test or the headless report looks up.
inline constexpr const char* kDemoButtonName = "DemoButton";
inline constexpr const char* kDemoRussianLabelName = "RussianLabel";
inline constexpr const char* kDemoRunnerName = "Runner";
inline constexpr const char* kDemoLockedButtonName = "LockedButton";
inline constexpr const char* kDemoClicksLabelName = "ClicksLabel";
inline constexpr const char* kDemoJoystickName = "JoystickArea";
inline constexpr engine::Color kDemoButtonColor{0.2f, 0.62f, 0.25f, 1.0f};
inline constexpr engine::Color kDemoLockedColor{0.85f, 0.3f, 0.2f, 1.0f};

// Counts the presses of the demo button and shows the count.
int DemoClickCount(const engine::Runtime& runtime);

engine::SceneEntry DemoSceneEntry(const DemoSettings& settings);
void BuildDemoScene(engine::Runtime& runtime, const DemoSettings& settings);

// A camera, a light, a ground plane and `count` shapes of every kind in a
// grid in front of the camera (the frame-rate bench's scene).
void BuildShapeField(engine::Runtime& runtime, int count);

}  // namespace outpost_app
