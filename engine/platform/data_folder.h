#pragma once
// The persistent data folder: where the game keeps its save file. Chosen in
// this order:
//   1. a folder given with DataFolder::SetOverride (the apps' --data-dir);
//   2. the environment variable OUTPOST_DATA_DIR;
//   3. $XDG_DATA_HOME/outpost, when XDG_DATA_HOME is an absolute path (a
//      relative one is ignored, as the XDG base directory rules ask);
//   4. $HOME/.local/share/outpost, HOME taken from the user database when
//      the variable is unset.
// Relative folders are made absolute against the working directory at the
// time of the call.
#include <filesystem>
#include <string>

namespace engine {

class DataFolder {
public:
    // The folder; empty when no rule gives one (no HOME anywhere).
    static std::filesystem::path Path();
    // The folder, created with its parents when missing. Empty on failure,
    // with `error` saying which folder and why.
    static std::filesystem::path Ensure(std::string* error);

    // An empty path clears the override.
    static void SetOverride(std::filesystem::path folder);
    static void ClearOverride() { SetOverride({}); }
};

}  // namespace engine
