// outpost-sim: runs the game headless and prints the game state as JSON.
//
//   outpost-sim                 start the game in the menu scene, print the state
//   outpost-sim --frames 600    ... after running 600 frames at 60 fps
//   outpost-sim --seed 7        fix the random generator
//   outpost-sim --data-dir D    the data folder whose save the menu loads
//   outpost-sim --config-dir C  the config folder whose settings file is read
//   outpost-sim --play FILE     play the game from a play script
//   outpost-sim --bot gather --seconds 1800
//                               the gathering bot plays a new game, prints a summary
//   outpost-sim --scene scenes/test/yard.json --list
//                               load a scene file headless and list its objects
//
// Without --data-dir and --config-dir every mode runs on temporary empty
// folders, removed at the end: the player's save and settings are never
// read or written unless the command line names their folders.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/common/command_line.h"
#include "apps/common/game_line.h"
#include "apps/common/shared_settings.h"
#include "apps/common/temporary_folder.h"
#include "apps/common/version.h"
#include "apps/outpost-save/save_json.h"
#include "apps/outpost-sim/fight_bot.h"
#include "apps/outpost/recording.h"
#include "apps/outpost/replay.h"
#include "apps/play/gather_bot.h"
#include "apps/play/play_runner.h"
#include "engine/all/engine_components.h"
#include "engine/content/content_loader.h"
#include "engine/render/shape_mesh.h"
#include "engine/content/scene_listing.h"
#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_folder.h"
#include "engine/scene/name_aliases.h"
#include "engine/scene/runtime.h"
#include "game/state/GameState.h"

