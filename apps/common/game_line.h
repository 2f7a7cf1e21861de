#pragma once
// The game state in one line, amounts written as the game's panels write them
// (outpost::NumberText, so in the number format of the language):
//
//   level 0, experience 0 of 100, gold 0; backpack level 1, 75 of 75 free,
//   upgrade 100; health 40.0, speed 2.5, armor 0.0, ...
//
// The headless runs of outpost and outpost-sim both print it, so the two
// write numbers alike.
#include <string>

namespace outpost_app {

// Empty while the state has no records (before the first new game).
std::string GameLine();

}  // namespace outpost_app
