// outpost-save: reads, checks and writes the game's save files.
//
//   outpost-save [--data-dir DIR] [--library NAME] COMMAND ...
//     dump [FILE]        the save as JSON (see save_json.h)
//     check [FILE]       whether the file loads with values the game can use, and why not (exit 0 / 1)
//     write JSON OUT     a save built from JSON ("-" reads standard input)
//     resave IN OUT      loads IN into the game state as the game does, saves OUT as the game would
//     records [FILE]     the raw records with their byte offsets
// FILE defaults to the save in the data folder. write and resave refuse an
// OUT in a data folder a running game holds (dump, check and records only
// read, and run beside a game). Exit status: 0 done, 1 the
// file or the input is bad or cannot be written, 2 wrong usage.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "apps/common/command_line.h"
#include "apps/common/shared_settings.h"
#include "apps/common/version.h"
#include "apps/outpost-save/record_list.h"
#include "apps/outpost-save/save_json.h"
#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/nrbf/wire.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_folder.h"
#include "game/state/GameState.h"
#include "game/state/SavedGame.h"
#include "game/state/SaveGraph.h"
#include "game/state/SaveLoad.h"
#include "game/state/SaveValues.h"

namespace {

using outpost::SavedGame;
using outpost::SaveGraph;
namespace fs = std::filesystem;

std::string UsageText() {
    return "usage: outpost-save [--data-dir DIR] [--library NAME] COMMAND\n"
           "  dump [FILE]       print the save as JSON\n"
           "  check [FILE]      tell whether the save loads with values the game can use (exit 0) or why not (exit 1)\n"
           "  write JSON OUT    build a save from JSON (\"-\" for standard input)\n"
           "  resave IN OUT     load IN as the game does and save OUT as the game would\n"
           "  records [FILE]    list the raw records with their offsets\n"
           "FILE defaults to ssave.bytes in the data folder. write and resave write nothing\n"
           "into a data folder a running game holds.\n" +
           outpost_app::SharedFlagsHelp(outpost_app::kDataDirFlag) +
           "  --library NAME       the library name written into saved records\n"
           "  --help               show this text\n"
           "  --version            show the version and the save format it writes\n";
}

int Usage(const std::string& problem) {
    std::cerr << "outpost-save: " << problem << "\n" << UsageText();
    return outpost_app::kUsageExitCode;
}

int Failure(const std::string& problem) {
    std::cerr << "outpost-save: " << problem << "\n";
    return 1;
}

bool ReadBytes(const fs::path& file, std::vector<std::uint8_t>& bytes, std::string& problem) {
    std::string error;
    switch (engine::ReadWholeFile(file, bytes, &error)) {
        case engine::ReadStatus::Read: return true;
        case engine::ReadStatus::Missing: problem = file.string() + ": no such file"; return false;
        case engine::ReadStatus::Failed: problem = error; return false;
    }
    return false;
}

bool LoadFile(const fs::path& file, SavedGame& data, std::string& problem) {
    std::vector<std::uint8_t> bytes;
    if (!ReadBytes(file, bytes, problem)) return false;
    std::string error;
    // Messages quoting the file's names come escaped from the decoder and
    // the save reader; the path is escaped here.
    const std::string name = engine::Printable(file.string());
    if (bytes.empty()) {
        problem = name + ": the file is empty";
        return false;
    }
    if (!SaveGraph::Decode(bytes, data, &error)) {
        problem = name + ": " + error;
        return false;
    }
    if (const char* missing = data.MissingReference()) {
        problem = name + ": " + missing + " is null";
        return false;
    }
    return true;
}

// OUT is written only as a regular file of its own: anything else already
// standing there (a link, a FIFO, a device, a folder) is refused, not replaced.
bool RefuseOut(const fs::path& out, std::string& problem) {
    struct stat info {};
    if (::lstat(out.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return false;
    problem = engine::Printable(out.string()) + " is " + engine::SpecialKind(info.st_mode) +
              ", not a regular file; it is left as it was";
    return true;
}

fs::path DefaultFile() {
    const fs::path folder = engine::DataFolder::Path();
    return folder.empty() ? fs::path() : outpost::SaveLoad::SavePath(folder);
}

int Dump(const fs::path& file) {
    SavedGame data;
    std::string problem;
    if (!LoadFile(file, data, problem)) return Failure(problem);
    std::cout << outpost::save_json::ToJson(data).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
}

int Check(const fs::path& file) {
    SavedGame data;
    std::string problem;
    if (!LoadFile(file, data, problem)) {
        std::cout << "does not load: " << problem << "\n";
        return 1;
    }
    // Loads, but with values the game holds at its bounds or refuses to
    // upgrade (SaveValues): reported one a line, exit 1.
    const std::vector<std::string> unusable = outpost::SaveValues::Unusable(data, false);
    if (!unusable.empty()) {
        for (const std::string& value : unusable) {
            std::cout << engine::Printable(file.string()) << ": a value the game cannot use: " << value << "\n";
        }
        return 1;
    }
    std::cout << engine::Printable(file.string()) << ": loads (" << data.inventory->size() << " items in the inventory, "
              << data.equipped->Count() << " equipped, buildings in " << data.productionSites->Count()
              << " scenes, " << data.dungeonCooldowns->Count() << " dungeon cooldowns)\n";
    return 0;
}

// Whether `out` may be written: not into a data folder a running game holds
// (the lock is kept by `lock` while the file is written, so that no game
// starts on the folder meanwhile).
bool MayWriteInto(const fs::path& out, engine::FolderLock& lock, std::string& problem) {
    fs::path folder = out.parent_path();
    if (folder.empty()) folder = ".";
    std::string error;
    if (lock.Take(folder, &error) != engine::FolderLock::State::InUse) return true;
    problem = engine::Printable(out.string()) + ": not written: " + engine::Printable(error);
    return false;
}

int Write(const std::string& jsonFile, const fs::path& out) {
    std::string text;
    if (std::string problem; RefuseOut(out, problem)) return Failure(problem);
    if (jsonFile == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::vector<std::uint8_t> bytes;
        std::string problem;
        if (!ReadBytes(jsonFile, bytes, problem)) return Failure(problem);
        text.assign(bytes.begin(), bytes.end());
    }
    outpost::save_json::Json json = outpost::save_json::Json::parse(text, nullptr, false);
    if (json.is_discarded()) return Failure(jsonFile + ": not valid JSON");
    SavedGame data;
    std::string error;
    if (!outpost::save_json::FromJson(json, data, &error)) return Failure(jsonFile + ": " + error);
    if (const char* missing = data.MissingReference()) {
        return Failure(jsonFile + ": " + missing + " is null; a save needs all of its records");
    }
    std::vector<std::uint8_t> bytes;
    if (!SaveGraph::Encode(data, bytes, &error)) return Failure(error);
    engine::FolderLock lock;
    if (!MayWriteInto(out, lock, error)) return Failure(error);
    if (!engine::WriteFileAtomically(out, bytes, {}, &error)) return Failure(error);
    return 0;
}

int Resave(const fs::path& in, const fs::path& out) {
    if (std::string problem; RefuseOut(out, problem)) return Failure(problem);
    // The game's start: a new game, then the menu's load.
    outpost::GameState::NewGame();
    outpost::GameState::loadPending = true;
    using Outcome = outpost::SaveLoad::LoadOutcome;
    const Outcome outcome = outpost::SaveLoad::LoadParameters(in);
    // A missing save is a new game even beside a backup: the game loads a
    // backup only in place of a damaged save.
    if (outcome == Outcome::NoSave) return Failure(engine::Printable(in.string()) + ": no such file");
    if (outcome == Outcome::Failed) return Failure(engine::Printable(in.string()) + ": does not load (see above)");
    engine::FolderLock lock;
    std::string problem;
    if (!MayWriteInto(out, lock, problem)) return Failure(problem);
    return outpost::SaveLoad::SaveParameters(out) ? 0 : 1;
}

int Records(const fs::path& file) {
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (!ReadBytes(file, bytes, problem)) return Failure(problem);
    std::string error;
    const bool ok = outpost::save_tool::ListRecords(bytes, std::cout, &error);
    std::cout.flush();
    if (!ok) return Failure(engine::Printable(file.string()) + ": " + error);
    return 0;
}

}  // namespace

int Run(int argc, char** argv) {
    outpost_app::SharedSettings shared;
    std::string library;
    bool help = false;
    bool version = false;
    std::vector<std::string> positional;
    outpost_app::CommandLine line;
    outpost_app::AddSharedFlags(line, shared, outpost_app::kDataDirFlag);
    line.Text("--library", library, "a library name");
    line.Switch("--help", help);
    line.Switch("-h", help);
    line.Switch("--version", version);
    line.Arguments(positional);
    if (const std::string error = line.Parse({argv + 1, argv + argc}); !error.empty()) return Usage(error);
    if (help) {
        std::cout << UsageText();
        return 0;
    }
    if (version) {
        std::cout << outpost_app::VersionText("outpost-save");
        return 0;
    }
    outpost_app::ApplySharedSettings(shared);
    if (!library.empty()) {
        // Refused before anything is written: a save naming it would not load
        // (the decoder's rule), and control characters make no library name.
        const bool control = std::any_of(library.begin(), library.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        });
        if (control || !engine::nrbf::wire::ValidLibraryName(library)) {
            return Usage("--library " + engine::Excerpt(library) + " is not a library name a save can hold" +
                         (control ? " (it has control characters)" : ""));
        }
        SaveGraph::SetLibraryName(library);
    }
    if (positional.empty()) return Usage("no command given");
    const std::string command = positional[0];
    const std::size_t n = positional.size() - 1;

    auto fileArg = [&](fs::path& file) {
        file = n >= 1 ? fs::path(positional[1]) : DefaultFile();
        return !file.empty();
    };
    fs::path file;
    if (command == "dump" || command == "check" || command == "records") {
        if (n > 1) return Usage(command + " takes at most one FILE");
        if (!fileArg(file)) return Failure("no FILE given and no data folder (set --data-dir, OUTPOST_DATA_DIR or HOME)");
        if (command == "dump") return Dump(file);
        if (command == "check") return Check(file);
        return Records(file);
    }
    if (command == "write") {
        if (n != 2) return Usage("write takes JSON and OUT");
        return Write(positional[1], positional[2]);
    }
    if (command == "resave") {
        if (n != 2) return Usage("resave takes IN and OUT");
        return Resave(positional[1], positional[2]);
    }
    return Usage("unknown command " + command);
}

// What was printed counts: a standard output that cannot take it (a full
// disk, a closed pipe) fails the command, with a line.
int main(int argc, char** argv) {
    outpost_app::IgnoreFileSizeSignal();
    const int status = Run(argc, argv);
    // The error is the one the failing write left in errno: nothing since
    // sets it on success.
    std::cout.flush();
    const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || !std::cout.good();
    int err = failed ? (errno != 0 ? errno : EIO) : 0;
    if (std::fclose(stdout) != 0 && err == 0) err = errno;
    if (err == 0) return status;
    std::cerr << "outpost-save: cannot write the standard output: " << std::strerror(err) << "\n";
    return status == 0 ? 1 : status;
}
