#include "game/state/SaveLoad.h"

#include <exception>
#include <map>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/scene_object.h"
#include "game/state/GameState.h"
#include "game/state/SavedGame.h"
#include "game/state/SaveValues.h"
#include "game/state/SaveGraph.h"

namespace outpost {
namespace {

constexpr const char* kTag = "save";

enum class Attempt { Read, Missing, Unreadable, Damaged };

// File names and messages from outside are quoted with control characters escaped.
std::string Shown(const std::filesystem::path& file) { return engine::Printable(file.string()); }

SaveLoad::Decoder& CurrentDecoder() {
    static SaveLoad::Decoder decoder = &SaveGraph::Decode;
    return decoder;
}

SaveLoad::SaveTally& CurrentTally() {
    static SaveLoad::SaveTally tally;
    return tally;
}

// Files the load had to leave in place that no save may replace: those that
// could not be read, and damaged ones that could not be moved aside. The
// next save of the same file moves them aside first. Kept for the process,
// like the files it describes, and not part of the game state.
struct Pending {
    const char* suffix;
    const char* reason;
};
std::map<std::filesystem::path, Pending>& LeftInPlace() {
    static std::map<std::filesystem::path, Pending> files;
    return files;
}

// Reads and decodes one file into `out`; `problem` says what is wrong with
// a file that is not Read. No exception leaves: a decoder that throws (or
// runs out of memory) has found the file damaged.
Attempt TryRead(const std::filesystem::path& file, SavedGame& out, std::string& problem) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    engine::ReadStatus status = engine::ReadStatus::Failed;
    try {
        status = engine::ReadWholeFile(file, bytes, &error);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    }
    switch (status) {
        case engine::ReadStatus::Missing: return Attempt::Missing;
        case engine::ReadStatus::Failed:
            problem = "cannot be read (" + engine::Printable(error) + ")";
            return Attempt::Unreadable;
        case engine::ReadStatus::Read: break;
    }
    if (bytes.empty()) {
        problem = "is empty";
        return Attempt::Damaged;
    }
    SavedGame data;
    bool decoded = false;
    try {
        decoded = CurrentDecoder()(bytes, data, &error);
    } catch (const std::bad_alloc&) {
        error = "decoding it needs more memory than there is";
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "the decoder failed";
    }
    if (!decoded) {
        problem = "is damaged (" + engine::Printable(error) + ")";
        return Attempt::Damaged;
    }
    out = std::move(data);
    return Attempt::Read;
}

// Moves a damaged file out of the way of later saves; the text says where it went.
std::string KeepAside(const std::filesystem::path& file) {
    if (engine::DataFolderLock::InUseElsewhere(file.parent_path())) {
        // Not moved while another game holds the folder; a save of this one
        // (should it get the folder) keeps it aside first.
        LeftInPlace()[file] = {SaveLoad::kDamagedSuffix, "was damaged at the load"};
        return "left where it is (the data folder is in use by another game)";
    }
    std::string error;
    const std::filesystem::path kept = engine::MoveAside(file, SaveLoad::kDamagedSuffix, &error);
    if (!kept.empty()) return "kept as " + Shown(kept);
    LeftInPlace()[file] = {SaveLoad::kDamagedSuffix, "was damaged at the load"};
    return "could not keep it aside (" + engine::Printable(error) + "; the next save tries again)";
}

// Leaves a file that could not be read where it is, until the next save.
std::string LeaveUnreadable(const std::filesystem::path& file) {
    LeftInPlace()[file] = {SaveLoad::kUnreadableSuffix, "could not be read at the load"};
    return "left where it is (the next save keeps it aside)";
}

// Before a save of `file`: moves aside what the load left of it and of its
// backup. False, with the reason, when one of them cannot be moved, so that
// the save does not replace it.
bool KeepLeftFilesAside(const std::filesystem::path& file, std::string& problem) {
    auto& left = LeftInPlace();
    for (const std::filesystem::path& name : {file, std::filesystem::path(file.string() + SaveLoad::kBackupSuffix)}) {
        const auto it = left.find(name);
        if (it == left.end()) continue;
        std::string error;
        const std::filesystem::path kept = engine::MoveAside(name, it->second.suffix, &error);
        std::error_code ec;
        if (kept.empty() && std::filesystem::exists(std::filesystem::symlink_status(name, ec))) {
            problem = Shown(name) + " " + it->second.reason + " and cannot be kept aside (" + engine::Printable(error) +
                      "); it is left as it was";
            return false;
        }
        if (!kept.empty()) {
            engine::Log::Warning(kTag, Shown(name) + " " + it->second.reason + "; kept it as " + Shown(kept) +
                                           " before saving");
        }
        left.erase(it);
    }
    return true;
}

void Loaded(SavedGame& data, const std::filesystem::path& file) {
    // Values the game cannot count with: held where they can be, kept and
    // refused at their upgrade otherwise (SaveValues).
    const std::vector<std::string> unusable = SaveValues::Unusable(data, true);
    if (!unusable.empty()) {
        std::string line = Shown(file) + " holds values the game cannot use: ";
        for (std::size_t i = 0; i < unusable.size(); ++i) line += (i ? "; " : "") + unusable[i];
        engine::Log::Warning(kTag, line);
    }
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
        engine::Log::Error(kTag, "game not saved: " + engine::Printable(error));
        ++CurrentTally().failed;
        return;
    }
    if (!engine::DataFolderLock::MayWrite(folder, &error)) {
        engine::Log::Info(kTag, "Save Game");
        engine::Log::Error(kTag, "game not saved: " + engine::Printable(error));
        return;
    }
    SaveParameters(SavePath(folder));
}

