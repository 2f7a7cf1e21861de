/*
 * Runs SaveLoad's saves and loads on files in a scratch folder and checks what comes out in three
 * places: the static GameState, the names and bytes in the folder, and the captured log. A typical
 * load test puts files in place, calls StartMenu to reset the state, takes a References snapshot
 * where nothing should load, and then loads. The backup tests start from SaveTwice, whose two gold
 * amounts tell which file was read. State, data folder override, decoder and folder lock live
 * outside the fixture object, so the order of these steps matters. The failure cases share one
 * pattern: one log line tells the whole story, and the player's bytes stay on disk under some
 * name.
 */
#include "game/state/SaveLoad.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <span>
#include <stdexcept>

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

    // The values follow the order of the fields: productionSites fills homes and fixedSites fills
    // noUpdate. All fields are plain const void*, so a swapped pair would still compile. The
    // addresses keep nothing alive and are for comparing, not for reading through.
    static References Now() {
        return {GameState::equipped.get(),      GameState::inventory.get(), GameState::productionSites.get(),
                GameState::fixedSites.get(), GameState::characteristics.get(),  GameState::backpack.get(),
                GameState::treasury.get(),         GameState::dungeonCooldowns.get()};
    }
    // Compares the addresses, so it notices a replaced object but not a change made inside an
    // object that stayed.
    friend bool operator==(const References&, const References&) = default;
};

// A directory iterator gives entries in no set order, so the names are sorted and expected lists
// must be written in that order: ssave.bytes, then ssave.bytes.bak, then ssave.bytes.damaged.
// Subfolders are listed like files.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class SaveLoadTest : public testing_support::ProcessStateTest {
protected:
    void SetUp() override {
        // SaveGame and LoadGame take no path, so this override is what sends them to the scratch
        // folder. File() builds the same path for the checks and for LoadParameters.
        engine::DataFolder::SetOverride(folder_.Path());
        FillState();
    }

    // The suffix goes after the full name and replaces nothing, so suffixes can be chained: ".bak"
    // + ".damaged" gives ssave.bytes.bak.damaged.
    fs::path File(const std::string& suffix = "") const { return folder_ / ("ssave.bytes" + suffix); }

    // The warnings and errors logged so far.
    std::vector<std::string> Problems() const {
        // A copy in the order of logging: lines logged later do not show up in a vector already
        // taken, so a test calls this again after its next step.
        std::vector<std::string> out;
        for (const auto& line : log_.Lines()) {
            if (line.level != engine::LogLevel::Info) out.push_back(line.text);
        }
        return out;
    }
    std::size_t InfoCount(const std::string& text) const {
        std::size_t n = 0;
        // Adds 1 or 0 for each line. The text has to match in full, unlike the substring searches
        // done on Problems().
        for (const auto& line : log_.Lines()) n += line.level == engine::LogLevel::Info && line.text == text;
        return n;
    }

    // No files and no log lines, for the next case of a table.
    void EmptyFolder() {
        // Without this, lines of the previous case would break the next one's count of exactly one
        // problem. The folder is made again at the same path, so the data folder override still
        // points to it.
        log_.Clear();
        fs::remove_all(folder_.Path());
        fs::create_directories(folder_.Path());
    }

    // A new game as the menu starts it, waiting for the load.
    static void StartMenu() {
        // NewGame comes first and the fields after it, so that it cannot undo them. They differ
        // from what FillState leaves (girl, scenes 3 and 4, a position away from the origin), so a
        // field the load forgets shows up in the checks.
        GameState::NewGame();
        GameState::character = Character::boy;
        GameState::lastSavedScene = 0;
        GameState::sceneToLoad = 0;
        GameState::lastSavedPosition = engine::Vec3(0.0f);
        // Set here so that a later false proves that the load finished its waiting state, also
        // when it found nothing to load.
        GameState::loadPending = true;
    }

    ScratchFolder folder_{"save_load_test"};
    testing_support::LogCapture log_;
    // Used directly, without a Runtime or a scene object around it. The component's life across
    // scenes has its own test.
    SaveLoad save_;
};

