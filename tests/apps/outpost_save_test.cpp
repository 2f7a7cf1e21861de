// outpost-save, run as a program.
#include <gtest/gtest.h>

#include <limits>

#include "apps/outpost-save/save_json.h"
#include "engine/platform/data_folder.h"
#include "game/state/SaveDirect.h"
#include "game/state/SaveGraph.h"
#include "game/state/SaveGraphCodec.h"
#include "game/state/SaveLoad.h"
#include "tests/engine/nrbf/stream_builder.h"
#include "tests/game/state/save_fixture.h"
#include "tests/interop/json_compare.h"
#include "tests/interop/process.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace {

using namespace save_test;
using outpost::save_json::Json;
namespace nrbf = engine::nrbf;

// Gives each test a scratch folder holding one save of the fixture's game state, and runs the tool
// as a separate process against it. Expected values come from the game's own code in this process,
// so the tests compare the two programs through files, output text and exit codes.
class OutpostSaveTest : public testing_support::ProcessStateTest {
protected:
    void SetUp() override {
        FillState();
        ASSERT_TRUE(SaveLoad::SaveParameters(Save()));
    }

    static test_process::Result Tool(std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.begin(), OUTPOST_SAVE_TOOL);
        return test_process::Run(args, input);
    }
    // The name matters: `dump` without a file argument has to find this very file in the folder
    // given by `--data-dir`.
    fs::path Save() const { return folder_ / "ssave.bytes"; }

    static SavedGame Decode(const fs::path& file) {
        SavedGame data;
        std::string error;
        // `ASSERT_TRUE` cannot be used here, because it returns without a value and this function
        // returns one; after a failed decode the caller gets `data` as far as it was filled.
        EXPECT_TRUE(SaveGraph::Decode(ReadBytes(file), data, &error)) << error;
        return data;
    }

    ScratchFolder folder_{"outpost_save_test"};
    testing_support::LogCapture log_;
};

