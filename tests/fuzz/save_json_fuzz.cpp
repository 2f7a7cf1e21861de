// Fuzz target of the save tool's JSON input (its `write` command): the input
// is parsed as JSON and turned into a save record. A refusal must come with a
// message; a record with all its members must encode, decode to a record with
// the same JSON form, and encode to the same bytes again.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/outpost-save/save_json.h"
#include "game/state/SavedGame.h"
#include "game/state/SaveGraph.h"

namespace {

[[noreturn]] void Die(const std::string& what) {
    std::fprintf(stderr, "save json fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using outpost::SavedGame;
    using outpost::SaveGraph;
    namespace save_json = outpost::save_json;

    const save_json::Json json = save_json::Json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    SavedGame first;
    std::string error;
    try {
        if (!save_json::FromJson(json, first, &error)) {
            if (error.empty()) Die("refused without a message");
            return 0;
        }
    } catch (const std::exception& e) {
        Die(std::string("an exception left FromJson: ") + e.what());
    }
    if (first.MissingReference()) return 0;  // the tool refuses these before encoding

    std::vector<std::uint8_t> bytes;
    if (!SaveGraph::Encode(first, bytes, &error)) Die("a record read from JSON does not encode: " + error);
    SavedGame second;
    if (!SaveGraph::Decode(bytes, second, &error)) Die("the encoded record does not decode: " + error);
    const save_json::Json firstJson = save_json::ToJson(first);
    if (save_json::ToJson(second) != firstJson) {
        Die("the round trip changed the record:\n" + firstJson.dump() + "\n" + save_json::ToJson(second).dump());
    }
    std::vector<std::uint8_t> again;
    if (!SaveGraph::Encode(second, again, &error) || again != bytes) {
        Die("encoding the decoded record gave other bytes");
    }
    // The JSON form reads back to the same record.
    SavedGame third;
    if (!save_json::FromJson(firstJson, third, &error)) Die("the record's own JSON form is refused: " + error);
    if (save_json::ToJson(third) != firstJson) Die("the record's own JSON form reads back differently");
    return 0;
}
