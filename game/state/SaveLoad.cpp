#include "game/state/SaveLoad.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/scene_object.h"
#include "game/state/AllScore.h"
#include "game/state/PlayerDataV.h"
#include "game/state/SaveGraph.h"

namespace outpost {
namespace {

constexpr const char* kTag = "save";

enum class Attempt { Read, Missing, Bad };

// Reads and decodes one file; `problem` says what is wrong with a bad one.
Attempt TryRead(const std::filesystem::path& file, PlayerDataV& data, std::string& problem) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    switch (engine::ReadWholeFile(file, bytes, &error)) {
        case engine::ReadStatus::Missing: return Attempt::Missing;
        case engine::ReadStatus::Failed:
            problem = "cannot be read (" + error + ")";
            return Attempt::Bad;
        case engine::ReadStatus::Read: break;
    }
    if (bytes.empty()) {
        problem = "is empty";
        return Attempt::Bad;
    }
    if (!SaveGraph::Decode(bytes, data, &error)) {
        problem = "is damaged (" + error + ")";
        return Attempt::Bad;
    }
    return Attempt::Read;
}

// Moves a bad file out of the way of later saves; the text says where it went.
std::string KeepAside(const std::filesystem::path& file) {
    std::string error;
    const std::filesystem::path kept = engine::MoveAside(file, SaveLoad::kDamagedSuffix, &error);
    if (kept.empty()) return "could not keep it aside: " + error;
    return "kept as " + kept.string();
}

void Loaded(const PlayerDataV& data) {
    data.ApplyToState();
    engine::Log::Info(kTag, "Load SaveParametr");
}

}  // namespace

void SaveLoad::OnCreate() { Object().SetSurviveLoads(true); }

void SaveLoad::SaveGame() {
    std::string error;
    const std::filesystem::path folder = engine::DataFolder::Ensure(&error);
    if (folder.empty()) {
        engine::Log::Info(kTag, "Save Game");
        engine::Log::Error(kTag, "game not saved: " + error);
        return;
    }
    SaveParametr(folder / kFileName);
}

void SaveLoad::LoadGame() {
    const std::filesystem::path folder = engine::DataFolder::Path();
    if (folder.empty()) {
        engine::Log::Error(kTag, "no save loaded: no data folder (set OUTPOST_DATA_DIR or HOME)");
        AllScore::_loadGameWate = false;
        return;
    }
    LoadParametr(folder / kFileName);
}

bool SaveLoad::SaveParametr(const std::filesystem::path& file, const SaveOptions& options) {
    engine::Log::Info(kTag, "Save Game");
    const PlayerDataV data = PlayerDataV::FromState();
    if (const char* missing = data.MissingReference()) {
        // Only a state that never had a new game lacks its records.
        engine::Log::Error(kTag, std::string("game not saved: the state has no ") + missing);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!SaveGraph::Encode(data, bytes, &error)) {
        engine::Log::Error(kTag, "game not saved: " + error);
        return false;
    }
    engine::AtomicWriteOptions write;
    write.backupName = file.filename().string() + kBackupSuffix;
    write.sync = options.sync;
    if (!engine::WriteFileAtomically(file, bytes, write, &error)) {
        engine::Log::Error(kTag, "game not saved: " + error);
        return false;
    }
    return true;
}

SaveLoad::LoadOutcome SaveLoad::LoadParametr(const std::filesystem::path& file) {
    PlayerDataV data;
    std::string problem;
    const Attempt main = TryRead(file, data, problem);
    if (main == Attempt::Read) {
        Loaded(data);
        return LoadOutcome::Loaded;
    }

    std::string line = "save file " + file.string() + " ";
    if (main == Attempt::Bad) {
        line += problem + ", " + KeepAside(file);
    } else {
        line += "is missing";
    }

    const std::filesystem::path backup = file.string() + kBackupSuffix;
    std::string backupProblem;
    const Attempt second = TryRead(backup, data, backupProblem);
    if (second == Attempt::Read) {
        Loaded(data);
        engine::Log::Warning(kTag, line + "; loaded the backup " + backup.string());
        return LoadOutcome::LoadedBackup;
    }
    AllScore::_loadGameWate = false;
    if (main == Attempt::Missing && second == Attempt::Missing) return LoadOutcome::NoSave;
    if (second == Attempt::Bad) {
        line += "; backup " + backup.string() + " " + backupProblem + ", " + KeepAside(backup);
    } else {
        line += "; no backup";
    }
    engine::Log::Error(kTag, line + "; no save loaded");
    return LoadOutcome::Failed;
}

}  // namespace outpost

#include "engine/scene/component_registry.h"
OUTPOST_COMPONENT(outpost::SaveLoad)
