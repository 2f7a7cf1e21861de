#pragma once
// The save component. It lives in the menu scene and survives scene loads;
// callers find it by type. The game keeps one save, "ssave.bytes" in the
// persistent data folder (engine::DataFolder).
//
// Saving never writes into a file that is there: the new save is written to
// a new file beside it, flushed, and renamed over it, and only then does the
// save it replaced become "ssave.bytes.bak" (engine::WriteFileAtomically). A
// save that fails, or a process killed at any moment, leaves the previous
// save and its backup as they were; the failure is logged with what was kept.
// While another game holds the data folder's lock (engine::DataFolderLock)
// SaveGame writes nothing and logs one line for each save it skips.
//
// Loading reads "ssave.bytes". The outcome depends on what became of it:
//   - missing: a new game (the first start, or a player starting over); a
//     backup is left as it is and not loaded;
//   - read and damaged (whatever the decoder says, an exception included):
//     moved aside to "ssave.bytes.damaged" (or ".damaged.1", ... when that
//     name is taken), so no later save destroys it, and the backup is loaded
//     if it is sound (the log says so);
//   - not readable (its bytes never arrived: a read error, no permission,
//     not a file): not known to be damaged, so it stays where it is and
//     nothing is loaded, the backup neither; the next save of that file
//     first moves it aside to "ssave.bytes.unreadable", so nothing the player
//     had is overwritten. A backup that cannot be read is treated the same.
// What went wrong is logged in one line naming the files and the reasons.
// Every outcome clears GameState::loadPending; a load that finds no sound file leaves the
// state as it was (a fresh game, saveExists false). Both operations run
// synchronously on the main loop.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/scene/component.h"

namespace outpost {

struct SavedGame;

struct SaveOptions {
    bool sync = true;  // flush to disk; off only for measurements
};

class SaveLoad : public engine::ComponentOf<SaveLoad> {
public:
    static constexpr const char* kFileName = "ssave.bytes";
    static constexpr const char* kBackupSuffix = ".bak";
    static constexpr const char* kDamagedSuffix = ".damaged";
    static constexpr const char* kUnreadableSuffix = ".unreadable";

    // The save file of `folder` (a data folder): the one place its name is joined.
    static std::filesystem::path SavePath(const std::filesystem::path& folder) { return folder / kFileName; }

    enum class LoadOutcome {
        Loaded,        // the save file
        LoadedBackup,  // the backup, the save file being damaged
        NoSave,        // no save file: the first start, or a player starting over
        Failed,        // nothing loaded: no sound file to load, or one that cannot be read
    };

    void OnCreate() override;

    // Writes the save file (SaveParameters) into the data folder.
    void SaveGame();
    // Reads the save file (LoadParameters) from the data folder.
    void LoadGame();
    // What the last LoadGame found; nothing before the first.
    std::optional<LoadOutcome> LastLoad() const { return lastLoad_; }

    // The save and load of one file, for the component and for tools. Both log
    // what the game logs: "Save Game", "Load SaveParameters", and one line for
    // each failure.
    static bool SaveParameters(const std::filesystem::path& file, const SaveOptions& options = {});
    // How many SaveParameters calls of this process wrote their file and how
    // many failed, so that a run without a window can fail when saves did.
    struct SaveTally {
        int written = 0;
        int failed = 0;
    };
    static SaveTally Tally();
    static LoadOutcome LoadParameters(const std::filesystem::path& file);

    // The decoder every load uses, SaveGraph::Decode unless a test puts in
    // one that throws, to see that nothing escapes a load. Returns the one
    // it replaces.
    using Decoder = bool (*)(std::span<const std::uint8_t> bytes, SavedGame& out, std::string* error);
    static Decoder UseDecoder(Decoder decoder);

private:
    std::optional<LoadOutcome> lastLoad_;
};

}  // namespace outpost