TEST_F(OutpostSaveTest, DumpPrintsTheSaveAsJson) {
    const auto r = Tool({"dump", Save().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json dumped = Json::parse(r.out);
    // The expected side goes through `save_json` too, so a change in that conversion could alter
    // both sides alike; the literal values below pin the format itself.
    const std::string diff = test_json::Difference(dumped, outpost::save_json::ToJson(SavedGame::FromState()));
    EXPECT_TRUE(diff.empty()) << diff;
    EXPECT_EQ(dumped["_selPers"], Json({{"name", "girl"}, {"value", 1}}));
    EXPECT_EQ(dumped["_SlotsAll"][0]["key"], 1);
    // A shared object is written out once, with an `$id`, and later uses refer to it. The item in
    // slot 1 comes first in the dump and carries the list; the first inventory item uses the same
    // list and so holds only a `$ref` to 1.
    EXPECT_EQ(dumped["_SlotsAll"][0]["value"]["_achivkaList"]["$id"], 1);
    EXPECT_EQ(dumped["_ItemObgAllInventa"][0]["_achivkaList"], Json({{"$ref", 1}}));
    EXPECT_EQ(dumped["_SlotsAll"][1]["value"]["_iconName"], "Шлем");
    // Widened to double, this float is 85.69000244140625, which is not the text expected here.
    EXPECT_EQ(dumped["_bacPac"]["_maxBackAPcTemp"].dump(), "85.69");  // the float's shortest text

    // Without FILE: the save in the data folder.
    const auto fromFolder = Tool({"--data-dir", folder_.Path().string(), "dump"});
    EXPECT_EQ(fromFolder.exitCode, 0) << fromFolder.err;
    EXPECT_EQ(fromFolder.out, r.out);
}

TEST_F(OutpostSaveTest, WriteBuildsTheSaveBackSharingIncluded) {
    const std::string json = Tool({"dump", Save().string()}).out;
    const fs::path fromStdin = folder_ / "stdin.bytes";
    const auto r = Tool({"write", "-", fromStdin.string()}, json);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadBytes(fromStdin), ReadBytes(Save()));  // the same graph gives the same bytes

    // The unnamed stream is destroyed at the end of this statement, which closes and flushes the
    // file before the tool opens it.
    std::ofstream(folder_ / "save.json") << json;
    const fs::path fromFile = folder_ / "file.bytes";
    ASSERT_EQ(Tool({"write", (folder_ / "save.json").string(), fromFile.string()}).exitCode, 0);
    const SavedGame back = Decode(fromFile);
    // The item in slot 1 and the first inventory item must still share one list. Two lists with
    // equal contents would mean that the sharing was lost.
    EXPECT_EQ(back.equipped->At(1)->bonuses, back.inventory->front()->bonuses);
    EXPECT_TRUE(nrbf::Equivalent(SaveGraph::Build(back), SaveGraph::Build(SavedGame::FromState())));
}

TEST_F(OutpostSaveTest, WriteRejectsBadJsonAndWritesNothing) {
    const Json good = Json::parse(Tool({"dump", Save().string()}).out);
    auto with = [&](const std::function<void(Json&)>& change) {
        Json j = good;
        change(j);
        return j.dump();
    };
    struct Case {
        const char* what;
        std::string json;
        const char* fragment;
    };
    // Apart from the first, the fragments name the faulty member, so an error reported in the
    // wrong place is caught. The range case uses 1 << 40 = 1099511627776, above the Int32 maximum
    // of 2147483647. The case of another type points an inventory item at `$ref` 1, which is the
    // shared list, and the repeated key depends on the fixture already having key 5 in
    // `_dangeOpen`.
    const Case cases[] = {
        {"not JSON", "{\"_tutorSow\": tru", "not valid JSON"},
        {"a missing member", with([](Json& j) { j.erase("_kazna"); }), "top level: missing member _kazna"},
        {"an unknown member", with([](Json& j) { j["_kazna"]["_gems"] = 1; }), "_kazna: unknown member _gems"},
        {"a wrong type", with([](Json& j) { j["_kazna"]["_goldTotal"] = "lots"; }), "_kazna._goldTotal: expected a number"},
        {"an integer out of range", with([](Json& j) { j["_scenLoad"] = 1LL << 40; }), "_scenLoad: out of the Int32 range"},
        {"an unknown enumeration name", with([](Json& j) { j["_selPers"] = "robot"; }), "_selPers: unknown name robot"},
        {"a reference to nothing", with([](Json& j) { j["_ItemObgAllInventa"][0]["_achivkaList"] = {{"$ref", 9}}; }),
         "_ItemObgAllInventa[0]._achivkaList: $ref 9 names no object"},
        {"a reference to another type", with([](Json& j) { j["_ItemObgAllInventa"][0] = {{"$ref", 1}}; }),
         "_ItemObgAllInventa[0]: $ref 1 names an object of another type"},
        {"a repeated key", with([](Json& j) { j["_dangeOpen"][1]["key"] = 5; }), "_dangeOpen[1]: key 5 appears twice"},
        {"a null record", with([](Json& j) { j["_kazna"] = nullptr; }), "_kazna is null"},
    };
    const fs::path out = folder_ / "out.bytes";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = Tool({"write", "-", out.string()}, c.json);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(OutpostSaveTest, CheckSaysWhetherTheFileLoadsAndWhyNot) {
    const auto ok = Tool({"check", Save().string()});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_NE(ok.out.find("loads (2 items in the inventory, 2 equipped"), std::string::npos) << ok.out;

    auto bytes = ReadBytes(Save());
    // The last record, `MessageEnd`, is a single byte. Cutting it off leaves every other record
    // whole, so the file is refused only for lacking its end.
    bytes.resize(bytes.size() - 1);
    WriteBytes(folder_ / "cut.bytes", bytes);
    const auto cut = Tool({"check", (folder_ / "cut.bytes").string()});
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_NE(cut.out.find("does not load"), std::string::npos) << cut.out;
    EXPECT_NE(cut.out.find("MessageEnd"), std::string::npos) << cut.out;

    const auto missing = Tool({"check", (folder_ / "none.bytes").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("no such file"), std::string::npos) << missing.out;
}

// Saves that decode but hold values the game cannot count with: check names
// each, and the game's load holds the character level at its bounds where
// it keeps the others and refuses their upgrade; it logs every one.
TEST_F(OutpostSaveTest, CheckReportsValuesTheGameCannotUseAndTheLoadHoldsThem) {
    constexpr int kIntMax = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        void (*change)();
        const char* message;
        int heldLevel;  // the character level after the game's load
    };
    // Level 2147483647 is held at 486 and -5 at 0, the two bounds. The other cases leave the
    // character level alone, so 2, the fixture's level, must come back. The building message is
    // matched only up to the words before the price, so the test does not depend on how 1e30 is
    // printed.
    const Case cases[] = {
        {"highest int level", [] { GameState::treasury->level = kIntMax; },
         "the character level 2147483647 is outside 0 to 486", 486},
        {"negative level", [] { GameState::treasury->level = -5; }, "the character level -5 is outside 0 to 486", 0},
        {"backpack level", [] { GameState::backpack->backpackLevel = kIntMax; },
         "the backpack: the level 2147483647 is outside 0 to its highest level 30", 2},
        {"item price", [] { GameState::inventory->front()->price = -1; }, "inventory item 0: the price -1 is not a price", 2},
        {"item highest level", [] { GameState::equipped->At(1)->maxLevel = 1000; },
         "the item in slot 1: the highest level 1000 is outside 0 to 30", 2},
        {"building start price", [] { GameState::productionSites->At(1)->back()->startUpgradePrice = 1e30f; },
         "building 1 of scene 1: the start cost", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Refilled for every case; otherwise a bad value kept by the previous load would end up in
        // this file as well.
        FillState();
        c.change();
        const fs::path file = folder_ / "hostile.bytes";
        ASSERT_TRUE(SaveLoad::SaveParameters(file));
        const auto r = Tool({"check", file.string()});
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_NE(r.out.find(std::string("a value the game cannot use: ") + c.message), std::string::npos) << r.out;

        log_.Clear();
        log_.Expect("holds values the game cannot use");
        // Starts a new game before loading, so the level read below must come from the file and
        // not be left over from the state that was saved.
        GameState::NewGame();
        ASSERT_EQ(SaveLoad::LoadParameters(file), SaveLoad::LoadOutcome::Loaded);
        EXPECT_EQ(GameState::treasury->level, c.heldLevel);
        EXPECT_TRUE(log_.Contains(std::string("holds values the game cannot use: ") + c.message));
    }
}

TEST_F(OutpostSaveTest, ResaveLoadsAndSavesAsTheGameDoes) {
    // A file as another writer left it: unusedInt set, which the game drops.
    Json j = Json::parse(Tool({"dump", Save().string()}).out);
    j["SaveInt"] = 7;
    const fs::path in = folder_ / "in.bytes";
    ASSERT_EQ(Tool({"write", "-", in.string()}, j.dump()).exitCode, 0);

    const fs::path out = folder_ / "out.bytes";
    const auto r = Tool({"resave", in.string(), out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Byte equality with the untouched save shows two things at once: the 7 is gone, and
    // everything else came through a load and a save unchanged.
    EXPECT_EQ(ReadBytes(out), ReadBytes(Save()));

    // A damaged file is treated as the game treats it: kept aside.
    WriteBytes(in, {1, 2, 3});
    // Three bytes are too few even for the stream header, so loading fails. The command exits with
    // 1 and names the file the bytes were kept in, which is the input's name with `.damaged`
    // added.
    const auto bad = Tool({"resave", in.string(), out.string()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("kept as " + in.string() + ".damaged"), std::string::npos) << bad.err;
}

// A running game holds the folder (its lock taken here, as the game takes
// it): write and resave into it are refused in one line and write nothing;
// the reading commands run beside the game. Once it ends, writing works.
TEST_F(OutpostSaveTest, AFolderARunningGameHoldsIsNotWrittenInto) {
    const fs::path out = folder_ / "out.bytes";
    const std::string json = Tool({"dump", Save().string()}).out;
    const auto before = ReadBytes(Save());
    // `written` is the output path the error message has to name. The last case resaves the file
    // onto itself, which is why the save's bytes are compared after each refusal.
    const struct Case {
        std::vector<std::string> args;
        std::string input;
        fs::path written;
    } writers[] = {
        {{"write", "-", out.string()}, json, out},
        {{"resave", Save().string(), out.string()}, "", out},
        {{"resave", Save().string(), Save().string()}, "", Save()},
    };
    {
        // Taken in the test's process while the tool runs in its own, so the lock has to work
        // between processes. It is released when `game` goes out of scope at the end of this
        // block, and the writers run after it depend on that.
        engine::FolderLock game;
        std::string error;
        ASSERT_EQ(game.Take(folder_.Path(), &error), engine::FolderLock::State::Held) << error;
        for (const Case& c : writers) {
            SCOPED_TRACE(c.args[0] + " " + c.args.back());
            const auto r = Tool(c.args, c.input);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.err, "outpost-save: " + c.written.string() + ": not written: the data folder " +
                                 folder_.Path().string() + " is in use by another game\n");
            EXPECT_FALSE(fs::exists(out));
            EXPECT_EQ(ReadBytes(Save()), before);
        }
        for (const char* reader : {"dump", "check", "records"}) {
            EXPECT_EQ(Tool({reader, Save().string()}).exitCode, 0) << reader;
        }
    }
    for (const Case& c : writers) {
        const auto r = Tool(c.args, c.input);
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(OutpostSaveTest, RecordsListsEveryRecordWithItsOffset) {
    const auto r = Tool({"records", Save().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line, last;
    std::getline(lines, line);
    // The offset fills eight columns, right-aligned, followed by two spaces; the parsing further
    // down relies on this layout.
    EXPECT_EQ(line, "       0  SerializationHeader root=1 header=-1 version=1.0");
    long previous = -1;
    std::size_t count = 1;
    while (std::getline(lines, line)) {
        const long offset = std::stol(line.substr(0, 8));
        EXPECT_GT(offset, previous) << line;
        previous = offset;
        last = line;
        ++count;
    }
    EXPECT_NE(r.out.find("BinaryLibrary id=2 \"Assembly-CSharp, Version=0.0.0.0"), std::string::npos);
    EXPECT_NE(r.out.find("ClassWithMembersAndTypes id=1 PlayerDataV members=18 library=2"), std::string::npos);
    EXPECT_NE(r.out.find("  _selPers: ClassWithMembersAndTypes"), std::string::npos);
    EXPECT_NE(r.out.find("_iconName: BinaryObjectString"), std::string::npos);
    EXPECT_EQ(last.substr(8), "  MessageEnd");
    EXPECT_GT(count, 50u);

    auto bytes = ReadBytes(Save());
    // The first 200 bytes hold the 17-byte header whole, and the cut falls before the end of the
    // stream, so there is a listing to print and then a fault.
    bytes.resize(200);
    WriteBytes(folder_ / "cut.bytes", bytes);
    const auto cut = Tool({"records", (folder_ / "cut.bytes").string()});
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_NE(cut.err.find("record at byte"), std::string::npos) << cut.err;
    EXPECT_NE(cut.err.find(": truncated: "), std::string::npos) << cut.err;
    // The records before the fault are listed.
    EXPECT_EQ(cut.out.rfind("       0  SerializationHeader", 0), 0u) << cut.out;
}

// Names and strings from a file may hold newlines, ESC and NUL: every
// message and listing quoting them escapes them, so each stays on its lines
// and nothing reaches the terminal raw.
TEST_F(OutpostSaveTest, ControlCharactersOfNamesInTheFileAreEscaped) {
    using namespace std::string_literals;
    using nrbf_test::Bytes;
    // The `s` suffix keeps all 17 bytes. Built from a plain literal, the string would end at the
    // NUL and the `V` would be missing.
    const std::string name = "Player\nData\x1b[2J\0V"s;
    const std::string escaped = "Player\\nData\\x1b[2J\\x00V";
    // Decodes, but is no save: the save reader names the class it found.
    const Bytes foreign = Bytes::Around(Bytes().Class(1, name, {nrbf_test::StringMember(name)}, 2).String(2, name));
    // The decoder refuses it, naming the member.
    const Bytes broken = Bytes::Around(Bytes().Class(1, "C", {{name, 9, {}}}, 2));
    WriteBytes(folder_ / "foreign.bytes", foreign.v);
    WriteBytes(folder_ / "broken.bytes", broken.v);

    // Newline is let through here, as the output has lines of its own; the line counts below cover
    // it. The cast matters where `char` is signed: a UTF-8 byte such as 0xD0 would be -48 there
    // and count as below 0x20.
    const auto rawControl = [](const std::string& text) {
        return std::any_of(text.begin(), text.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return (u < 0x20 && u != '\n') || u == 0x7f;
        });
    };
    const auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    for (const char* file : {"foreign.bytes", "broken.bytes"}) {
        SCOPED_TRACE(file);
        const std::string path = (folder_ / file).string();
        const auto check = Tool({"check", path});
        EXPECT_EQ(check.exitCode, 1);
        // One newline is the message's own ending; an unescaped name would add a second.
        EXPECT_EQ(lines(check.out), 1) << check.out;
        EXPECT_NE(check.out.find(escaped), std::string::npos) << check.out;
        const auto dump = Tool({"dump", path});
        EXPECT_EQ(dump.exitCode, 1);
        EXPECT_EQ(lines(dump.err), 1) << dump.err;
        const auto records = Tool({"records", path});
        EXPECT_NE((records.out + records.err).find(escaped), std::string::npos) << records.out << records.err;
        EXPECT_LE(lines(records.err), 1) << records.err;
        std::istringstream listing(records.out);
        for (std::string line; std::getline(listing, line);) {
            // Column 7 holds the last digit of the offset. Had the newline in the name been
            // printed raw, the next line would begin with `Data`, ESC and `[2J`, which puts `J` in
            // column 7, and fail. The length test comes first so that `line[7]` exists.
            EXPECT_TRUE(line.size() > 10 && std::isdigit(static_cast<unsigned char>(line[7]))) << line;
        }
        for (const auto* text : {&check.out, &check.err, &dump.out, &dump.err, &records.out, &records.err}) {
            EXPECT_FALSE(rawControl(*text)) << *text;
        }
    }
}

TEST_F(OutpostSaveTest, WrongUsageExitsWithTwo) {
    // Exit code 2 is for a command line that cannot be run, 1 for a command that ran and failed.
    // The cases are no command, an unknown one, too many arguments, too few, an option without its
    // value and an unknown option.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"explode"}, {"dump", "a", "b"}, {"write", "only-one"}, {"--data-dir"}, {"--colour", "dump"}}) {
        const auto r = Tool(args);
        EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage: outpost-save"), std::string::npos) << r.err;
    }
}

// A library name no save can hold is refused before anything is written,
// where the tool used to write a save its own check refused.
TEST_F(OutpostSaveTest, ALibraryNameNoSaveCanHoldIsRefusedUpFront) {
    using namespace std::string_literals;
    for (const std::string& name : {"Lib\x01\nX"s, "Lib]"s, "Lib, =1"s, "Lib\x7f"s}) {
        SCOPED_TRACE(name);
        const fs::path out = folder_ / "out.bytes";
        const auto r = Tool({"--library", name, "resave", Save().string(), out.string()});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("is not a library name a save can hold"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\x01'), std::string::npos) << "quoted escaped";
        EXPECT_FALSE(fs::exists(out));
    }
    const fs::path out = folder_ / "named.bytes";
    // A comma and `=` are accepted in a well-formed name, so the refusals above are about form,
    // not about these characters as such.
    ASSERT_EQ(Tool({"--library", "Lib, Version=1.0", "resave", Save().string(), out.string()}).exitCode, 0);
    EXPECT_EQ(Tool({"check", out.string()}).exitCode, 0);
}

// --- a record of the tests' own ------------------------------------------------

struct Gem {
    int _carat = 0;
    Character _owner = Character::boy;
    // The member a new version adds: this one line is all it takes.
    float _shine = 0.0f;

    static constexpr std::string_view kRecordName = "Gem";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        // The order of these calls is the member order in the save, so `_shine` gets index 2.
        // `Self` is a template parameter so that one description can serve both a const record
        // being written and a mutable one being read.
        f("_carat", r._carat)("_owner", r._owner)("_shine", r._shine);
    }
};

struct Chest {
    bool open = false;
    NullableString _label;
    Ref<Gem> _best;
    Ref<List<Gem>> _gems;
    Ref<Dictionary<int, Ref<List<Gem>>>> _bySlot;

    static constexpr std::string_view kRecordName = "Chest";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        // The names given here are what the save holds, not the C++ ones: the member `open` is
        // stored as `_open`.
        f("_open", r.open)("_label", r._label)("_best", r._best)("_gems", r._gems)("_bySlot", r._bySlot);
    }
};

// Takes one filled `Chest` through the paths that use its description: the graph and direct
// writers, both readers, and JSON in both directions. `_shine` is followed through them, so a path
// that kept its own list of members would lose it and fail.
TEST(SaveRecordDescription, AMemberAddedToADescriptionReachesTheSaveTheDumpAndTheTool) {
    const std::string lib = "Chests, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    Chest chest;
    chest.open = true;
    chest._label = "oak";
    chest._best = std::make_shared<Gem>(Gem{3, Character::girl, 0.75f});
    // `_best` is also element 0, and the null in the middle has to keep its place for the third
    // gem to be found at index 2. Slot 7 below then shares the whole list.
    chest._gems = std::make_shared<List<Gem>>(List<Gem>{chest._best, nullptr, std::make_shared<Gem>(Gem{1, Character::boy, 2.5f})});
    chest._bySlot = std::make_shared<Dictionary<int, Ref<List<Gem>>>>();
    chest._bySlot->Add(7, chest._gems);

    // The save, both ways and on both paths.
    nrbf::Graph graph = outpost::save::GraphBuilder(lib).Finish(chest);
    const nrbf::ObjectRef gem = graph.MemberObject(graph.Root(), "_best");
    ASSERT_NE(graph.LayoutOf(gem), nullptr);
    EXPECT_EQ(graph.LayoutOf(gem)->IndexOf("_shine"), 2);
    EXPECT_EQ(graph.Member(gem, "_shine")->AsSingle(), 0.75f);
    const std::vector<std::uint8_t> general = nrbf::Encode(graph).bytes;
    std::vector<std::uint8_t> direct;
    ASSERT_TRUE(outpost::save::DirectWriter(lib).Run(chest, direct));
    // The two writers must agree byte for byte. Below, the direct reader is fed one output and the
    // graph reader the other.
    EXPECT_EQ(direct, general);

    Chest fromDirect;
    ASSERT_TRUE(outpost::save::DirectReader(direct).Run(fromDirect));
    Chest fromGraph;
    const nrbf::DecodeResult decoded = nrbf::Decode(general);
    ASSERT_TRUE(decoded);
    outpost::save::GraphReader reader(*decoded.graph, outpost::save::ElementBudget(general.size()));
    ASSERT_TRUE(reader.Run(fromGraph)) << reader.Error();
    for (const Chest* back : {&fromDirect, &fromGraph}) {
        EXPECT_EQ(back->_best->_shine, 0.75f);
        EXPECT_EQ((*back->_gems)[2]->_shine, 2.5f);
        EXPECT_EQ((*back->_gems)[0], back->_best);  // shared, as written
        EXPECT_EQ(back->_bySlot->At(7), back->_gems);
        EXPECT_EQ(back->_label, "oak");
    }

    // The dump and the save tool's JSON, both ways.
    const outpost::save_json::Json j = outpost::save_json::RecordToJson(chest);
    EXPECT_EQ(j["_best"]["_shine"], 0.75);
    EXPECT_EQ(j["_best"]["_owner"]["name"], "girl");
    Chest fromJson;
    std::string error;
    ASSERT_TRUE(outpost::save_json::RecordFromJson(j, fromJson, &error)) << error;
    EXPECT_EQ((*fromJson._gems)[2]->_shine, 2.5f);
    outpost::save_json::Json missing = j;
    // A member left out of the JSON is an error that names its path, not a value filled in from
    // the default 0.
    missing["_best"].erase("_shine");
    EXPECT_FALSE(outpost::save_json::RecordFromJson(missing, fromJson, &error));
    EXPECT_EQ(error, "_best: missing member _shine");
}

}  // namespace
