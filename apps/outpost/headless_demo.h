#pragma once
// What the window app does where there is no display: runs the loaded scene
// for a few seconds on the manual clock and prints what happened.
#include <ostream>
#include <string>

namespace engine {
class Runtime;
}

namespace outpost_app {

inline constexpr double kHeadlessSeconds = 5.0;

// `reason` says why there is no window; `save` what the start found in the
// folder of --data-dir (empty: not asked). `frames` > 0 runs that many frames
// of 1/60 s instead of kHeadlessSeconds. Returns the exit code.
int RunHeadlessDemo(engine::Runtime& runtime, const std::string& reason, const std::string& save, int frames,
                    std::ostream& out);

}  // namespace outpost_app