TEST_F(SaveLoadTest, TheComponentSurvivesSceneLoads) {
    engine::Runtime runtime;
    // Only "menu" creates a SaveLoad. One found after the change to "level" must therefore have
    // been carried over.
    runtime.SetSceneList({{"menu", [](engine::Runtime& rt) { rt.CreateObject("Save")->AddComponent<SaveLoad>(); }},
                          {"level", [](engine::Runtime& rt) { rt.CreateObject("Ground"); }}});
    ASSERT_TRUE(runtime.LoadSceneNow(0));
    SaveLoad* component = runtime.FindObjectOfType<SaveLoad>();
    ASSERT_NE(component, nullptr);
    ASSERT_TRUE(runtime.LoadScene(1));
    runtime.Advance(0.1);
    EXPECT_EQ(runtime.ActiveSceneIndex(), 1);
    // The same pointer, so it is the first component itself and not a new one of the same type.
    EXPECT_EQ(runtime.FindObjectOfType<SaveLoad>(), component);
    EXPECT_EQ(runtime.Find("Ground") != nullptr, true);
}

TEST_F(SaveLoadTest, ALoadRestoresWhatTheSaveWroteSharingIncluded) {
    save_.SaveGame();
    EXPECT_EQ(InfoCount("Save Game"), 1u);
    // Taken before StartMenu replaces the state. It is the reference that the loaded state, turned
    // into a graph the same way, is compared with below.
    const nrbf::Graph saved = SaveGraph::Build(SavedGame::FromState());

    StartMenu();
    save_.LoadGame();
    EXPECT_EQ(InfoCount("Load SaveParametr"), 1u);
    EXPECT_FALSE(GameState::loadPending);
    EXPECT_TRUE(GameState::saveExists);  // every save carries true
    EXPECT_EQ(GameState::character, Character::girl);
    EXPECT_EQ(GameState::lastSavedScene, 3);
    EXPECT_EQ(GameState::sceneToLoad, 4);
    EXPECT_EQ(GameState::lastSavedPosition, engine::Vec3(12.5f, 0.25f, -7.75f));
    EXPECT_TRUE(nrbf::Equivalent(SaveGraph::Build(SavedGame::FromState()), saved));
    // The item worn at key 1 and the first carried item share one bonus list, and the load has to
    // join them again.
    EXPECT_EQ(GameState::equipped->At(1)->bonuses, GameState::inventory->front()->bonuses);
    EXPECT_TRUE(Problems().empty());
}

TEST_F(SaveLoadTest, SavingLeavesTheStateAloneAndReplacesTheFileWhole) {
    // The file carries true for this flag whatever the state says. Starting from false shows that
    // writing it does not change the live state.
    GameState::saveExists = false;
    save_.SaveGame();
    EXPECT_FALSE(GameState::saveExists);
    const auto first = ReadBytes(File());
    ASSERT_FALSE(first.empty());
    // A first save has nothing to replace, so there is no backup yet, and no temporary file is
    // left behind.
    EXPECT_EQ(Names(folder_.Path()), std::vector<std::string>{"ssave.bytes"});

    save_.SaveGame();
    EXPECT_EQ(ReadBytes(File()), first);  // the same state writes the same bytes
    GameState::treasury->goldTotal = 5.0f;
    GameState::inventory->clear();
    save_.SaveGame();
    EXPECT_NE(ReadBytes(File()), first);
    // With the inventory emptied the new file is shorter, which also shows that no tail of the
    // longer old file remains.
    EXPECT_LT(ReadBytes(File()).size(), first.size());
    // The third save replaced the second one's file, whose bytes equal the first's.
    EXPECT_EQ(ReadBytes(File(".bak")), first);  // the file it replaced
    EXPECT_EQ(Names(folder_.Path()), (std::vector<std::string>{"ssave.bytes", "ssave.bytes.bak"}));
}

