#pragma once
// The settings every program shares, parsed, applied and documented once:
//
//   --lang CODE      the language of the texts and its number format, as on a
//                    device set to that language: ru writes a decimal comma,
//                    en a point. Any language with a catalogue in the
//                    content's locale/ (outpost::Language); one without is
//                    passed over with a warning. Without it the settings
//                    file's choice, else the system's (LANGUAGE, LC_ALL,
//                    LC_MESSAGES, LANG: engine::SystemLocale).
//   --data-dir DIR   the data folder, where the save file is
//                    (engine::DataFolder; without it OUTPOST_DATA_DIR, then
//                    the per-user data folder).
//   --config-dir DIR the config folder, where settings.json is
//                    (engine::ConfigFolder; without it XDG_CONFIG_HOME/outpost,
//                    else ~/.config/outpost). A program that takes this flag
//                    reads the settings file at start: its language holds
//                    unless --lang is given, which wins for that run.
//   --content DIR    the content folder: the flag, else OUTPOST_CONTENT_DIR,
//                    else the one found from the running program's own place,
//                    ../share/outpost from its folder: PREFIX/share/outpost
//                    when installed in PREFIX/bin; in the build tree a link
//                    there leads to the source tree's content/.
//   --seed N         the seed of the random generator, 0 to 2^64-1.
//   --ads watch|close|fail|none   how the stand-in advertising service's
//                    adverts end (engine::AdvertService::SetOutcome); the
//                    default is watch. A settings file will hold it too.
//
// A program takes the flags it has a use for (SharedFlag), in any order among
// its own.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "apps/common/command_line.h"
#include "game/state/SaveLoad.h"

namespace engine {
class Runtime;
}

namespace outpost_app {

enum SharedFlag : unsigned {
    kLangFlag = 1u << 0,
    kDataDirFlag = 1u << 1,
    kContentFlag = 1u << 2,
    kSeedFlag = 1u << 3,
    kAdsFlag = 1u << 4,
    kConfigDirFlag = 1u << 5,
    kAllSharedFlags = kLangFlag | kDataDirFlag | kContentFlag | kSeedFlag | kAdsFlag | kConfigDirFlag,
};

struct SharedSettings {
    std::string lang;     // a language code ("en", "ru", "pt_BR"); empty: the system's
    std::string dataDir;  // empty: the data folder's own rules
    std::string content;  // empty: OUTPOST_CONTENT_DIR, else beside the program
    std::optional<std::uint64_t> seed;
    std::string ads;      // "watch", "close", "fail" or "none"; empty: the service's default
    std::string configDir;  // empty: the config folder's own rules
    bool readsSettingsFile = false;  // the program took --config-dir
};

void AddSharedFlags(CommandLine& line, SharedSettings& settings, unsigned flags);

// The --help lines of `flags`, the same words in every program.
// `seedDefault` follows the --seed line: "(default 1)". With
// `temporaryFolders` the data and config folders default to temporary ones
// (the headless tools), not to the per-user ones.
std::string SharedFlagsHelp(unsigned flags, std::string_view seedDefault = {}, bool temporaryFolders = false);

// Sets the data and config folder overrides, the language with its number
// format (--lang, else the settings file's choice, else the system's) and
// the adverts' outcome.
void ApplySharedSettings(const SharedSettings& settings);

// The first thing each program's main does: a write past the file-size limit
// (ulimit -f) then fails with EFBIG, which the save reports, instead of the
// signal SIGXFSZ killing the process mid-save.
void IgnoreFileSizeSignal();

// Takes the data folder's lock for the rest of the process (see
// engine::DataFolderLock; a folder not made yet is locked by the first save):
// when another game holds it, says so in one line on stderr ("PROGRAM: the
// data folder D is in use by another game: this one plays without saving")
// and in the log, and the game plays on without writing its save.
void LockDataFolder(const char* program);

// The content folder by the rule at the top of this file.
std::filesystem::path ContentFolder(const SharedSettings& settings);

// With --data-dir, the run starts from the save found there, as the menu
// will load it at start: the save (or its backup) is read into the game
// state, which must exist already. Nothing is written there, except that a
// damaged save is moved aside as every load does. Returns one line telling
// what was found (LoadReport); nothing without --data-dir. For the scene
// previews (--scene): the game itself starts from the menu, which loads the
// save on its own.
std::optional<std::string> StartFromSave(const SharedSettings& settings);

// One line telling what a load of the save in `folder` found:
// "loaded /d/ssave.bytes", "no save in /d: a new game", ...
std::string LoadReport(outpost::SaveLoad::LoadOutcome outcome, const std::filesystem::path& folder);

// What the menu's load of the save found (the menu loads it in the game's
// first frame): its save component's outcome, NoSave before any load.
outpost::SaveLoad::LoadOutcome MenuLoadOutcome(const engine::Runtime& runtime);

}  // namespace outpost_app
