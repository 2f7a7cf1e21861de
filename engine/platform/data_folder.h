#pragma once
// The game's per-user folders, after the XDG base directory rules:
//
//   data folder (the save file)   $XDG_DATA_HOME/outpost,  else HOME/.local/share/outpost
//   state folder (the log file)   $XDG_STATE_HOME/outpost, else HOME/.local/state/outpost
//   config folder (settings.json) $XDG_CONFIG_HOME/outpost, else HOME/.config/outpost
//
// An XDG variable counts only when it holds an absolute path (a relative or
// empty one is ignored, as the XDG rules ask). HOME is the variable, else the
// home folder of the user database entry; with neither there is no folder.
//
// The data folder has two choices before those rules:
//   1. a folder given with DataFolder::SetOverride (the apps' --data-dir);
//   2. the environment variable OUTPOST_DATA_DIR.
// The config folder has one: a folder given with ConfigFolder::SetOverride
// (the apps' --config-dir). Relative folders are made absolute against the
// working directory at the time of the call.
#include <filesystem>
#include <string>

namespace engine {

// One kind of per-user folder: its XDG variable and its place under HOME.
struct UserFolderRule {
    const char* xdgVariable;  // "XDG_DATA_HOME"
    const char* underHome;    // ".local/share"
};
inline constexpr UserFolderRule kDataFolderRule{"XDG_DATA_HOME", ".local/share"};
inline constexpr UserFolderRule kStateFolderRule{"XDG_STATE_HOME", ".local/state"};
inline constexpr UserFolderRule kConfigFolderRule{"XDG_CONFIG_HOME", ".config"};

// The game's folder by `rule`; empty when there is no home folder at all.
std::filesystem::path UserFolder(const UserFolderRule& rule);
// The folder, created with its parents when missing. Empty on failure, with
// `error` saying which folder (`what`: "log folder") and why.
std::filesystem::path EnsureFolder(const std::filesystem::path& folder, const char* what, std::string* error);

class DataFolder {
public:
    // The folder; empty when no rule gives one (no HOME anywhere).
    static std::filesystem::path Path();
    // Path(), created when missing; see EnsureFolder.
    static std::filesystem::path Ensure(std::string* error);

    // An empty path clears the override.
    static void SetOverride(std::filesystem::path folder);
    static void ClearOverride() { SetOverride({}); }
};

// One game per data folder at a time: a game holds an advisory lock (flock)
// on the data folder itself while it runs, and a second process on the same
// folder plays on without writing its save there. Nothing is written for the
// lock (no lock file is left behind), and the kernel drops it when the holder
// ends, a crash included. A folder replaced while a game runs is a new folder
// with no lock.
class FolderLock {
public:
    enum class State {
        Free,    // no lock taken: none tried, released, or no such folder
        Held,    // this process holds it
        InUse,   // another process holds it
        Failed,  // not a folder, or one that cannot be opened or locked
    };

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of `folder` without waiting; a missing folder is Free.
    // `error` says why for InUse and Failed.
    State Take(const std::filesystem::path& folder, std::string* error);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The data folder's lock for the whole process, consulted wherever the save
// is written into the data folder.
class DataFolderLock {
public:
    // At the start of a game: takes the lock of DataFolder::Path() when the
    // folder exists (else the first save takes it). InUse: `message` is the
    // one line to show ("the data folder D is in use by another game: this
    // one plays without saving").
    static FolderLock::State Take(std::string* message);
    // Before a write into the data folder `folder`: true when this process
    // holds its lock (taken now when it was not tried yet) or the folder
    // cannot be locked at all (the write then says what fails); false, with
    // `line` saying so, when another game holds it. A game that found its
    // folder in use stays without saving for the rest of the run.
    static bool MayWrite(const std::filesystem::path& folder, std::string* line);
    // Whether a lock taken for `folder` found another game holding it.
    static bool InUseElsewhere(const std::filesystem::path& folder);
    static void Release();
};

// The state folder: where the apps keep the log of the last run.
class StateFolder {
public:
    static std::filesystem::path Path() { return UserFolder(kStateFolderRule); }
};

// The config folder: where the player's settings are kept.
class ConfigFolder {
public:
    // The folder; empty when no rule gives one (no HOME anywhere).
    static std::filesystem::path Path();
    // Path(), created when missing; see EnsureFolder.
    static std::filesystem::path Ensure(std::string* error);

    // An empty path clears the override.
    static void SetOverride(std::filesystem::path folder);
    static void ClearOverride() { SetOverride({}); }
};

}  // namespace engine