TEST_F(SaveLoadTest, NoSaveIsTheFirstStart) {
    StartMenu();
    // Taken after StartMenu, as NewGame may put new records in place; a snapshot from before would
    // not show what the load did.
    const References fresh = References::Now();
    save_.LoadGame();
    EXPECT_FALSE(GameState::loadPending);
    EXPECT_FALSE(GameState::saveExists);
    EXPECT_EQ(References::Now(), fresh);
    EXPECT_EQ(InfoCount("Load SaveParametr"), 0u);
    // A missing file is a normal start and not a problem, so no warning is allowed.
    EXPECT_TRUE(Problems().empty());
    EXPECT_TRUE(Names(folder_.Path()).empty());
}

// Files the load must refuse, each for its own reason.
struct Damaged {
    std::string what;
    std::vector<std::uint8_t> bytes;
    std::string reason;  // part of the logged line
};
// Builds its files from the current GameState, so it has to run while FillState's values are in
// place, before StartMenu. The checks are EXPECT and not ASSERT because a function that returns a
// value cannot use ASSERT.
std::vector<Damaged> DamagedFiles() {
    std::vector<std::uint8_t> good;
    EXPECT_TRUE(SaveGraph::Encode(SavedGame::FromState(), good, nullptr));

    nrbf::Graph foreign;
    nrbf::ClassLayout settings{"Settings", "Other, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null", false, true,
                               {{"volume", nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::Single)}}};
    // This encodes to a readable graph with the wrong root class, so it is refused for its class
    // and not for broken bytes.
    foreign.SetRoot(foreign.AddClass(foreign.AddLayout(settings), {nrbf::Value::Single(0.5f)}));
    // Everything reads but the last member, so a load that applied as it
    // went would be half done.
    nrbf::Graph lastWrong = SaveGraph::Build(SavedGame::FromState());
    // The reference itself is valid but leads to the Kazna object where a dictionary belongs, so
    // the mistake shows only when the member's type is checked.
    lastWrong.SetMember(lastWrong.Root(), "_dangeOpen",
                        nrbf::Value::Reference(lastWrong.MemberObject(lastWrong.Root(), "_kazna")));
    // Encoded straight from the graph, as SaveGraph::Encode starts from a SavedGame and not from a
    // graph altered by hand.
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
    // The list is built once, before the first pass through the body, so StartMenu inside the loop
    // does not affect the files.
    for (const auto& [what, bytes, reason] : DamagedFiles()) {
        SCOPED_TRACE(what);
        EmptyFolder();
        WriteBytes(File(), bytes);
        StartMenu();
        const References fresh = References::Now();

        // Expect names a part of the coming line, so it stands before the call that logs it.
        log_.Expect("save file");
        save_.LoadGame();
        EXPECT_FALSE(GameState::loadPending);
        EXPECT_FALSE(GameState::saveExists);  // Continue stays off
        // Unchanged addresses show that the load decodes the whole file before it applies
        // anything. The case with the wrong last member depends on this.
        EXPECT_EQ(References::Now(), fresh);
        const auto problems = Problems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(File().string()), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(reason), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("kept as " + File(".damaged").string()), std::string::npos) << problems[0];
        EXPECT_EQ(ReadBytes(File(".damaged")), bytes);
        // Together with the equal bytes above, this shows that the file was moved and not copied,
        // so the next start finds no save.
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
    // A taken name is not reused: the first file gets ".damaged", and the next ones count up from
    // ".damaged.1". Each keeps its own content.
    EXPECT_EQ(ReadBytes(File(".damaged")), (std::vector<std::uint8_t>{'f', 'i', 'r', 's', 't'}));
    EXPECT_EQ(ReadBytes(File(".damaged.1")), (std::vector<std::uint8_t>{'s', 'e', 'c', 'o', 'n', 'd'}));
    EXPECT_EQ(ReadBytes(File(".damaged.2")), (std::vector<std::uint8_t>{'t', 'h', 'i', 'r', 'd'}));
    // A later save leaves them alone.
    FillState();
    // No .bak appears, because the last load moved the damaged file away and this save had nothing
    // to replace.
    save_.SaveGame();
    EXPECT_EQ(Names(folder_.Path()),
              (std::vector<std::string>{"ssave.bytes", "ssave.bytes.damaged", "ssave.bytes.damaged.1", "ssave.bytes.damaged.2"}));
}

