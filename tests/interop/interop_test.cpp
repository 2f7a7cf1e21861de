// Save files exchanged with a .NET peer: a C# program (cs/) that declares the
// same classes and uses the runtime's own BinaryFormatter. Each case goes
// both ways: the peer writes it and we read it, and we write it back and the
// peer reads ours.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "apps/outpost-save/save_json.h"
#include "engine/content/content_loader.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/resources.h"
#include "engine/scene/runtime.h"
#include "game/flow/GameFlow.h"
#include "game/flow/StartGame.h"
#include "game/state/GameState.h"
#include "game/state/SaveGraph.h"
#include "game/state/SaveLoad.h"
#include "tests/game/state/save_fixture.h"
#include "tests/support/process_state.h"
#include "tests/interop/json_compare.h"
#include "tests/interop/process.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"
#include "tests/support/content_folder.h"

namespace {

using namespace save_test;
using test_json::Json;

const std::string kMono = OUTPOST_MONO;
const std::string kHarness = OUTPOST_HARNESS;

class InteropTest : public testing_support::ProcessStateTest {
protected:
    void SetUp() override {
        if (kMono.empty() || !fs::exists(kMono)) {
            FAIL() << "mono is not installed, so the save files cannot be checked against BinaryFormatter: "
                      "run scripts/setup.sh (it installs mono-mcs and mono-runtime) and configure again";
        }
        if (kHarness.empty() || !fs::exists(kHarness)) {
            FAIL() << "the C# peer " << (kHarness.empty() ? "(mcs was not found)" : kHarness)
                   << " was not built: run scripts/setup.sh and build again";
        }
    }

    // Runs the peer; a failure of the peer fails the test with its message.
    Json Peer(const std::vector<std::string>& args) {
        std::vector<std::string> argv{kMono, kHarness};
        argv.insert(argv.end(), args.begin(), args.end());
        const test_process::Result r = test_process::Run(argv);
        EXPECT_EQ(r.exitCode, 0) << "peer " << args[0] << " failed: " << r.err;
        Json j = Json::parse(r.out, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "peer printed no JSON: " << r.out.substr(0, 300) << r.err;
        return j;
    }

    ScratchFolder folder_{"interop_test"};
    testing_support::LogCapture log_;
};

class InteropCase : public InteropTest, public ::testing::WithParamInterface<std::string> {
protected:
    InteropCase() {
        // An item at level 2147483647 of 10: kept, and the load says its
        // upgrade cannot be made.
        if (GetParam() == "extremes") log_.Expect("holds values the game cannot use");
    }
};

const std::vector<std::string> kCases = {"typical", "shared", "empty", "nulls", "unicode", "many", "scenes", "extremes", "camp"};

TEST_P(InteropCase, PeerWritesWeRead) {
    const fs::path file = folder_ / "peer.bytes";
    Json expected = Peer({"write", GetParam(), file.string()});
    ASSERT_FALSE(HasFailure());

    SavedGame data;
    std::string error;
    ASSERT_TRUE(SaveGraph::Decode(ReadBytes(file), data, &error)) << error;
    const std::string diff = test_json::Difference(outpost::save_json::ToJson(data), expected);
    EXPECT_TRUE(diff.empty()) << diff;
    // The direct reader takes the runtime's own shapes itself, and reads what the general path reads.
    SavedGame direct, general;
    ASSERT_TRUE(SaveGraph::DecodeDirectOnly(ReadBytes(file), direct));
    ASSERT_TRUE(SaveGraph::DecodeGeneral(ReadBytes(file), general, &error)) << error;
    EXPECT_EQ(outpost::save_json::ToJson(direct), outpost::save_json::ToJson(general));

    // The game's own load takes it too, sharing and all.
    GameState::NewGame();
    GameState::loadPending = true;
    EXPECT_EQ(SaveLoad::LoadParameters(file), SaveLoad::LoadOutcome::Loaded);
    EXPECT_FALSE(GameState::loadPending);
    EXPECT_TRUE(GameState::saveExists);
    Json loaded = outpost::save_json::ToJson(SavedGame::FromState());
    expected["SaveInt"] = 0;  // not carried by the state
    const std::string stateDiff = test_json::Difference(loaded, expected);
    EXPECT_TRUE(stateDiff.empty()) << stateDiff;
}

TEST_P(InteropCase, WeWritePeerReads) {
    const fs::path source = folder_ / "peer.bytes";
    Json expected = Peer({"write", GetParam(), source.string()});
    ASSERT_FALSE(HasFailure());
    expected["SaveInt"] = 0;

    GameState::NewGame();
    ASSERT_EQ(SaveLoad::LoadParameters(source), SaveLoad::LoadOutcome::Loaded);
    const fs::path ours = folder_ / "ours.bytes";
    ASSERT_TRUE(SaveLoad::SaveParameters(ours));

    const Json read = Peer({"read", ours.string()});
    ASSERT_FALSE(HasFailure());
    const std::string diff = test_json::Difference(read, expected);
    EXPECT_TRUE(diff.empty()) << diff;
}

TEST_P(InteropCase, TheSaveToolKeepsEveryValueForThePeer) {
    // outpost-save resave, and dump then write: the peer reads back what it
    // wrote, null texts included.
    const fs::path source = folder_ / "peer.bytes";
    Json expected = Peer({"write", GetParam(), source.string()});
    ASSERT_FALSE(HasFailure());
    auto tool = [](std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.begin(), OUTPOST_SAVE_TOOL);
        const test_process::Result r = test_process::Run(args, input);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    };
    const fs::path resaved = folder_ / "resaved.bytes";
    const fs::path written = folder_ / "written.bytes";
    tool({"resave", source.string(), resaved.string()});
    tool({"write", "-", written.string()}, tool({"dump", source.string()}));
    ASSERT_FALSE(HasFailure());

