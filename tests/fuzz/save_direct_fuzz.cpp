// Fuzz target of the direct save reader: the input is a save file's bytes.
// The direct reader may take the stream or pass it on; when it takes it, the
// general path (decoder and graph reader) must take it too and read the same
// state, sharing included, and saving that state directly must give the
// general encoder's bytes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/state/SavedGame.h"
#include "game/state/SaveGraph.h"

namespace {

[[noreturn]] void Die(const std::string& what) {
    std::fprintf(stderr, "save direct fuzz: %s\n", what.c_str());
    std::abort();
}

std::vector<std::uint8_t> Saved(const outpost::SavedGame& data, bool direct) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    const bool ok = direct ? outpost::SaveGraph::Encode(data, bytes, &error)
                           : outpost::SaveGraph::EncodeGeneral(data, bytes, &error);
    if (!ok) Die("a read state does not save: " + error);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int quiet = engine::Log::AddSink([](const engine::LogLine&) {});
    (void)quiet;
    const std::span<const std::uint8_t> input(data, size);
    outpost::SavedGame direct;
    if (!outpost::SaveGraph::DecodeDirectOnly(input, direct)) return 0;
    outpost::SavedGame general;
    std::string error;
    if (!outpost::SaveGraph::DecodeGeneral(input, general, &error)) {
        Die("the direct reader took a stream the general path refuses: " + error);
    }
    const std::vector<std::uint8_t> fromGeneral = Saved(general, false);
    if (Saved(direct, false) != fromGeneral) Die("the two readers read different states");
    if (Saved(direct, true) != fromGeneral) Die("the direct writer and the general encoder wrote different bytes");
    return 0;
}