// Two saves, so that the backup holds the first (gold 1) and the save the
// second (gold 2).
void SaveTwice(SaveLoad& save) {
    // Fills the state again, because callers in a loop come here after the previous case's
    // StartMenu.
    FillState();
    GameState::treasury->goldTotal = 1.0f;
    save.SaveGame();
    GameState::treasury->goldTotal = 2.0f;
    save.SaveGame();
}

TEST_F(SaveLoadTest, TheBackupStandsInForADamagedSave) {
    SaveTwice(save_);
    // Written past SaveGame, so the backup is not rotated and still holds gold 1.
    WriteBytes(File(), {0, 1, 0, 0, 0, 0xff});

    StartMenu();
    log_.Expect("loaded the backup");
    // LoadParameters is called in place of LoadGame for its outcome, which tells a load from the
    // backup apart from a load of the save itself.
    EXPECT_EQ(SaveLoad::LoadParameters(File()), SaveLoad::LoadOutcome::LoadedBackup);
    EXPECT_FALSE(GameState::loadPending);
    EXPECT_TRUE(GameState::saveExists);
    EXPECT_EQ(GameState::treasury->goldTotal, 1.0f);
    EXPECT_EQ(InfoCount("Load SaveParametr"), 1u);
    const auto problems = Problems();
    // The damage and the rescue by the backup share a single line, so the log tells one event
    // once.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("is damaged"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("loaded the backup " + File(".bak").string()), std::string::npos) << problems[0];
}

// The crafted save of the fuzz corpus declares a list of 2^31-1 items in a
// few kilobytes: one line names the member, the file is kept aside and the
// backup loaded, and no allocation of that size is tried.
TEST_F(SaveLoadTest, ASaveDeclaringAHugeListIsDamagedAndTheBackupLoads) {
    SaveTwice(save_);
    // Needs OUTPOST_SOURCE_DIR in the environment, as the crafted file is taken from the source
    // tree.
    const std::filesystem::path crafted =
        std::filesystem::path(std::getenv("OUTPOST_SOURCE_DIR")) / "tests/fuzz/corpus-save/ssave_huge_size.bytes";
    std::error_code ec;
    // SaveTwice left a save at this path, and without overwrite_existing the copy would report an
    // error.
    std::filesystem::copy_file(crafted, File(), std::filesystem::copy_options::overwrite_existing, ec);
    ASSERT_FALSE(ec) << ec.message();

    StartMenu();
    log_.Expect("loaded the backup");
    EXPECT_EQ(SaveLoad::LoadParameters(File()), SaveLoad::LoadOutcome::LoadedBackup);
    EXPECT_EQ(GameState::treasury->goldTotal, 1.0f);
    EXPECT_TRUE(std::filesystem::exists(File(".damaged")));
    const auto problems = Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("_ItemObgAllInventa._size: is 2147483647, more elements than the file holds"),
              std::string::npos)
        << problems[0];
}

// A missing save is a player starting over (or the first start): a new
// game, whatever backup an earlier game left.
TEST_F(SaveLoadTest, AMissingSaveIsANewGameAndTheBackupIsLeftAsItIs) {
    SaveTwice(save_);
    const auto backup = ReadBytes(File(".bak"));
    fs::remove(File());

    StartMenu();
    const References fresh = References::Now();
    // The backup is readable here, yet the outcome is NoSave: only a damaged save makes the load
    // turn to it.
    EXPECT_EQ(SaveLoad::LoadParameters(File()), SaveLoad::LoadOutcome::NoSave);
    EXPECT_FALSE(GameState::loadPending);
    EXPECT_FALSE(GameState::saveExists);  // Continue stays off
    EXPECT_EQ(References::Now(), fresh);
    EXPECT_EQ(InfoCount("Load SaveParametr"), 0u);
    EXPECT_TRUE(Problems().empty());
    EXPECT_EQ(ReadBytes(File(".bak")), backup);
    EXPECT_EQ(Names(folder_.Path()), std::vector<std::string>{"ssave.bytes.bak"});
}

