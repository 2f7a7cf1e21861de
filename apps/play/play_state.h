#pragma once
// The game state (every field of GameState by its own name) as a value tree
// for play-script queries and dumps: records by member, lists by index
// (with .length), dictionaries by key.
#include <string>
#include <vector>

#include "apps/play/play_value.h"

namespace outpost_play {

PlayValue StateValue();

// Sets the state's member at `path` (the members after "state", as queries
// name them) to the value `text` reads as: a number for numbers and
// enumerations (or an enumeration's name), true/false for Booleans, the text
// itself for strings. Only single values can be set, not records or
// collections. False with `error` saying why.
bool SetState(const std::vector<std::string>& path, const std::string& text, std::string* error);

}  // namespace outpost_play
