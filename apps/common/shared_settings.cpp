/*
 * Registers the shared flags on a CommandLine, then turns the filled SharedSettings into
 * process-wide state: folder overrides, language, decimal separator and advert outcome. The order
 * is AddSharedFlags, Parse, ApplySharedSettings, and only then the functions that ask
 * engine::DataFolder for its path, such as StartFromSave. The content folder is worked out afresh
 * by ContentFolder at each call. The remaining functions word the result of loading a save and
 * take the data folder's lock.
 */
#include "apps/common/shared_settings.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/content/message_catalogue.h"
#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/platform/advert_service.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/runtime.h"
#include "game/shell/GameSettings.h"
#include "game/shell/Language.h"
#include "game/state/GameState.h"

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
    // The error_code overload reports a missing /proc through error instead of throwing, so the
    // fallback below can run.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) return "content";
    // With the default macro, /opt/bin/outpost gives /opt/bin/../share/outpost, which becomes
    // /opt/share/outpost. The ".." is removed as text, without looking at the disk.
    return (program.parent_path() / OUTPOST_CONTENT_BESIDE_PROGRAM).lexically_normal();
}

}  // namespace

// The setters and the check hold settings by reference, so it must stay at the same address until
// Parse has returned.
void AddSharedFlags(CommandLine& line, SharedSettings& settings, unsigned flags) {
    if (flags & kLangFlag) {
        line.Value("--lang", [&settings](const std::string& v) {
            const std::optional<std::string> code = engine::SystemLocale::LanguageAndCountryOf(v);
            // An empty value is refused here because an empty lang means elsewhere that the flag
            // was not given.
            if (!code || v.empty()) {
                return "--lang must be a language code such as en, ru or de, not " + Quoted(v);
            }
            settings.lang = *code;
            return std::string();
        });
        // Once --content is known: the language needs its catalogue.
        line.Check([&settings]() -> std::string {
            if (settings.lang.empty()) return {};
            const std::filesystem::path folder = ContentFolder(settings) / "locale";
            const std::vector<std::string> installed = engine::MessageCatalogue::LanguagesIn(folder);
            // Without a '_' find returns npos and substr keeps the whole code; "pt_BR" is cut to
            // "pt", so a pt catalogue serves it.
            const std::string language = settings.lang.substr(0, settings.lang.find('_'));
            for (const std::string& code : installed) {
                if (code == settings.lang || code == language) return {};
            }
            if (settings.lang == "en") return {};  // English shows without its catalogue too
            std::string offered;
            for (const std::string& code : installed) offered += (offered.empty() ? "" : ", ") + code;
            return "--lang " + settings.lang + ": no texts in that language in " + folder.string() +
                   (offered.empty() ? std::string(" (none there)") : " (there are " + offered + ")");
        });
    }
    if (flags & kDataDirFlag) line.Text("--data-dir", settings.dataDir, "a folder");
    if (flags & kContentFlag) line.Text("--content", settings.content, "a folder");
    if (flags & kConfigDirFlag) {
        line.Text("--config-dir", settings.configDir, "a folder");
        // Set when the flag is registered, not when it is given: a program that offers
        // --config-dir reads its settings file either way.
        settings.readsSettingsFile = true;
    }
    if (flags & kSeedFlag) {
        // The unsigned type makes from_chars refuse a '-', and the limits span the whole type, so
        // what is refused is text that is no number or does not fit.
        line.Number<std::uint64_t>("--seed", settings.seed, 0, std::numeric_limits<std::uint64_t>::max());
    }
    if (flags & kAdsFlag) {
        line.Value("--ads", [&settings](const std::string& v) {
            // The text is kept, not the parsed outcome; ApplySharedSettings parses it again.
            if (!engine::ParseAdOutcome(v)) return "--ads must be watch, close, fail or none, not " + Quoted(v);
            settings.ads = v;
            return std::string();
        });
    }
}