// A file whose bytes could not be read is not known to be damaged: it stays
// where it is, nothing is loaded (no older backup either), and the next save
// moves it aside before it writes, so neither it nor the backup is lost.
// A folder in place of a file stands in for a read error, as permission
// bits do not stop a test run as root.
TEST_F(SaveLoadTest, AnUnreadableFileStaysUntilTheNextSaveKeepsItAside) {
    struct Case {
        const char* what;
        std::string unreadable;  // suffix of the file that cannot be read
        // Fragments that must all be found in the same single log line.
        std::vector<std::string> line;
        std::vector<std::string> namesAfterSave;
    };
    const Case cases[] = {
        {"the save",
         "",
         {"save file " + File().string() + " cannot be read (", "not a regular file", "left where it is",
          "no save loaded"},
         {"ssave.bytes", "ssave.bytes.bak", "ssave.bytes.unreadable"}},
        {"the backup of a damaged save",
         ".bak",
         {"save file " + File().string() + " is damaged", "kept as " + File(".damaged").string(),
          "backup " + File(".bak").string() + " cannot be read (", "left where it is", "no save loaded"},
         {"ssave.bytes", "ssave.bytes.bak.unreadable", "ssave.bytes.damaged"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        SaveTwice(save_);
        const auto backup = ReadBytes(File(".bak"));
        // The load reaches the backup only after the save proves damaged, so that case needs a
        // broken save first.
        if (!c.unreadable.empty()) WriteBytes(File(), {1, 2, 3});
        fs::remove(File(c.unreadable));
        // The inner folder keeps the outer one from being empty, so a plain remove cannot delete
        // it, and it later shows that the contents moved along.
        fs::create_directories(File(c.unreadable) / "what the player had");

        StartMenu();
        const References fresh = References::Now();
        log_.Expect("cannot be read");
        EXPECT_EQ(SaveLoad::LoadParameters(File()), SaveLoad::LoadOutcome::Failed);
        EXPECT_FALSE(GameState::loadPending);
        EXPECT_FALSE(GameState::saveExists);
        EXPECT_EQ(References::Now(), fresh);
        EXPECT_EQ(InfoCount("Load SaveParametr"), 0u);
        auto problems = Problems();
        ASSERT_EQ(problems.size(), 1u);
        for (const std::string& fragment : c.line) EXPECT_NE(problems[0].find(fragment), std::string::npos) << problems[0];
        EXPECT_TRUE(fs::is_directory(File(c.unreadable) / "what the player had"));
        // In the other case the .bak path is the unreadable folder itself, so there are no bytes
        // to compare.
        if (c.unreadable.empty()) {
            EXPECT_EQ(ReadBytes(File(".bak")), backup);
        }

        // Drops the load's line, so that the one problem counted next belongs to the save.
        log_.Clear();
        FillState();
        log_.Expect("kept it as");
        // The save has to know that the earlier load could not read this path: it moves the entry
        // aside first and so neither overwrites it nor rotates it into the backup.
        save_.SaveGame();
        problems = Problems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(File(c.unreadable).string() + " could not be read at the load; kept it as " +
                                   File(c.unreadable + ".unreadable").string()),
                  std::string::npos)
            << problems[0];
        EXPECT_TRUE(fs::is_directory(File(c.unreadable + ".unreadable") / "what the player had"));
        // With the unreadable save the old .bak stays. With the unreadable backup no new .bak
        // appears, because the damaged save had already been moved away.
        EXPECT_EQ(Names(folder_.Path()), c.namesAfterSave);
        if (c.unreadable.empty()) {
            EXPECT_EQ(ReadBytes(File(".bak")), backup);
        }
        StartMenu();
        EXPECT_EQ(SaveLoad::LoadParameters(File()), SaveLoad::LoadOutcome::Loaded);
    }
}

// Decoders that fail by throwing on their first call (the save file) and
// decode as usual after it (the backup).
int decodes = 0;
bool OutOfMemoryOnce(std::span<const std::uint8_t> bytes, SavedGame& out, std::string* error) {
    // The first call sees 0 and throws; the second sees 1 and decodes. The counter has to be back
    // at 0 before each case, or nothing would throw.
    if (decodes++ == 0) throw std::bad_alloc();
    return SaveGraph::Decode(bytes, out, error);
}
bool ThrowsOnce(std::span<const std::uint8_t> bytes, SavedGame& out, std::string* error) {
    // The message holds a line break and an escape character. The log must show them as \n and
    // \x1b, so that text from a file cannot split the line or act on a terminal.
    if (decodes++ == 0) throw std::runtime_error("no class \"a\nb\x1b[2J\"");
    return SaveGraph::Decode(bytes, out, error);
}

// However the decoder fails, by throwing or by running out of memory, the
// load goes on as with any damaged file: one line, the file kept aside, the
// backup loaded.
TEST_F(SaveLoadTest, ADecoderThatThrowsFindsTheFileDamaged) {
    struct Case {
        const char* what;
        SaveLoad::Decoder decoder;
        std::string reason;
    };
    const Case cases[] = {
        {"out of memory", &OutOfMemoryOnce, "is damaged (decoding it needs more memory than there is)"},
        {"an exception quoting the file", &ThrowsOnce, "is damaged (no class \"a\\nb\\x1b[2J\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder();
        SaveTwice(save_);
        // These bytes are a sound save with gold 2. Only the decoder makes it count as damaged, so
        // the kept copy must match it exactly.
        const auto damaged = ReadBytes(File());

        StartMenu();
        decodes = 0;
        const SaveLoad::Decoder usual = SaveLoad::UseDecoder(c.decoder);
        log_.Expect("loaded the backup");
        const SaveLoad::LoadOutcome outcome = SaveLoad::LoadParameters(File());
        // Put back before any check, because an ASSERT that fails returns from the test at once
        // and would leave the throwing decoder in place.
        SaveLoad::UseDecoder(usual);
        EXPECT_EQ(outcome, SaveLoad::LoadOutcome::LoadedBackup);
        EXPECT_FALSE(GameState::loadPending);
        EXPECT_EQ(GameState::treasury->goldTotal, 1.0f);
        const auto problems = Problems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("save file " + File().string() + " " + c.reason + ", kept as " +
                                   File(".damaged").string() + "; loaded the backup " + File(".bak").string()),
                  std::string::npos)
            << problems[0];
        EXPECT_EQ(ReadBytes(File(".damaged")), damaged);
    }
}

TEST_F(SaveLoadTest, ADamagedBackupIsKeptAsideToo) {
    WriteBytes(File(), {1, 2, 3});
    WriteBytes(File(".bak"), {4, 5, 6});
    StartMenu();
    const References fresh = References::Now();
    log_.Expect("no save loaded");
    save_.LoadGame();
    EXPECT_FALSE(GameState::loadPending);
    EXPECT_EQ(References::Now(), fresh);
    const auto problems = Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("kept as " + File(".damaged").string()), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("kept as " + File(".bak.damaged").string()), std::string::npos) << problems[0];
    // Both files keep their own base name under the new suffix, so it stays clear which was the
    // save and which the backup.
    EXPECT_EQ(Names(folder_.Path()), (std::vector<std::string>{"ssave.bytes.bak.damaged", "ssave.bytes.damaged"}));
}

