#pragma once
// The settings every program shares, parsed, applied and documented once:
//
//   --lang en|ru     the language of the texts and its number format, as on a
//                    device set to that language: ru writes a decimal comma,
//                    en a point. Without it both follow the system
//                    (engine::SystemLocale).
//   --data-dir DIR   the data folder, where the save file is
//                    (engine::DataFolder; without it OUTPOST_DATA_DIR, then
//                    the per-user data folder).
//   --content DIR    the content folder: the flag, else OUTPOST_CONTENT_DIR,
//                    else the one found from the running program's own place,
//                    ../share/outpost from its folder: PREFIX/share/outpost
//                    when installed in PREFIX/bin; in the build tree a link
//                    there leads to the source tree's content/.
//   --seed N         the seed of the random generator, 0 to 2^64-1.
//
// A program takes the flags it has a use for (SharedFlag), in any order among
// its own.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "apps/common/command_line.h"

namespace outpost_app {

enum SharedFlag : unsigned {
    kLangFlag = 1u << 0,
    kDataDirFlag = 1u << 1,
    kContentFlag = 1u << 2,
    kSeedFlag = 1u << 3,
    kAllSharedFlags = kLangFlag | kDataDirFlag | kContentFlag | kSeedFlag,
};

struct SharedSettings {
    std::string lang;     // "en" or "ru"; empty: the system's
    std::string dataDir;  // empty: the data folder's own rules
    std::string content;  // empty: OUTPOST_CONTENT_DIR, else beside the program
    std::optional<std::uint64_t> seed;
};

void AddSharedFlags(CommandLine& line, SharedSettings& settings, unsigned flags);

// The --help lines of `flags`, the same words in every program.
// `seedDefault` follows the --seed line: "(default 1)".
std::string SharedFlagsHelp(unsigned flags, std::string_view seedDefault = {});

// Sets the data folder override and the language with its number format.
void ApplySharedSettings(const SharedSettings& settings);

// The content folder by the rule at the top of this file.
std::filesystem::path ContentFolder(const SharedSettings& settings);

// With --data-dir, the run starts from the save found there, as the menu
// will load it at start: the save (or its backup) is read into the game
// state, which must exist already. Nothing is written there, except that a
// damaged save is moved aside as every load does. Returns one line telling
// what was found ("loaded /d/ssave.bytes", "no save in /d: a new game", ...);
// nothing without --data-dir.
std::optional<std::string> StartFromSave(const SharedSettings& settings);

}  // namespace outpost_app