void SaveLoad::LoadGame() {
    const std::filesystem::path folder = engine::DataFolder::Path();
    if (folder.empty()) {
        engine::Log::Error(kTag, "no save loaded: no data folder (set OUTPOST_DATA_DIR or HOME)");
        GameState::loadPending = false;
        lastLoad_ = LoadOutcome::Failed;
        return;
    }
    lastLoad_ = LoadParameters(SavePath(folder));
}

namespace {
bool WriteSave(const std::filesystem::path& file, const SaveOptions& options);
}  // namespace

SaveLoad::SaveTally SaveLoad::Tally() { return CurrentTally(); }

bool SaveLoad::SaveParameters(const std::filesystem::path& file, const SaveOptions& options) {
    const bool written = WriteSave(file, options);
    ++(written ? CurrentTally().written : CurrentTally().failed);
    return written;
}

namespace {
bool WriteSave(const std::filesystem::path& file, const SaveOptions& options) {
    engine::Log::Info(kTag, "Save Game");
    const SavedGame data = SavedGame::FromState();
    if (const char* missing = data.MissingReference()) {
        // Only a state that never had a new game lacks its records.
        engine::Log::Error(kTag, std::string("game not saved: the state has no ") + missing);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!SaveGraph::Encode(data, bytes, &error)) {
        engine::Log::Error(kTag, "game not saved: " + engine::Printable(error));
        return false;
    }
    if (!KeepLeftFilesAside(file, error)) {
        engine::Log::Error(kTag, "game not saved: " + error);
        return false;
    }
    engine::AtomicWriteOptions write;
    write.backupName = file.filename().string() + SaveLoad::kBackupSuffix;
    write.sync = options.sync;
    if (!engine::WriteFileAtomically(file, bytes, write, &error)) {
        engine::Log::Error(kTag, "game not saved: " + engine::Printable(error));
        return false;
    }
    return true;
}
}  // namespace

SaveLoad::LoadOutcome SaveLoad::LoadParameters(const std::filesystem::path& file) {
    SavedGame data;
    std::string problem;
    const std::filesystem::path backup = file.string() + kBackupSuffix;
    std::string line = "save file " + Shown(file) + " ";
    switch (TryRead(file, data, problem)) {
        case Attempt::Read: Loaded(data, file); return LoadOutcome::Loaded;
        case Attempt::Missing: {
            // A player who deleted the save starts over: the backup stays unused.
            GameState::loadPending = false;
            std::error_code ec;
            if (std::filesystem::exists(std::filesystem::symlink_status(backup, ec))) {
                engine::Log::Info(kTag, line + "is missing: a new game; the backup " + Shown(backup) + " is left as it is");
            }
            return LoadOutcome::NoSave;
        }
        case Attempt::Unreadable:
            GameState::loadPending = false;
            engine::Log::Error(kTag, line + problem + ", " + LeaveUnreadable(file) + "; no save loaded");
            return LoadOutcome::Failed;
        case Attempt::Damaged: line += problem + ", " + KeepAside(file); break;
    }

    std::string backupProblem;
    switch (TryRead(backup, data, backupProblem)) {
        case Attempt::Read:
            Loaded(data, backup);
            engine::Log::Warning(kTag, line + "; loaded the backup " + Shown(backup));
            return LoadOutcome::LoadedBackup;
        case Attempt::Missing: line += "; no backup"; break;
        case Attempt::Unreadable:
            line += "; backup " + Shown(backup) + " " + backupProblem + ", " + LeaveUnreadable(backup);
            break;
        case Attempt::Damaged:
            line += "; backup " + Shown(backup) + " " + backupProblem + ", " + KeepAside(backup);
            break;
    }
    GameState::loadPending = false;
    engine::Log::Error(kTag, line + "; no save loaded");
    return LoadOutcome::Failed;
}

SaveLoad::Decoder SaveLoad::UseDecoder(Decoder decoder) { return std::exchange(CurrentDecoder(), decoder); }

}  // namespace outpost

#include "engine/scene/component_registry.h"
OUTPOST_COMPONENT(outpost::SaveLoad)
