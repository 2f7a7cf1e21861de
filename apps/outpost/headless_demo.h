#pragma once
// What the window app does where there is no display.
//
// The game (no --scene): RunHeadlessGame plays the start of a game from the
// menu on the manual clock, through the scripted player (apps/play): New
// game, a character, the confirmation, the fade into the overworld, a short
// walk and a focus loss, which saves. It prints what happened: the scenes,
// the treasury and level line, the player's position and the save written.
// Every run with the same settings prints the same report.
//
// A --scene preview: RunHeadlessDemo runs the loaded scene for a few
// seconds and prints counts of what it holds and what moved.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "apps/common/shared_settings.h"

namespace engine {
class Runtime;
}

namespace outpost_app {

inline constexpr double kHeadlessSeconds = 5.0;

struct HeadlessGameSettings {
    std::filesystem::path content;  // the content folder
    // --lang and --seed as given; without --data-dir the game plays in a
    // temporary data folder, removed at the end, so no real save is touched.
    SharedSettings shared;
    std::string reason;  // why there is no window
    double gatherSeconds = 240;  // of the gathering loop after the walk; 0: none
    // Over a save in the data folder the game continues it, as Continue
    // does (and plays no gathering loop, whose new game would replace it);
    // with newGame it keeps the save aside (kReplacedSuffix) and plays a new game.
    bool newGame = false;
};

// Appended to the save's name for the copy kept aside by --new-game.
inline constexpr const char* kReplacedSuffix = ".replaced";

// Returns the exit code: 0, or 1 when the game could not be started or a
// step of the play did not work (said on stderr).
int RunHeadlessGame(const HeadlessGameSettings& settings, std::ostream& out);

// `reason` says why there is no window; `save` what the start found in the
// folder of --data-dir (empty: not asked). `frames` > 0 runs that many frames
// of 1/60 s instead of kHeadlessSeconds. Returns the exit code.
int RunHeadlessDemo(engine::Runtime& runtime, const std::string& reason, const std::string& save, int frames,
                    std::ostream& out);

}  // namespace outpost_app
