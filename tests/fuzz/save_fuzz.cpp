// Fuzz target of the save loader: the input is a save file's bytes. Loading
// it must fail with a message or succeed; after a successful load into the
// game state, saving the state and loading that save again must give a state
// that saves to the same bytes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/state/GameState.h"
#include "game/state/SavedGame.h"
#include "game/state/SaveGraph.h"

namespace {

[[noreturn]] void Die(const std::string& what) {
    std::fprintf(stderr, "save fuzz: %s\n", what.c_str());
    std::abort();
}

// What a save of the current state writes (SaveLoad::SaveParameters without the file).
std::vector<std::uint8_t> SaveState() {
    const outpost::SavedGame data = outpost::SavedGame::FromState();
    if (const char* missing = data.MissingReference()) Die(std::string("a loaded state has no ") + missing);
    std::vector<std::uint8_t> bytes, general;
    std::string error;
    if (!outpost::SaveGraph::Encode(data, bytes, &error)) Die("a loaded state does not save: " + error);
    if (!outpost::SaveGraph::EncodeGeneral(data, general, &error) || general != bytes) {
        Die("the direct writer and the general encoder wrote different bytes");
    }
    return bytes;
}

// What a load does (SaveLoad::LoadParameters without the file).
bool LoadState(const std::vector<std::uint8_t>& bytes, std::string& error) {
    outpost::SavedGame data;
    if (!outpost::SaveGraph::Decode(bytes, data, &error)) return false;
    data.ApplyToState();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using outpost::GameState;
    static const int quiet = engine::Log::AddSink([](const engine::LogLine&) {});
    (void)quiet;

    // The game's start: a new game, then the menu's load.
    GameState::NewGame();
    const std::vector<std::uint8_t> input(data, data + size);
    std::string error;
    if (!LoadState(input, error)) {
        if (error.empty()) Die("refused without a message");
        return 0;
    }
    const std::vector<std::uint8_t> saved = SaveState();
    GameState::NewGame();
    if (!LoadState(saved, error)) Die("the game's own save of a loaded state does not load: " + error);
    if (SaveState() != saved) Die("saving the reloaded state gave other bytes");
    return 0;
}
