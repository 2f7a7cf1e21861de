#pragma once
// The digest of the game state a recording carries every few frames and a
// replay compares against: every field of GameState by its own name (a
// record's members one by one: "treasury.goldTotal"), the active scene and
// the player's position. Values of up to kDigestTextLimit characters are
// kept as they are, longer ones as a 64-bit hash, so a difference names the
// field and, for most, both values.
#include <string>
#include <vector>

#include "apps/outpost/recording.h"

namespace engine {
class Runtime;
}

namespace outpost_app {

inline constexpr std::size_t kDigestTextLimit = 40;

StateDigest DigestState(const engine::Runtime& runtime);

// One line per part that differs: "treasury.goldTotal: recorded 5, replayed 7".
std::vector<std::string> DigestDifferences(const StateDigest& recorded, const StateDigest& replayed);

}  // namespace outpost_app
