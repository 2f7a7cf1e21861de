// Writes the seeds of the save fuzz targets: the save of a new game and of a
// state that uses every member (with a shared bonus list), as save files and
// in the save tool's JSON form.
//   fuzz_save_seeds <save seed folder> <JSON seed folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/outpost-save/save_json.h"
#include "game/state/SavedGame.h"
#include "game/state/SaveGraph.h"
#include "tests/game/state/save_fixture.h"

namespace {

bool Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WriteSeeds(const std::string& name, const std::filesystem::path& saves, const std::filesystem::path& jsons) {
    const outpost::SavedGame data = outpost::SavedGame::FromState();
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!outpost::SaveGraph::Encode(data, bytes, &error)) {
        std::fprintf(stderr, "fuzz_save_seeds: %s\n", error.c_str());
        return false;
    }
    return Write(saves / ("ssave_" + name + ".bytes"), std::string(bytes.begin(), bytes.end())) &&
           Write(jsons / (name + ".json"), outpost::save_json::ToJson(data).dump(1) + "\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <save seed folder> <JSON seed folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    std::filesystem::create_directories(argv[2]);
    outpost::GameState::NewGame();
    if (!WriteSeeds("new", argv[1], argv[2])) return 1;
    save_test::FillState();
    if (!WriteSeeds("filled", argv[1], argv[2])) return 1;
    return 0;
}