// The lines come in the fixed order below. Pass the same flags as to AddSharedFlags, or the help
// and the parser disagree.
std::string SharedFlagsHelp(unsigned flags, std::string_view seedDefault, bool temporaryFolders) {
    std::string out;
    if (flags & kLangFlag) {
        out += "  --lang CODE          language of the texts and numbers: en, ru or another language\n"
               "                       with a catalogue in the content's locale/ (default: the settings\n"
               "                       file's, else $LANGUAGE, $LC_ALL, $LC_MESSAGES, $LANG); ru writes\n"
               "                       2,5 and en 2.5\n";
    }
    if ((flags & kDataDirFlag) && temporaryFolders) {
        out += "  --data-dir DIR       the folder of the save file ssave.bytes (default: a temporary\n"
               "                       empty folder, removed at the end)\n";
    } else if (flags & kDataDirFlag) {
        out += "  --data-dir DIR       the folder of the save file ssave.bytes (default: $OUTPOST_DATA_DIR,\n"
               "                       else $XDG_DATA_HOME/outpost, else ~/.local/share/outpost)\n";
    }
    if ((flags & kConfigDirFlag) && temporaryFolders) {
        out += "  --config-dir DIR     the folder of the settings file settings.json (default: a\n"
               "                       temporary empty folder, removed at the end: a first start)\n";
    } else if (flags & kConfigDirFlag) {
        out += "  --config-dir DIR     the folder of the settings file settings.json (default:\n"
               "                       $XDG_CONFIG_HOME/outpost, else ~/.config/outpost)\n";
    }
    if (flags & kContentFlag) {
        out += "  --content DIR        the content folder (default: $OUTPOST_CONTENT_DIR, else\n"
               "                       " OUTPOST_CONTENT_BESIDE_PROGRAM " from the program's folder)\n";
    }
    if (flags & kSeedFlag) {
        out += "  --seed N             seed of the random generator, 0 to 18446744073709551615\n";
        if (!seedDefault.empty()) out += "                       " + std::string(seedDefault) + "\n";
    }
    if (flags & kAdsFlag) {
        out += "  --ads watch|close|fail|none\n"
               "                       how adverts end (default watch): played to the end, closed before\n"
               "                       the reward, failed to show, or none loads; a settings file will\n"
               "                       also hold this once the game has one\n";
    }
    return out;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

void ApplySharedSettings(const SharedSettings& settings) {
    // The folder overrides are set first, since the settings file read below lies in the config
    // folder.
    if (!settings.dataDir.empty()) engine::DataFolder::SetOverride(settings.dataDir);
    if (!settings.configDir.empty()) engine::ConfigFolder::SetOverride(settings.configDir);
    // The file is read even when --lang wins, so that a change the player
    // makes in this run keeps the file's other settings.
    if (settings.readsSettingsFile) outpost::GameSettings::Load();
    // The language: --lang, else the settings file's, each only when it has
    // a catalogue (else the next in line, and then the system's).
    outpost::Language::SetCatalogueFolder(ContentFolder(settings) / "locale");
    // Returns the code itself, its language part, or an empty string. The exact code wins: "pt_BR"
    // falls back to "pt" just when pt_BR has no catalogue.
    const auto installed = [](const std::string& code) {
        if (outpost::Language::IsInstalled(code)) return code;
        const std::string language = code.substr(0, code.find('_'));
        return outpost::Language::IsInstalled(language) ? language : std::string();
    };
    const auto passOver = [](const std::string& code, const char* from) {
        std::string offered;
        for (const std::string& c : outpost::Language::Installed()) offered += (offered.empty() ? "" : ", ") + c;
        const std::string line = std::string(from) + " " + code + ": no texts in that language in " +
                                 outpost::Language::CatalogueFolder().string() + " (there are " + offered +
                                 "): the next choice holds";
        // A program applies its settings again at each relaunch: said once.
        static std::string said;
        if (line != said) engine::Log::Warning("texts", line);
        said = line;
    };
    std::string lang;
    if (!settings.lang.empty()) {
        lang = installed(settings.lang);
        if (lang.empty()) passOver(settings.lang, "--lang");
    }
    // Reached with an empty lang both when --lang was not given and when it had no catalogue. The
    // file's language counts only in a program that registered --config-dir, as this function
    // loads no settings file otherwise.
    if (lang.empty() && settings.readsSettingsFile && !outpost::GameSettings::Current().language.empty()) {
        const std::string& stored = outpost::GameSettings::Current().language;
        lang = installed(stored);
        if (lang.empty()) passOver(stored, "the settings file's language");
    }
    // With no usable choice neither setter is called, and SystemLocale keeps what it had. Language
    // and separator are set as a pair so that texts and numbers agree.
    if (!lang.empty()) {
        engine::SystemLocale::SetLanguage(lang);
        engine::SystemLocale::SetDecimalSeparator(engine::SystemLocale::DecimalSeparatorOf(lang));
    }
    // A text that ParseAdOutcome does not accept leaves the service's outcome alone.
    if (auto outcome = engine::ParseAdOutcome(settings.ads)) engine::AdvertService::SetOutcome(*outcome);
}

std::filesystem::path ContentFolder(const SharedSettings& settings) {
    if (!settings.content.empty()) return settings.content;
    // A variable that is set but empty counts as not set, so the search goes on to the program's
    // own place.
    if (const char* env = std::getenv("OUTPOST_CONTENT_DIR"); env && *env) return env;
    return ContentBesideProgram();
}

// Needs ApplySharedSettings first: the test looks at settings.dataDir, but the folder comes from
// DataFolder::Path, which learns of the flag through the override.
std::optional<std::string> StartFromSave(const SharedSettings& settings) {
    if (settings.dataDir.empty()) return std::nullopt;
    const std::filesystem::path folder = engine::DataFolder::Path();
    // The menu's start: wait for the load, which clears the flag whatever it finds.
    outpost::GameState::loadPending = true;
    return LoadReport(outpost::SaveLoad::LoadParameters(outpost::SaveLoad::SavePath(folder)), folder);
}

std::string LoadReport(outpost::SaveLoad::LoadOutcome outcome, const std::filesystem::path& folder) {
    const std::string file = outpost::SaveLoad::SavePath(folder).string();
    using Outcome = outpost::SaveLoad::LoadOutcome;
    // With no default label, compilers can warn when a new LoadOutcome is left out; Failed breaks
    // out to the line after the switch.
    switch (outcome) {
        case Outcome::Loaded: return "loaded " + file;
        case Outcome::LoadedBackup: return "loaded the backup of " + file + " (see the log)";
        case Outcome::NoSave: return "no save in " + folder.string() + ": a new game";
        case Outcome::Failed: break;
    }
    return "no sound save in " + folder.string() + ": a new game (see the log)";
}

outpost::SaveLoad::LoadOutcome MenuLoadOutcome(const engine::Runtime& runtime) {
    const auto* save = runtime.FindObjectOfType<outpost::SaveLoad>();
    // A missing save component and one that has not loaded yet both count as NoSave; LastLoad is
    // tested before it is dereferenced.
    return save && save->LastLoad() ? *save->LastLoad() : outpost::SaveLoad::LoadOutcome::NoSave;
}

void LockDataFolder(const char* program) {
    std::string message;
    // Just InUse is reported; any other state returns without a message, so a quiet return does
    // not prove that the lock is held.
    if (engine::DataFolderLock::Take(&message) != engine::FolderLock::State::InUse) return;
    // The terminal gets the escaped text, so that control characters in a folder's name cannot act
    // on it.
    std::fprintf(stderr, "%s: %s\n", program, engine::Printable(message).c_str());
    engine::Log::Info("app", message);
}

}  // namespace outpost_app
