// outpost-sim: runs the game headless and prints the game state as JSON.
//
//   outpost-sim                 start the menu scene, print the new-game state
//   outpost-sim --frames 600    ... after running 600 frames at 60 fps
//   outpost-sim --seed 7        fix the random generator
//   outpost-sim --scene scenes/test/yard.json --list
//                               load a scene file headless and list its objects
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "apps/outpost-save/save_json.h"
#include "engine/content/content_loader.h"
#include "engine/content/engine_components.h"
#include "engine/content/scene_listing.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/runtime.h"
#include "game/state/AllScore.h"

namespace {

using nlohmann::ordered_json;
using outpost::AllScore;

#ifndef OUTPOST_DEFAULT_CONTENT_DIR
#define OUTPOST_DEFAULT_CONTENT_DIR "content"
#endif

struct Options {
    int frames = 1;
    std::uint64_t seed = 1;
    std::string content = OUTPOST_DEFAULT_CONTENT_DIR;
    std::string scene;  // a scene file to load instead of the menu
    enum class List { None, Text, Json } list = List::None;
    bool fields = false;
};

void PrintHelp() {
    std::puts(
        "usage: outpost-sim [--frames N] [--seed N] [--lang en|ru] [--data-dir DIR] [--content DIR] [--scene FILE [--list|--list-json] [--fields]]\n"
        "Runs the game headless from the menu scene and prints the game state as JSON,\n"
        "or loads a scene file and lists its objects.\n"
        "  --frames N    frames to run at 60 frames per second before printing (default 1)\n"
        "  --seed N      seed of the random generator (default 1)\n"
        "  --content DIR the content folder (default: the one the program was built with)\n"
        "  --scene FILE  a scene file, relative to the content folder\n"
        "  --list        list the scene's objects as text (the default with --scene)\n"
        "  --list-json   list them as JSON\n"
        "  --fields      include each component's designer values in the listing\n"
        "  --lang en|ru  the language instead of the system's\n"
        "  --data-dir D  the folder of the save file instead of the per-user data folder\n"
        "  --help        this text");
}

bool ParseInt(std::string_view text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const std::string s(text);
    out = std::strtoll(s.c_str(), &end, 10);
    return end && *end == '\0';
}

// Returns 0 to run, or the exit code.
int ParseArgs(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](long long& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "outpost-sim: %s needs a value\n", argv[i]);
                return false;
            }
            if (!ParseInt(argv[i + 1], out) || out < 0) {
                std::fprintf(stderr, "outpost-sim: %s needs a whole number, not '%s'\n", argv[i], argv[i + 1]);
                return false;
            }
            ++i;
            return true;
        };
        long long v = 0;
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return -1;
        } else if (arg == "--frames") {
            if (!value(v)) return 2;
            opt.frames = static_cast<int>(v);
        } else if (arg == "--seed") {
            if (!value(v)) return 2;
            opt.seed = static_cast<std::uint64_t>(v);
        } else if (arg == "--content" || arg == "--scene") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "outpost-sim: %s needs a value\n", argv[i]);
                return 2;
            }
            (arg == "--content" ? opt.content : opt.scene) = argv[++i];
        } else if (arg == "--lang" || arg == "--data-dir") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "outpost-sim: %s needs a value\n", argv[i]);
                return 2;
            }
            const std::string v2 = argv[++i];
            if (arg == "--data-dir") {
                engine::DataFolder::SetOverride(v2);
            } else if (v2 != "en" && v2 != "ru") {
                std::fprintf(stderr, "outpost-sim: --lang takes en or ru, not '%s'\n", v2.c_str());
                return 2;
            } else {
                engine::SystemLocale::SetLanguage(v2);
                engine::SystemLocale::SetDecimalSeparator(v2 == "ru" ? "," : ".");
            }
        } else if (arg == "--list") {
            opt.list = Options::List::Text;
        } else if (arg == "--list-json") {
            opt.list = Options::List::Json;
        } else if (arg == "--fields") {
            opt.fields = true;
        } else {
            std::fprintf(stderr, "outpost-sim: unknown option '%s' (try --help)\n", argv[i]);
            return 2;
        }
    }
    return 0;
}

// The saved records of the state, as the save tool shows them (their
// descriptions give the members), and a few counts.
ordered_json StateJson() {
    ordered_json j;
    j["kazna"] = outpost::save_json::RecordToJson(*AllScore::_kazna);
    j["bacPac"] = outpost::save_json::RecordToJson(*AllScore::_bacPac);
    j["characteristic"] = outpost::save_json::RecordToJson(*AllScore::_characteristic);
    j["equipped"] = AllScore::_SlotsAll->Count();
    j["inventory"] = AllScore::_ItemObgAllInventa->size();
    j["_saveHave"] = AllScore::_saveHave;
    j["_scenLoad"] = AllScore::_scenLoad;
    j["_selPers"] = static_cast<int>(AllScore::_selPers);
    return j;
}

// Loads a scene file with every engine service, runs it and lists its objects.
int RunSceneFile(const Options& opt) {
    engine::RegisterEngineComponents();
    engine::Runtime rt(opt.seed);
    engine::ContentLoader loader(opt.content);
    if (auto error = loader.LoadResourceFolders()) {
        std::fprintf(stderr, "outpost-sim: %s\n", error->Message().c_str());
        return 1;
    }
    engine::Resources::SetSource(&loader.Resources());
    if (auto error = engine::LoadSceneFileNow(rt, loader, opt.scene)) {
        std::fprintf(stderr, "outpost-sim: %s\n", error->Message().c_str());
        return 1;
    }
    rt.RunFrames(opt.frames, 1.0f / 60.0f);
    engine::ListingOptions listing;
    listing.format = opt.list == Options::List::Json ? engine::ListingFormat::Json : engine::ListingFormat::Text;
    listing.fields = opt.fields;
    std::cout << engine::ListObjects(rt, listing);
    engine::Resources::SetSource(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (const int rc = ParseArgs(argc, argv, opt); rc != 0) return rc < 0 ? 0 : rc;

    if (!opt.scene.empty()) return RunSceneFile(opt);

    engine::Runtime rt(opt.seed);
    // The menu scene holds the state component, which starts a new game.
    rt.SetSceneList({{"menu", [](engine::Runtime& r) { r.CreateObject("AllScore")->AddComponent<AllScore>(); }}});
    if (!rt.LoadSceneNow(0)) return 1;
    rt.RunFrames(opt.frames, 1.0f / 60.0f);

    ordered_json out;
    out["scene"] = rt.ActiveSceneIndex();
    out["frames"] = opt.frames;
    out["state"] = StateJson();
    std::cout << out.dump(2) << "\n";
    return 0;
}