namespace {

using nlohmann::ordered_json;
using outpost::GameState;
using namespace outpost_app;

struct Options {
    SharedSettings shared;  // --lang, --data-dir, --content, --seed
    int frames = 1;
    std::string scene;  // a scene file to load instead of the menu
    std::string play;   // a play script to play from the menu scene on
    std::string bot;    // a bot to play a new game: "gather" or "fight"
    int botSeconds = 600;  // seconds the bot plays
    std::string scenes = "scenes/scenes.json";  // the scene list the game starts from
    bool listText = false;
    bool listJson = false;
    bool fields = false;
    bool help = false;
    bool version = false;
    bool aliases = false;
    std::string replay;  // a recording to play again
    bool check = false;  // compare its state digests
};

constexpr std::uint64_t kDefaultSeed = 1;

std::string HelpText() {
    return "usage: outpost-sim [options]\n"
           "Runs the game headless from the menu scene and prints the game state as JSON,\n"
           "or loads a scene file and lists its objects.\n"
           "\n"
           "  --frames N           frames to run at 60 frames per second before printing,\n"
           "                       0 to 2147483647 (default 1)\n" +
           SharedFlagsHelp(kAllSharedFlags, "(default 1)", true) +
           "  --scene FILE         a scene file, relative to the content folder\n"
           "  --play FILE          play the game from a play script, one command a line\n"
           "                       (press, stick, axis, wait, frames, focus, relaunch, teleport,\n"
           "                       walk-to, expect, print, dump; see the README); exit 0 when\n"
           "                       every line held, 1 at the first failed line, 2 for a script\n"
           "                       that does not read\n"
           "  --bot gather         the gathering bot plays a new game with the stick alone (gathers,\n"
           "                       delivers, levels up) and prints a JSON summary\n"
           "  --bot fight          the fight bot plays a new game: it walks to the nearest living\n"
           "                       enemy it can reach (the seed chooses among the equally near)\n"
           "                       and stands to fight, again and again, declines the extra life\n"
           "                       after a death, and prints a JSON summary with its kills,\n"
           "                       deaths and walks\n"
           "  --seconds N          game seconds the bot plays, 1 to 1000000 (default 600; for the\n"
           "                       fight bot seconds of the clock's real time, which runs on\n"
           "                       through pauses)\n"
           "  --scenes LIST        the scene list the game starts from (default scenes/scenes.json)\n"
           "  --list               list the scene's objects as text (the default with --scene)\n"
           "  --list-json          list them as JSON\n"
           "  --fields             include each component's designer values in the listing\n"
           "  --aliases            print the old names that content and play scripts may still use,\n"
           "                       with today's names, as JSON (one table per registry)\n"
           "  --replay FILE        play a recording of a window session (outpost --record) again\n"
           "                       headless, from the save and settings it embeds, and print the\n"
           "                       final state as the state print does\n"
           "  --check              with --replay: compare the state digests the recording carries,\n"
           "                       stop at the first frame that differs and name the fields (exit 1)\n"
           "  --help               this text\n"
           "  --version            the version and the save format it writes\n"
           "\n"
           "Every mode plays in a temporary data folder and a temporary config folder, both\n"
           "empty (a first start: scripts and bots answer the language choice) and removed at\n"
           "the end, unless --data-dir and --config-dir name folders: the player's own save and\n"
           "settings are never read or written unless named (OUTPOST_DATA_DIR and the XDG\n"
           "folders are not used). A play script's relaunch and file: queries use the same\n"
           "folders for the whole run.\n"
           "The game starts as the application does, in scene 0, the menu, which loads the save\n"
           "of the data folder in its first frame; \"save\" in the JSON says what it found.\n"
           "The state print saves nothing (a damaged save in a named folder is moved aside, as\n"
           "every load does). \"game\" is the state as the game's panels write it, in the\n"
           "number format of the language.\n"
           "A --scene listing has no game state and reads no save.\n";
}

// Fills `opt`; returns the exit code when the program is done already (--help,
// a wrong command line), nothing when it goes on to run.
std::optional<int> ParseArgs(int argc, char** argv, Options& opt) {
    CommandLine line;
    AddSharedFlags(line, opt.shared, kAllSharedFlags);
    line.Number("--frames", opt.frames, 0, std::numeric_limits<int>::max());
    line.Text("--scene", opt.scene, "a scene file");
    line.Text("--play", opt.play, "a play script");
    line.Text("--bot", opt.bot, "a bot");
    line.Number("--seconds", opt.botSeconds, 1, 1000000);
    line.Text("--scenes", opt.scenes, "a scene list");
    line.Switch("--list", opt.listText);
    line.Switch("--list-json", opt.listJson);
    line.Switch("--fields", opt.fields);
    line.Switch("--aliases", opt.aliases);
    line.Text("--replay", opt.replay, "a recording");
    line.Switch("--check", opt.check);
    line.Switch("--help", opt.help);
    line.Switch("--version", opt.version);
    line.Switch("-h", opt.help);
    if (const std::string error = line.Parse({argv + 1, argv + argc}); !error.empty()) {
        return UsageError("outpost-sim", error);
    }
    if (!opt.bot.empty() && opt.bot != "gather" && opt.bot != "fight") {
        return UsageError("outpost-sim", "--bot: unknown bot " + Quoted(opt.bot) + " (the bots are gather and fight)");
    }
    if (opt.check && opt.replay.empty()) return UsageError("outpost-sim", "--check compares a replay: it needs --replay FILE");
    if (opt.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::fputs(VersionText("outpost-sim").c_str(), stdout);
        return 0;
    }
    return std::nullopt;
}

// The saved records of the state, as the save tool shows them (their
// descriptions give the members), and a few counts.
ordered_json StateJson() {
    ordered_json j;
    j["kazna"] = outpost::save_json::RecordToJson(*GameState::treasury);
    j["bacPac"] = outpost::save_json::RecordToJson(*GameState::backpack);
    j["characteristic"] = outpost::save_json::RecordToJson(*GameState::characteristics);
    j["equipped"] = GameState::equipped->Count();
    j["inventory"] = GameState::inventory->size();
    j["saveExists"] = GameState::saveExists;
    j["sceneToLoad"] = GameState::sceneToLoad;
    j["character"] = static_cast<int>(GameState::character);
    return j;
}

// The alias tables: {"componentTypes": [{"old": ..., "new": ...}], "fields":
// [{"scope": "*", "old": ..., "new": ...}], ...}; a scope only where the
// registry has scopes.
ordered_json AliasesJson() {
    ordered_json out;
    for (const engine::NameRegistry registry :
         {engine::NameRegistry::ComponentType, engine::NameRegistry::Field, engine::NameRegistry::Operation,
          engine::NameRegistry::EnumValue, engine::NameRegistry::StateField}) {
        out[engine::RegistryName(registry)] = ordered_json::array();
    }
    for (const engine::NameAliases::Row& row : engine::NameAliases::Global().Rows()) {
        ordered_json entry;
        if (row.registry != engine::NameRegistry::ComponentType) entry["scope"] = row.scope;
        entry["old"] = row.oldName;
        entry["new"] = row.newName;
        out[engine::RegistryName(row.registry)].push_back(std::move(entry));
    }
    return out;
}

// Loads a scene file with every engine service, runs it and lists its objects.
int RunSceneFile(const Options& opt) {
    engine::RegisterEngineComponents();
    engine::Runtime rt(opt.shared.seed.value_or(kDefaultSeed));
    engine::ContentLoader loader(ContentFolder(opt.shared));
    if (auto error = loader.LoadResourceFolders()) {
        std::fprintf(stderr, "outpost-sim: %s\n", error->Message().c_str());
        return 1;
    }
    engine::Resources::SetSource(&loader.Resources());
    // Loading a scene file on its own is the content check: an editing
    // session, where content may prepare shared assets.
    rt.Service<engine::EditingSession>().active = true;
    if (auto error = engine::LoadSceneFileNow(rt, loader, opt.scene)) {
        std::fprintf(stderr, "outpost-sim: %s\n", error->Message().c_str());
        return 1;
    }
    rt.RunFrames(opt.frames, 1.0f / 60.0f);
    engine::ListingOptions listing;
    listing.format = opt.listJson ? engine::ListingFormat::Json : engine::ListingFormat::Text;
    listing.fields = opt.fields;
    std::cout << engine::ListObjects(rt, listing);
    engine::Resources::SetSource(nullptr);
    return 0;
}

// The game started from scene 0 of --scenes with the program's settings.
outpost_play::SessionSettings SessionFor(const Options& opt) {
    outpost_play::SessionSettings settings;
    settings.content = ContentFolder(opt.shared);
    settings.seed = opt.shared.seed.value_or(kDefaultSeed);
    settings.sceneList = opt.scenes;
    settings.apply = [&opt] { ApplySharedSettings(opt.shared); };
    return settings;
}

// Plays a script from scene 0 of the scene list: 2 for a script that does
// not read (reported before anything runs), 1 for a failed line.
int RunPlay(const Options& opt) {
    // A regular file only: a directory opens as a stream that reads nothing,
    // which would play an empty script.
    std::vector<std::uint8_t> bytes;
    std::string error;
    switch (engine::ReadWholeFile(opt.play, bytes, &error)) {
        case engine::ReadStatus::Read: break;
        case engine::ReadStatus::Missing: error = opt.play + ": no such file"; [[fallthrough]];
        case engine::ReadStatus::Failed:
            std::fprintf(stderr, "outpost-sim: cannot read the play script: %s\n", engine::Excerpt(error).c_str());
            return kUsageExitCode;
    }
    const std::string text(bytes.begin(), bytes.end());
    bytes = {};
    auto script = outpost_play::ParseScript(text, opt.play, &error);
    if (!script) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kUsageExitCode;
    }
    outpost_play::PlaySession session(SessionFor(opt));
    if (!session.Start(&error)) {
        std::fprintf(stderr, "outpost-sim: cannot start the game: %s\n", error.c_str());
        return 1;
    }
    outpost_play::PlayRunner runner(*script, session, std::cout);
    return runner.Run();
}