TEST_F(SaveLoadTest, AnUnusableFolderIsReportedAndSurvived) {
    WriteBytes(folder_ / "plain", {'x'});
    // "plain" is a regular file, so no folder can exist below it. This holds for root too, unlike
    // permission bits.
    engine::DataFolder::SetOverride(folder_ / "plain" / "outpost");
    log_.Expect("game not saved");
    save_.SaveGame();
    log_.Expect("no save loaded");
    StartMenu();
    save_.LoadGame();
    EXPECT_FALSE(GameState::loadPending);
    const auto problems = Problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find((folder_ / "plain" / "outpost").string()), std::string::npos) << problems[0];
    // The load reports a read failure here and does not take the path for a missing save, which
    // would have logged nothing.
    EXPECT_NE(problems[1].find("cannot be read"), std::string::npos) << problems[1];
}

TEST_F(SaveLoadTest, AFailedWriteKeepsThePreviousSaveAndItsBackup) {
    SaveTwice(save_);
    const auto before = ReadBytes(File());
    const auto backup = ReadBytes(File(".bak"));
    // A folder at the temporary name cannot be opened as a file, and the entry inside keeps a
    // plain remove from clearing it.
    fs::create_directories(folder_ / "ssave.bytes.tmp" / "blocker");  // the new file cannot be made
    GameState::treasury->goldTotal = 99.0f;
    log_.Expect("game not saved");
    save_.SaveGame();
    // Holds only if the new file is finished before the save or its backup is touched. Gold 99
    // would make a replaced file differ.
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_EQ(ReadBytes(File(".bak")), backup);
    const auto problems = Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(File(".tmp").string()), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(File().string() + " and its backup " + File(".bak").string() + " are unchanged"),
              std::string::npos)
        << problems[0];
}

