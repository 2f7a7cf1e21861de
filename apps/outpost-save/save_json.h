#pragma once
// The save's JSON form, shared by outpost-save and the tests:
//   - the PlayerDataV as a JSON object, members by name in file order;
//   - enumerations as {"name": "girl", "value": 1} (name null for a value the
//     enumeration does not define);
//   - lists as arrays, dictionaries as arrays of {"key": k, "value": v} in
//     their enumeration order;
//   - Single values as the shortest decimal that reads back to the same
//     float; NaN and the infinities as the strings "NaN", "Infinity",
//     "-Infinity";
//   - an object reached more than once carries "$id" (numbered 1, 2, ... in
//     order of first appearance, depth first) and every later appearance is
//     {"$ref": id}; a list or dictionary with an id is written as
//     {"$id": id, "$values": [...]}.
// Reading accepts exactly this form, and also an enumeration given as a bare
// number or name; it restores the sharing the ids describe.
#include <string>

#include <nlohmann/json.hpp>

#include "game/state/PlayerDataV.h"

namespace outpost::save_json {

using Json = nlohmann::ordered_json;

Json ToJson(const PlayerDataV& data);
// False with a message naming the member path ("_kazna._goldTotal: ...");
// `out` is assigned only on success.
bool FromJson(const Json& json, PlayerDataV& out, std::string* error);

}  // namespace outpost::save_json
