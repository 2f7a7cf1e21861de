#include "game/state/SaveLoad.h"

#include <gtest/gtest.h>

#include "engine/platform/data_folder.h"
#include "engine/scene/runtime.h"
#include "game/state/SaveGraph.h"
#include "tests/game/state/save_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace {

using namespace save_test;
namespace nrbf = engine::nrbf;

// The references a load replaces, to see whether it did.
struct References {
    const void* slots;
    const void* inventory;
    const void* homes;
    const void* noUpdate;
    const void* characteristic;
    const void* backPac;
    const void* kazna;
    const void* dange;

    static References Now() {
        return {AllScore::_SlotsAll.get(),      AllScore::_ItemObgAllInventa.get(), AllScore::_buildingHomeSave.get(),
                AllScore::_buildingNoUpdateSave.get(), AllScore::_characteristic.get(),  AllScore::_bacPac.get(),
                AllScore::_kazna.get(),         AllScore::_dangeOpen.get()};
    }
    friend bool operator==(const References&, const References&) = default;
};

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class SaveLoadTest : public testing_support::ProcessStateTest {
protected:
    void SetUp() override {
        engine::DataFolder::SetOverride(folder_.Path());
        FillState();
    }

    fs::path File(const std::string& suffix = "") const { return folder_ / ("ssave.bytes" + suffix); }

    // The warnings and errors logged so far.
    std::vector<std::string> Problems() const {
        std::vector<std::string> out;
        for (const auto& line : log_.Lines()) {
            if (line.level != engine::LogLevel::Info) out.push_back(line.text);
        }
        return out;
    }
    std::size_t InfoCount(const std::string& text) const {
        std::size_t n = 0;
        for (const auto& line : log_.Lines()) n += line.level == engine::LogLevel::Info && line.text == text;
        return n;
    }

    // A new game as the menu starts it, waiting for the load.
    static void StartMenu() {
        AllScore::NewGame();
        AllScore::_selPers = SelPers::boy;
        AllScore::_levelLastSave = 0;
        AllScore::_scenLoad = 0;
        AllScore::_lastPlayerSavePosition = engine::Vec3(0.0f);
        AllScore::_loadGameWate = true;
    }

    ScratchFolder folder_{"save_load_test"};
    testing_support::LogCapture log_;
    SaveLoad save_;
};

TEST_F(SaveLoadTest, TheComponentSurvivesSceneLoads) {
    engine::Runtime runtime;
    runtime.SetSceneList({{"menu", [](engine::Runtime& rt) { rt.CreateObject("Save")->AddComponent<SaveLoad>(); }},
                          {"level", [](engine::Runtime& rt) { rt.CreateObject("Ground"); }}});
    ASSERT_TRUE(runtime.LoadSceneNow(0));
    SaveLoad* component = runtime.FindObjectOfType<SaveLoad>();
    ASSERT_NE(component, nullptr);
    ASSERT_TRUE(runtime.LoadScene(1));
    runtime.Advance(0.1);
    EXPECT_EQ(runtime.ActiveSceneIndex(), 1);
    EXPECT_EQ(runtime.FindObjectOfType<SaveLoad>(), component);
    EXPECT_EQ(runtime.Find("Ground") != nullptr, true);
}

TEST_F(SaveLoadTest, ALoadRestoresWhatTheSaveWroteSharingIncluded) {
    save_.SaveGame();
    EXPECT_EQ(InfoCount("Save Game"), 1u);
    const nrbf::Graph saved = SaveGraph::Build(PlayerDataV::FromState());

    StartMenu();
    save_.LoadGame();
    EXPECT_EQ(InfoCount("Load SaveParametr"), 1u);
    EXPECT_FALSE(AllScore::_loadGameWate);
    EXPECT_TRUE(AllScore::_saveHave);  // every save carries true
    EXPECT_EQ(AllScore::_selPers, SelPers::girl);
    EXPECT_EQ(AllScore::_levelLastSave, 3);
    EXPECT_EQ(AllScore::_scenLoad, 4);
    EXPECT_EQ(AllScore::_lastPlayerSavePosition, engine::Vec3(12.5f, 0.25f, -7.75f));
    EXPECT_TRUE(nrbf::Equivalent(SaveGraph::Build(PlayerDataV::FromState()), saved));
    EXPECT_EQ(AllScore::_SlotsAll->At(1)->_achivkaList, AllScore::_ItemObgAllInventa->front()->_achivkaList);
    EXPECT_TRUE(Problems().empty());
}