TEST_F(SaveLoadTest, AStateWithoutItsRecordsIsNotSaved) {
    // Undoes SetUp's FillState. The save must notice the absent record, name it in the log and
    // leave no save file.
    GameState::ResetProcessState();  // the process start: no treasury yet
    log_.Expect("the state has no _characteristic");
    save_.SaveGame();
    EXPECT_FALSE(fs::exists(File()));
}

// Another game holds the data folder (its lock is taken here with a plain
// flock on the folder, as another process would): this one saves nothing and says so, and
// leaves a damaged save to the holder; once the holder is gone, it saves.
TEST_F(SaveLoadTest, AFolderAnotherGameHoldsIsNotWritten) {
    const int other = ::open(folder_.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // A flock belongs to the open file description, so this separate open conflicts with the
    // game's own lock even within one process. LOCK_NB makes a conflict fail at once instead of
    // waiting.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    std::string message;
    EXPECT_EQ(engine::DataFolderLock::Take(&message), engine::FolderLock::State::InUse);
    EXPECT_NE(message.find(folder_.Path().string() + " is in use by another game"), std::string::npos) << message;

    log_.Expect("in use by another game");
    save_.SaveGame();
    save_.SaveGame();
    EXPECT_FALSE(fs::exists(File()));
    // Two refused saves give two lines: the player is told each time that nothing was written.
    ASSERT_EQ(Problems().size(), 2u);
    EXPECT_NE(Problems()[0].find("game not saved: the data folder " + folder_.Path().string() + " is in use"),
              std::string::npos)
        << Problems()[0];

    WriteBytes(File(), {'x', 'y'});
    StartMenu();
    save_.LoadGame();
    // These two bytes are no save, and a load that held the folder would have moved them to
    // ".damaged". Without the lock the file keeps its name.
    EXPECT_EQ(Names(folder_.Path()), (std::vector<std::string>{"ssave.bytes"}));

    ::close(other);  // the other game ends
    log_.Clear();
    EXPECT_EQ(engine::DataFolderLock::Take(&message), engine::FolderLock::State::Held);
    FillState();
    log_.Expect("kept it as");
    save_.SaveGame();
    save_.SaveGame();
    // The first save does the move that the load had to leave undone; the second finds nothing
    // left to move and logs no problem.
    ASSERT_EQ(Problems().size(), 1u);  // the damaged save kept aside before the first
    EXPECT_NE(Problems()[0].find("kept it as " + File(".damaged").string()), std::string::npos);
    // The backup comes from the second save replacing the first. The damaged bytes went to their
    // own name and not into .bak.
    EXPECT_EQ(Names(folder_.Path()),
              (std::vector<std::string>{"ssave.bytes", "ssave.bytes.bak", "ssave.bytes.damaged"}));
    // Held here, the folder is in use for anyone else.
    const int late = ::open(folder_.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(late, 0);
    EXPECT_NE(::flock(late, LOCK_EX | LOCK_NB), 0);
    ::close(late);
    // The lock was taken for the process and not for the fixture, so it is given back here and
    // does not outlast the test.
    engine::DataFolderLock::Release();
}

}  // namespace
