#pragma once
// Registers the components of every engine module under their content names
// (colliders, navigation, animation, audio, input, widgets, rendering). The
// apps and the tests that load content call it once at start-up; game
// components register themselves from their own source files.
namespace engine {

void RegisterEngineComponents();

}  // namespace engine