    const Json fromWrite = Peer({"read", written.string()});
    std::string diff = test_json::Difference(fromWrite, expected);
    EXPECT_TRUE(diff.empty()) << "dump then write: " << diff;
    expected["SaveInt"] = 0;  // a resave goes through the game state, which does not keep it
    const Json fromResave = Peer({"read", resaved.string()});
    diff = test_json::Difference(fromResave, expected);
    EXPECT_TRUE(diff.empty()) << "resave: " << diff;
}

INSTANTIATE_TEST_SUITE_P(Cases, InteropCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST_F(InteropTest, PeerReadsAStateBuiltHere) {
    // Two items share one bonus list, an item is both worn and carried, two
    // scenes share one building list.
    FillState();
    GameState::inventory->push_back(GameState::equipped->At(3));
    GameState::fixedSites->Add(9, GameState::fixedSites->At(1));
    const fs::path file = folder_ / "ssave.bytes";
    ASSERT_TRUE(SaveLoad::SaveParameters(file));

    const Json read = Peer({"read", file.string()});
    ASSERT_FALSE(HasFailure());
    const Json expected = outpost::save_json::ToJson(SavedGame::FromState());
    const std::string diff = test_json::Difference(read, expected);
    EXPECT_TRUE(diff.empty()) << diff;
    // The sharing is really there, not two equal copies.
    EXPECT_EQ(read["_SlotsAll"][0]["value"]["_achivkaList"]["$id"], 1);
    EXPECT_EQ(read["_ItemObgAllInventa"][0]["_achivkaList"], Json({{"$ref", 1}}));
}

TEST_F(InteropTest, PeerReadsTheSaveAndItsBackupAfterManySaves) {
    // Saving over and over: every file, and the backup beside it, still reads.
    FillState();
    const fs::path file = folder_ / "ssave.bytes";
    for (int i = 0; i < 3; ++i) {
        GameState::treasury->goldTotal = static_cast<float>(i);
        ASSERT_TRUE(SaveLoad::SaveParameters(file));
    }
    EXPECT_EQ(Peer({"read", file.string()})["_kazna"]["_goldTotal"], 2);
    EXPECT_EQ(Peer({"read", (folder_ / "ssave.bytes.bak").string()})["_kazna"]["_goldTotal"], 1);
}


TEST_F(InteropTest, APeerSaveWithBuildingsInSeveralScenesShowsThemInTheCamp) {
    const fs::path file = folder_ / "ssave.bytes";
    Peer({"write", "camp", file.string()});
    ASSERT_FALSE(HasFailure());
    engine::DataFolder::SetOverride(folder_.Path());
    ASSERT_TRUE(engine::SystemLocale::SetLanguage("en"));
    const char* src = std::getenv("OUTPOST_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    {
        engine::ContentLoader loader(testing_support::BuildContentFolder());
        engine::Runtime rt(1);
        ASSERT_FALSE(outpost::StartGame(rt, loader));
        rt.RunFrames(2);
        ASSERT_TRUE(GameState::saveExists);
        outpost::GameFlow* menu = rt.FindObjectOfType<outpost::GameFlow>();
        ASSERT_NE(menu, nullptr);
        menu->LoadSaveGame();
        rt.Advance(2);
        ASSERT_EQ(rt.ActiveSceneIndex(), 1);
        const auto shown = [&rt](const std::string& path) {
            engine::SceneObject* o = rt.Find("Camp");
            o = o ? o->FindChild(path) : nullptr;
            return o && o->ActiveSelf();
        };
        // Scene 1's records, and not scene 3's under the same numbers.
        EXPECT_TRUE(shown("Sites/Sawmill/Built"));
        EXPECT_TRUE(shown("Sites/Shop/Built"));
        EXPECT_FALSE(shown("Sites/StoneQuarry/Built"));
        EXPECT_TRUE(shown("Sites/Bridge/Bridge Blocker"));
        const float before = GameState::productionSites->At(1)->at(0)->amountProduced;
        rt.Advance(5.1);
        EXPECT_FLOAT_EQ(GameState::productionSites->At(1)->at(0)->amountProduced, before + 2);
        EXPECT_FLOAT_EQ(GameState::productionSites->At(3)->at(0)->amountProduced, 7) << "scene 3 is not loaded";
    }
    engine::Resources::SetSource(nullptr);
    engine::DataFolder::ClearOverride();
    engine::SystemLocale::ClearOverrides();
}

}  // namespace
