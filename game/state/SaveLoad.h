#pragma once
// The save component. It lives in the menu scene and survives scene loads;
// callers find it by type. The game keeps one save, "ssave.bytes" in the
// persistent data folder (engine::DataFolder).
//
// Saving never truncates the save in place: the new file is written beside
// it, flushed, and renamed over it, and the file it replaces is kept as
// "ssave.bytes.bak". Loading reads "ssave.bytes"; when that is missing or
// damaged and the backup is sound, the backup is loaded instead (and the log
// says so). A damaged file is moved aside to "ssave.bytes.damaged" (or
// ".damaged.1", ... when that name is taken), so no later save destroys it.
// Whatever happens, a load clears AllScore::_loadGameWate, and a load that
// finds no sound file leaves the state as it was (a fresh game, _saveHave
// false). Both operations run synchronously on the main loop.
#include <filesystem>
#include <string>

#include "engine/scene/component.h"

namespace outpost {

struct SaveOptions {
    bool sync = true;  // flush to disk; off only for measurements
};

class SaveLoad : public engine::ComponentOf<SaveLoad> {
public:
    static constexpr const char* kFileName = "ssave.bytes";
    static constexpr const char* kBackupSuffix = ".bak";
    static constexpr const char* kDamagedSuffix = ".damaged";

    // The save file of `folder` (a data folder): the one place its name is joined.
    static std::filesystem::path SavePath(const std::filesystem::path& folder) { return folder / kFileName; }

    enum class LoadOutcome {
        Loaded,        // the save file
        LoadedBackup,  // the backup, the save file being missing or damaged
        NoSave,        // neither exists: the first start
        Failed,        // nothing sound to load; damaged files were moved aside
    };

    void OnCreate() override;

    // Writes the save file (SaveParametr) into the data folder.
    void SaveGame();
    // Reads the save file (LoadParametr) from the data folder.
    void LoadGame();

    // The save and load of one file, for the component and for tools. Both log
    // what the game logs: "Save Game", "Load SaveParametr", and one line for
    // each failure.
    static bool SaveParametr(const std::filesystem::path& file, const SaveOptions& options = {});
    static LoadOutcome LoadParametr(const std::filesystem::path& file);
};

}  // namespace outpost