// A bot on a new game: 1 when the game could not be played.
int RunBot(const Options& opt) {
    if (opt.bot == "fight") {
        outpost_play::PlaySession session(SessionFor(opt));
        return outpost_sim::RunFightBot(session, opt.botSeconds, std::cout);
    }
    outpost_play::PlaySession session(SessionFor(opt));
    std::string error;
    if (!session.Start(&error)) {
        std::fprintf(stderr, "outpost-sim: cannot start the game: %s\n", error.c_str());
        return 1;
    }
    outpost_play::GatherBotSummary summary;
    if (!outpost_play::RunGatherBot(session, opt.botSeconds, summary, &error)) {
        std::fprintf(stderr, "outpost-sim: %s\n", error.c_str());
        return 1;
    }
    outpost_play::PrintGatherBotSummary(summary, std::cout);
    return 0;
}

// Plays a recording again: 2 for a file that cannot be replayed, 1 for a
// difference found by --check.
int RunReplay(const Options& opt) {
    std::string error;
    const std::optional<Recording> recording = ReadRecording(opt.replay, &error);
    if (!recording) {
        std::fprintf(stderr, "outpost-sim: cannot replay: %s\n", error.c_str());
        return kUsageExitCode;
    }
    if (!recording->header.scene.empty()) {
        std::fprintf(stderr, "outpost-sim: cannot replay %s: it records the scene preview %s, not the game\n",
                     opt.replay.c_str(), recording->header.scene.c_str());
        return kUsageExitCode;
    }
    if (!recording->complete) {
        std::fprintf(stderr, "outpost-sim: %s ends without its end record (the session was cut off): replaying its %zu frames\n",
                     opt.replay.c_str(), recording->frames.size());
    }
    HeadlessReplay replay(*recording, ContentFolder(opt.shared), opt.shared.dataDir, opt.shared.configDir);
    if (!replay.Start(&error)) {
        std::fprintf(stderr, "outpost-sim: cannot start the replay: %s\n", error.c_str());
        return 1;
    }
    const ReplayReport report = replay.Run(opt.check);
    if (report.exitCode != 0) {
        std::fprintf(stderr, "outpost-sim: %s: %s\n", opt.replay.c_str(), report.difference.c_str());
        return report.exitCode;
    }
    engine::Runtime& rt = replay.Runtime();
    ordered_json out;
    out["scene"] = rt.ActiveSceneIndex();
    out["frames"] = report.frames;
    out["recordedSeconds"] = report.recordedSeconds;
    if (opt.check) out["digestsEqual"] = report.digests;
    out["state"] = StateJson();
    out["game"] = GameLine();
    std::cout << out.dump(2) << "\n";
    return 0;
}

