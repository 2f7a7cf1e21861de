#include "apps/common/shared_settings.h"

#include <cstdlib>
#include <limits>

#include "engine/platform/data_folder.h"
#include "engine/platform/system_locale.h"
#include "game/state/AllScore.h"
#include "game/state/SaveLoad.h"

// The content folder relative to the folder of the running program; the
// build gives the installed layout's (bin/ to share/outpost/).
#ifndef OUTPOST_CONTENT_BESIDE_PROGRAM
#define OUTPOST_CONTENT_BESIDE_PROGRAM "../share/outpost"
#endif

namespace outpost_app {

namespace {

// The content folder seen from the running program (/proc/self/exe, with
// symbolic links resolved, so a link to an installed program finds the
// installation's content). Without /proc: content/ of the working directory.
std::filesystem::path ContentBesideProgram() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) return "content";
    return (program.parent_path() / OUTPOST_CONTENT_BESIDE_PROGRAM).lexically_normal();
}

}  // namespace

void AddSharedFlags(CommandLine& line, SharedSettings& settings, unsigned flags) {
    if (flags & kLangFlag) {
        line.Value("--lang", [&settings](const std::string& v) {
            if (v != "en" && v != "ru") return "--lang must be en or ru, not " + Quoted(v);
            settings.lang = v;
            return std::string();
        });
    }
    if (flags & kDataDirFlag) line.Text("--data-dir", settings.dataDir, "a folder");
    if (flags & kContentFlag) line.Text("--content", settings.content, "a folder");
    if (flags & kSeedFlag) {
        line.Number<std::uint64_t>("--seed", settings.seed, 0, std::numeric_limits<std::uint64_t>::max());
    }
}

std::string SharedFlagsHelp(unsigned flags, std::string_view seedDefault) {
    std::string out;
    if (flags & kLangFlag) {
        out += "  --lang en|ru         language of the texts and numbers (default: the system's):\n"
               "                       ru writes 2,5 and en 2.5\n";
    }
    if (flags & kDataDirFlag) {
        out += "  --data-dir DIR       the folder of the save file ssave.bytes (default: $OUTPOST_DATA_DIR,\n"
               "                       else $XDG_DATA_HOME/outpost, else ~/.local/share/outpost)\n";
    }
    if (flags & kContentFlag) {
        out += "  --content DIR        the content folder (default: $OUTPOST_CONTENT_DIR, else\n"
               "                       " OUTPOST_CONTENT_BESIDE_PROGRAM " from the program's folder)\n";
    }
    if (flags & kSeedFlag) {
        out += "  --seed N             seed of the random generator, 0 to 18446744073709551615\n";
        if (!seedDefault.empty()) out += "                       " + std::string(seedDefault) + "\n";
    }
    return out;
}

void ApplySharedSettings(const SharedSettings& settings) {
    if (!settings.dataDir.empty()) engine::DataFolder::SetOverride(settings.dataDir);
    if (!settings.lang.empty()) {
        // Both were checked by the parser: "en" and "ru" are always accepted.
        engine::SystemLocale::SetLanguage(settings.lang);
        engine::SystemLocale::SetDecimalSeparator(settings.lang == "ru" ? "," : ".");
    }
}

std::filesystem::path ContentFolder(const SharedSettings& settings) {
    if (!settings.content.empty()) return settings.content;
    if (const char* env = std::getenv("OUTPOST_CONTENT_DIR"); env && *env) return env;
    return ContentBesideProgram();
}

std::optional<std::string> StartFromSave(const SharedSettings& settings) {
    if (settings.dataDir.empty()) return std::nullopt;
    const std::filesystem::path folder = engine::DataFolder::Path();
    const std::filesystem::path file = outpost::SaveLoad::SavePath(folder);
    // The menu's start: wait for the load, which clears the flag whatever it finds.
    outpost::AllScore::_loadGameWate = true;
    using Outcome = outpost::SaveLoad::LoadOutcome;
    switch (outpost::SaveLoad::LoadParametr(file)) {
        case Outcome::Loaded: return "loaded " + file.string();
        case Outcome::LoadedBackup: return "loaded the backup of " + file.string() + " (see the log)";
        case Outcome::NoSave: return "no save in " + folder.string() + ": a new game";
        case Outcome::Failed: break;
    }
    return "no sound save in " + folder.string() + ": a new game (see the log)";
}

}  // namespace outpost_app
