#pragma once
// The game state (every field of GameState by its own name) as a value tree
// for play-script queries and dumps: records by member, lists by index
// (with .length), dictionaries by key.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/play/play_value.h"

namespace outpost_play {

PlayValue StateValue();

// A word of a script's value: its text, and whether it was quoted (or is
// JSON already, as a checked change keeps its value).
struct ValueWord {
    std::string text;
    bool quoted = false;
    bool json = false;
};

// A change of the state asked for by `set state.PATH VALUE`:
//   Value   the member, list entry or dictionary entry at `path` takes the
//           value (a dictionary entry that is missing is added); a record
//           shared with the game is filled in place
//   Append  the list at `path` gets one more entry
//   Remove  the list entry numbered `value` (from 0), or the dictionary
//           entry keyed `value`, goes
struct StateChange {
    enum class Kind { Value, Append, Remove };
    Kind kind = Kind::Value;
    std::vector<std::string> path;  // the members after "state", without append or remove
    nlohmann::json value;
};

// Reads `set state.PATH VALUE` (PATH may end in .append or .remove) and
// checks it against the state's types and the record descriptions
// (game/state/Records.h) before anything runs: every member named exists,
// list entries are numbers and dictionary keys whole numbers, and the value
// has the member's shape. The value is one word, as JSON reads it (a quoted
// word is a text, a plain word that is no number, Boolean or null is a text
// too: an enumeration's name), or several numbers (a vector). Nullopt with
// `error` saying why.
std::optional<StateChange> ReadStateChange(std::vector<std::string> path, const std::vector<ValueWord>& words,
                                           std::string* error);
// Makes the change; false with `error` when an entry it names is missing
// now (a list shorter, a dictionary without the key, a record null).
bool ApplyStateChange(const StateChange& change, std::string* error);

}  // namespace outpost_play