// A temporary folder for `folder` unless the command line named one; false
// (said on stderr) when it cannot be made.
bool TemporaryUnlessNamed(std::string& folder, std::optional<TemporaryFolder>& temporary, const char* tag,
                          const char* what) {
    if (!folder.empty()) return true;
    temporary.emplace(tag);
    if (temporary->Path().empty()) {
        std::fprintf(stderr, "outpost-sim: cannot make a temporary %s: %s\n", what, temporary->Error().c_str());
        return false;
    }
    folder = temporary->Path().string();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    outpost_app::IgnoreFileSizeSignal();
    Options opt;
    if (const std::optional<int> done = ParseArgs(argc, argv, opt)) return *done;
    // The run's own folders, alive until main returns: a play script's
    // relaunches and file: queries find the same ones.
    std::optional<TemporaryFolder> temporaryData, temporaryConfig;
    if (!TemporaryUnlessNamed(opt.shared.dataDir, temporaryData, "outpost-sim-data", "data folder") ||
        !TemporaryUnlessNamed(opt.shared.configDir, temporaryConfig, "outpost-sim-config", "config folder")) {
        return 1;
    }
    ApplySharedSettings(opt.shared);

    if (opt.aliases) {
        std::cout << AliasesJson().dump(2) << "\n";
        return 0;
    }
    if (opt.scene.empty() || !opt.play.empty() || !opt.bot.empty()) LockDataFolder("outpost-sim");
    if (!opt.replay.empty()) {
        // The replay writes the recording's save and settings: never into named folders.
        if (!temporaryData || !temporaryConfig) {
            return UsageError("outpost-sim", "--replay plays in folders of its own: it cannot be combined with --data-dir or --config-dir");
        }
        return RunReplay(opt);
    }
    if (!opt.play.empty()) return RunPlay(opt);
    if (!opt.bot.empty()) return RunBot(opt);
    if (!opt.scene.empty()) return RunSceneFile(opt);

    // The game as the application starts it: scene 0, the menu, which reads
    // the save of the data folder in its first frame.
    outpost_play::PlaySession session(SessionFor(opt));
    std::string error;
    if (!session.Start(&error)) {
        std::fprintf(stderr, "outpost-sim: cannot start the game: %s\n", error.c_str());
        return 1;
    }
    engine::Runtime& rt = session.Runtime();
    rt.RunFrames(opt.frames, 1.0f / 60.0f);

    ordered_json out;
    out["scene"] = rt.ActiveSceneIndex();
    out["frames"] = opt.frames;
    if (opt.frames == 0) {
        out["save"] = "not read: no frame ran";
    } else if (temporaryData) {
        out["save"] = "no save in a temporary data folder: a new game (--data-dir names the folder of a save)";
    } else {
        out["save"] = LoadReport(MenuLoadOutcome(rt), engine::DataFolder::Path());
    }
    out["state"] = StateJson();
    out["game"] = GameLine();
    std::cout << out.dump(2) << "\n";
    return 0;
}
