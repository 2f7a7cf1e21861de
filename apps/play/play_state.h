#pragma once
// The game state (every field of AllScore by its own name) as a value tree
// for play-script queries and dumps: records by member, lists by index
// (with .length), dictionaries by key.
#include "apps/play/play_value.h"

namespace outpost_play {

PlayValue StateValue();

}  // namespace outpost_play