TEST_F(SaveLoadTest, SavingLeavesTheStateAloneAndReplacesTheFileWhole) {
    AllScore::_saveHave = false;
    save_.SaveGame();
    EXPECT_FALSE(AllScore::_saveHave);
    const auto first = ReadBytes(File());
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Names(folder_.Path()), std::vector<std::string>{"ssave.bytes"});

    save_.SaveGame();
    EXPECT_EQ(ReadBytes(File()), first);  // the same state writes the same bytes
    AllScore::_kazna->_goldTotal = 5.0f;
    AllScore::_ItemObgAllInventa->clear();
    save_.SaveGame();
    EXPECT_NE(ReadBytes(File()), first);
    EXPECT_LT(ReadBytes(File()).size(), first.size());
    EXPECT_EQ(ReadBytes(File(".bak")), first);  // the file it replaced
    EXPECT_EQ(Names(folder_.Path()), (std::vector<std::string>{"ssave.bytes", "ssave.bytes.bak"}));
}

TEST_F(SaveLoadTest, NoSaveIsTheFirstStart) {
    StartMenu();
    const References fresh = References::Now();
    save_.LoadGame();
    EXPECT_FALSE(AllScore::_loadGameWate);
    EXPECT_FALSE(AllScore::_saveHave);
    EXPECT_EQ(References::Now(), fresh);
    EXPECT_EQ(InfoCount("Load SaveParametr"), 0u);
    EXPECT_TRUE(Problems().empty());
    EXPECT_TRUE(Names(folder_.Path()).empty());
}

// Files the load must refuse, each for its own reason.
struct Damaged {
    std::string what;
    std::vector<std::uint8_t> bytes;
    std::string reason;  // part of the logged line
};
std::vector<Damaged> DamagedFiles() {
    std::vector<std::uint8_t> good;
    EXPECT_TRUE(SaveGraph::Encode(PlayerDataV::FromState(), good, nullptr));

    nrbf::Graph foreign;
    nrbf::ClassLayout settings{"Settings", "Other, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null", false, true,
                               {{"volume", nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::Single)}}};
    foreign.SetRoot(foreign.AddClass(foreign.AddLayout(settings), {nrbf::Value::Single(0.5f)}));
    // Everything reads but the last member, so a load that applied as it
    // went would be half done.
    nrbf::Graph lastWrong = SaveGraph::Build(PlayerDataV::FromState());
    lastWrong.SetMember(lastWrong.Root(), "_dangeOpen",
                        nrbf::Value::Reference(lastWrong.MemberObject(lastWrong.Root(), "_kazna")));
    const nrbf::EncodeResult lastWrongBytes = nrbf::Encode(lastWrong);
    EXPECT_TRUE(lastWrongBytes) << lastWrongBytes.error->Message();
    const nrbf::EncodeResult foreignBytes = nrbf::Encode(foreign);
    EXPECT_TRUE(foreignBytes) << foreignBytes.error->Message();

    const std::string text = "not a save at all";
    return {
        {"an empty file", {}, "is empty"},
        {"text", {text.begin(), text.end()}, "is damaged (byte 0:"},
        {"a save cut short", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}, "is damaged (byte"},
        {"another program's graph", foreignBytes.bytes, "expected PlayerDataV, found a Settings object"},
        {"a save whose last member is wrong", lastWrongBytes.bytes,
         "_dangeOpen: expected System.Collections.Generic.Dictionary`2[[System.Int32],[DangeEnterSave]], found a Kazna"},
    };
}

TEST_F(SaveLoadTest, ADamagedSaveIsKeptAsideAndTheGameStartsFresh) {
    for (const auto& [what, bytes, reason] : DamagedFiles()) {
        SCOPED_TRACE(what);
        log_.Clear();
        fs::remove_all(folder_.Path());
        fs::create_directories(folder_.Path());
        WriteBytes(File(), bytes);
        StartMenu();
        const References fresh = References::Now();

        log_.Expect("save file");
        save_.LoadGame();
        EXPECT_FALSE(AllScore::_loadGameWate);
        EXPECT_FALSE(AllScore::_saveHave);  // Continue stays off
        EXPECT_EQ(References::Now(), fresh);
        const auto problems = Problems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(File().string()), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(reason), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("kept as " + File(".damaged").string()), std::string::npos) << problems[0];
        EXPECT_EQ(ReadBytes(File(".damaged")), bytes);
        EXPECT_FALSE(fs::exists(File()));
    }
}

TEST_F(SaveLoadTest, EveryDamagedFileGetsItsOwnKeptName) {
    log_.Expect("is damaged");
    const std::vector<std::string> contents = {"first", "second", "third"};
    for (const std::string& c : contents) {
        WriteBytes(File(), {c.begin(), c.end()});
        StartMenu();
        save_.LoadGame();
    }
    EXPECT_EQ(ReadBytes(File(".damaged")), (std::vector<std::uint8_t>{'f', 'i', 'r', 's', 't'}));
    EXPECT_EQ(ReadBytes(File(".damaged.1")), (std::vector<std::uint8_t>{'s', 'e', 'c', 'o', 'n', 'd'}));
    EXPECT_EQ(ReadBytes(File(".damaged.2")), (std::vector<std::uint8_t>{'t', 'h', 'i', 'r', 'd'}));
    // A later save leaves them alone.
    FillState();
    save_.SaveGame();
    EXPECT_EQ(Names(folder_.Path()),
              (std::vector<std::string>{"ssave.bytes", "ssave.bytes.damaged", "ssave.bytes.damaged.1", "ssave.bytes.damaged.2"}));
}

TEST_F(SaveLoadTest, TheBackupStandsInForADamagedOrMissingSave) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        const char* fragment;
    };
    const Case cases[] = {
        {"damaged", [](const fs::path& p) { WriteBytes(p, {0, 1, 0, 0, 0, 0xff}); }, "is damaged"},
        {"missing", [](const fs::path& p) { fs::remove(p); }, "is missing"},
        {"unreadable", [](const fs::path& p) { fs::remove(p), fs::create_directory(p); }, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.Clear();
        fs::remove_all(folder_.Path());
        fs::create_directories(folder_.Path());
        FillState();
        AllScore::_kazna->_goldTotal = 1.0f;
        save_.SaveGame();
        AllScore::_kazna->_goldTotal = 2.0f;
        save_.SaveGame();
        c.spoil(File());

        StartMenu();
        log_.Expect("loaded the backup");
        save_.LoadGame();
        EXPECT_FALSE(AllScore::_loadGameWate);
        EXPECT_TRUE(AllScore::_saveHave);
        EXPECT_EQ(AllScore::_kazna->_goldTotal, 1.0f);
        EXPECT_EQ(InfoCount("Load SaveParametr"), 1u);
        const auto problems = Problems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.fragment), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("loaded the backup " + File(".bak").string()), std::string::npos) << problems[0];
    }
}

TEST_F(SaveLoadTest, ADamagedBackupIsKeptAsideToo) {
    WriteBytes(File(), {1, 2, 3});
    WriteBytes(File(".bak"), {4, 5, 6});
    StartMenu();
    const References fresh = References::Now();
    log_.Expect("no save loaded");
    save_.LoadGame();
    EXPECT_FALSE(AllScore::_loadGameWate);
    EXPECT_EQ(References::Now(), fresh);
    const auto problems = Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("kept as " + File(".damaged").string()), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("kept as " + File(".bak.damaged").string()), std::string::npos) << problems[0];
    EXPECT_EQ(Names(folder_.Path()), (std::vector<std::string>{"ssave.bytes.bak.damaged", "ssave.bytes.damaged"}));
}

TEST_F(SaveLoadTest, AnUnusableFolderIsReportedAndSurvived) {
    WriteBytes(folder_ / "plain", {'x'});
    engine::DataFolder::SetOverride(folder_ / "plain" / "outpost");
    log_.Expect("game not saved");
    save_.SaveGame();
    log_.Expect("no save loaded");
    StartMenu();
    save_.LoadGame();
    EXPECT_FALSE(AllScore::_loadGameWate);
    const auto problems = Problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find((folder_ / "plain" / "outpost").string()), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("cannot be read"), std::string::npos) << problems[1];
}

TEST_F(SaveLoadTest, AFailedWriteKeepsThePreviousSave) {
    save_.SaveGame();
    const auto before = ReadBytes(File());
    fs::create_directories(folder_ / "ssave.bytes.tmp" / "blocker");  // the new file cannot be made
    AllScore::_kazna->_goldTotal = 99.0f;
    log_.Expect("game not saved");
    save_.SaveGame();
    EXPECT_EQ(ReadBytes(File()), before);
    const auto problems = Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(File(".tmp").string()), std::string::npos) << problems[0];
}

TEST_F(SaveLoadTest, AStateWithoutItsRecordsIsNotSaved) {
    AllScore::ResetProcessState();  // the process start: no treasury yet
    log_.Expect("the state has no _characteristic");
    save_.SaveGame();
    EXPECT_FALSE(fs::exists(File()));
}

}  // namespace
