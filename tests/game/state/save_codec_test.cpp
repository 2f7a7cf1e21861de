// The direct save codec against the general one, the crafted sizes that once
// exhausted memory, and null texts.
#include <gtest/gtest.h>

#include "tests/support/process_state.h"

#include <algorithm>
#include <limits>
#include <map>
#include <random>

#include "game/state/SaveDirect.h"
#include "game/state/SaveGraph.h"
#include "game/state/SaveGraphCodec.h"
#include "tests/game/state/save_fixture.h"

namespace {

using namespace save_test;
namespace nrbf = engine::nrbf;
using nrbf::Value;

// The direct codec is held to the general one: both must write the same bytes, and what the direct
// reader accepts must match what the general reader makes of it. Each test starts from the filled
// state and changes it as needed.
class SaveCodecTest : public testing_support::ProcessStateTest {
protected:
    void SetUp() override { FillState(); }
    // The library name is static and would carry over into later tests. Resetting it here also
    // covers a test that a failed ASSERT ends before its own reset.
    void TearDown() override { SaveGraph::SetLibraryName({}); }

};

std::vector<std::uint8_t> Direct(const SavedGame& data) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(SaveGraph::Encode(data, bytes, &error)) << error;
    return bytes;
}
std::vector<std::uint8_t> General(const SavedGame& data) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(SaveGraph::EncodeGeneral(data, bytes, &error)) << error;
    return bytes;
}
// The state both readers make of `bytes`, as the bytes it saves to (which
// show every value and the sharing); empty when the general reader refuses
// it. The direct reader may pass a stream on, but what it reads must match.
std::vector<std::uint8_t> BothRead(std::span<const std::uint8_t> bytes, bool directMustRead) {
    SavedGame direct, general;
    std::string error;
    const bool generalRead = SaveGraph::DecodeGeneral(bytes, general, &error);
    const bool directRead = SaveGraph::DecodeDirectOnly(bytes, direct);
    EXPECT_TRUE(!directMustRead || directRead);
    if (!generalRead) {
        EXPECT_FALSE(directRead) << "the direct reader took a stream the general one refuses: " << error;
        return {};
    }
    if (directRead) {
        EXPECT_EQ(General(direct), General(general));
    }
    return General(general);
}

// A state with every shape a list and a dictionary can take.
void ShapesState() {
    const Ref<SavedItem> sword = GameState::equipped->At(1);
    GameState::inventory->push_back(sword);                          // shared record
    GameState::productionSites->Add(2, GameState::productionSites->At(1));  // shared list
    GameState::inventory->push_back(nullptr);                         // one null
    for (int i = 0; i < 300; ++i) GameState::inventory->push_back(nullptr);  // a long run
    GameState::inventory->push_back(Item(7, "", SlotItem::Tree, nullptr));
    GameState::inventory->back()->iconName.reset();
    for (int i = 0; i < 3; ++i) GameState::inventory->push_back(nullptr);  // a short run at the end
    GameState::equipped->Add(8, nullptr);
    GameState::dungeonCooldowns->Remove(5);
    GameState::dungeonCooldowns->Add(-3, std::make_shared<DungeonEntranceRecord>(1, 2));  // takes the freed place
    GameState::fixedSites->Add(4, nullptr);
}

TEST_F(SaveCodecTest, TheDirectPathWritesTheGeneralBytesAndReadsThemBack) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a filled state", [] {}},
        {"a new game", [] { GameState::NewGame(); }},
        {"shared objects, nulls and runs", ShapesState},
        {"another library name",
         [] { SaveGraph::SetLibraryName("Game.Records, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null"); }},
        {"many objects", [] {
             for (int i = 0; i < 2000; ++i) {
                 auto bonuses = std::make_shared<List<ItemBonus>>();
                 for (int k = 0; k < i % 5; ++k) bonuses->push_back(Bonus(static_cast<BonusKind>(k), 0.5f * k, k % 2));
                 GameState::inventory->push_back(Item(i, "icon_" + std::to_string(i), SlotItem::Armor, bonuses));
             }
             for (int d = 0; d < 300; ++d) GameState::dungeonCooldowns->Set(d, std::make_shared<DungeonEntranceRecord>(d, -d));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillState();
        c.make();
        const SavedGame data = SavedGame::FromState();
        const std::vector<std::uint8_t> bytes = Direct(data);
        ASSERT_EQ(bytes, General(data));
        // Saving twice gives the same bytes: nothing of one save leaks into the next.
        EXPECT_EQ(Direct(data), bytes);
        EXPECT_EQ(BothRead(bytes, true), bytes);
        SaveGraph::SetLibraryName({});
    }
}

TEST_F(SaveCodecTest, DamagedBytesReadTheSameOnBothPaths) {
    FillState();
    ShapesState();
    const std::vector<std::uint8_t> bytes = Direct(SavedGame::FromState());
    std::mt19937 rng(99);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> damaged = bytes;
        const int flips = 1 + static_cast<int>(rng() % 3);
        for (int f = 0; f < flips; ++f) damaged[rng() % damaged.size()] ^= static_cast<std::uint8_t>(1 + rng() % 255);
        if (rng() % 8 == 0) damaged.resize(rng() % damaged.size());
        BothRead(damaged, false);
        SavedGame out;
        std::string error;
        if (!SaveGraph::Decode(damaged, out, &error)) {
            ASSERT_FALSE(error.empty());
        }
        if (HasFailure()) return;
    }
}

// Where a stream repeats what came before (another box of an enumeration,
// another record of the class just read, another list of the same element
// class), the direct reader takes the repeat with fewer checks. A repeat
// that differs from the first in an id or a name must still be refused, or
// read, exactly as the general path does.
TEST_F(SaveCodecTest, RepeatsThatDifferFromTheFirstReadTheSameOnBothPaths) {
    for (int i = 0; i < 6; ++i) {
        auto bonuses = std::make_shared<List<ItemBonus>>();
        bonuses->push_back(Bonus(BonusKind::Regen, 0.5f * i, true));
        bonuses->push_back(Bonus(BonusKind::AttackDamage, 1.0f, false));
        GameState::inventory->push_back(Item(200 + i, "icon", SlotItem::Armor, bonuses));
    }
    const std::vector<std::uint8_t> bytes = Direct(SavedGame::FromState());

    struct Seen : nrbf::RecordObserver {
        std::vector<nrbf::RecordEvent> records;
        void OnRecord(const nrbf::RecordEvent& r) override {
            records.push_back(r);
            records.back().layout = nullptr;  // valid during the call only
            records.back().array = nullptr;
            records.back().member = {};
            records.back().text = {};
        }
    } seen;
    nrbf::DecodeOptions options;
    options.observer = &seen;
    ASSERT_TRUE(nrbf::Decode(bytes, options));

    auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
    };
    // Per class id, the ClassWithId records that share it, top-level ones
    // and boxes inside records apart.
    std::map<std::pair<bool, std::int32_t>, std::vector<const nrbf::RecordEvent*>> repeats;
    std::vector<const nrbf::RecordEvent*> arrays;
    for (const nrbf::RecordEvent& r : seen.records) {
        if (r.type == nrbf::wire::kClassWithId) repeats[{r.depth == 1, r.metadataId}].push_back(&r);
        if (r.type == nrbf::wire::kBinaryArray && bytes[r.offset + 14] == static_cast<std::uint8_t>(nrbf::BinaryType::Class)) {
            arrays.push_back(&r);
        }
    }
    int boxes = 0, tops = 0;
    for (const auto& [key, run] : repeats) {
        for (std::size_t k = 1; k < run.size(); ++k) {
            SCOPED_TRACE((key.first ? "top-level record " : "box ") + std::to_string(run[k]->offset));
            std::vector<std::uint8_t> twice = bytes;  // the id of the run's first record again
            put32(twice, run[k]->offset + 1, run[0]->id);
            // An object's id twice is refused; a box's id is never referred
            // to, and the general path lets it repeat.
            SavedGame out;
            std::string error;
            EXPECT_EQ(SaveGraph::DecodeGeneral(twice, out, &error), !key.first);
            BothRead(twice, false);
            ++(key.first ? tops : boxes);
        }
    }
    EXPECT_GT(boxes, 10);
    EXPECT_GT(tops, 10);

    ASSERT_GE(arrays.size(), 3u);
    for (const char replacement : {'[', ',', 'B', '\x80'}) {
        SCOPED_TRACE(std::string("element class name starting with ") + replacement);
        std::vector<std::uint8_t> renamed = bytes;  // the same length, another first byte
        renamed[arrays[2]->offset + 16] = static_cast<std::uint8_t>(replacement);
        BothRead(renamed, false);
    }
}

// Texts are checked a word at a time: a byte that is not valid UTF-8 must be
// found wherever it sits, in texts of every length around a word's size.
TEST_F(SaveCodecTest, ABadByteAnywhereInATextIsRefusedOnBothPaths) {
    GameState::NewGame();
    for (std::size_t length = 1; length <= 20; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            SCOPED_TRACE("length " + std::to_string(length) + ", bad byte at " + std::to_string(at));
            std::string icon(length, 'q');
            icon[at] = 'Z';  // where the bad byte goes
            GameState::inventory->clear();
            GameState::inventory->push_back(Item(1, icon, SlotItem::Armor, nullptr));
            std::vector<std::uint8_t> bytes = Direct(SavedGame::FromState());
            EXPECT_FALSE(BothRead(bytes, true).empty());  // the text as written reads
            const auto text = std::search(bytes.begin(), bytes.end(), icon.begin(), icon.end());
            ASSERT_NE(text, bytes.end());
            text[static_cast<std::ptrdiff_t>(at)] = 0xFF;  // never valid in UTF-8
            SavedGame out;
            EXPECT_FALSE(SaveGraph::DecodeDirectOnly(bytes, out));
            std::string error;
            EXPECT_FALSE(SaveGraph::Decode(bytes, out, &error));
            if (HasFailure()) return;
        }
    }
}

// A new game's save whose inventory claims 2^31-1 elements, all in one null
// run of five bytes: reserving by `_size` once asked for 32 GB.
std::vector<std::uint8_t> CraftedSave() {
    GameState::NewGame();
    nrbf::Graph g = SaveGraph::Build(SavedGame::FromState());
    const nrbf::ObjectRef inventory = g.MemberObject(g.Root(), "_ItemObgAllInventa");
    constexpr std::int32_t kHuge = std::numeric_limits<std::int32_t>::max();
    const nrbf::ObjectRef items = g.AddArray(
        nrbf::ArrayInfo::OneDimensional(nrbf::TypeInfo::Class("SaveItemObg", SaveGraph::LibraryName()), kHuge),
        {Value::NullRun(kHuge)});
    EXPECT_TRUE(g.SetMember(inventory, "_items", Value::Reference(items)));
    EXPECT_TRUE(g.SetMember(inventory, "_size", Value::Int32(kHuge)));
    nrbf::EncodeResult encoded = nrbf::Encode(g);
    EXPECT_TRUE(encoded) << encoded.error->Message();
    return encoded.bytes;
}

TEST_F(SaveCodecTest, ACraftedSizeIsRefusedWithoutReservingIt) {
    const std::vector<std::uint8_t> bytes = CraftedSave();
    EXPECT_LT(bytes.size(), 5000u);
    const std::string expected = "_ItemObgAllInventa._size: is 2147483647, more elements than the file holds";
    SavedGame out;
    std::string error;
    EXPECT_FALSE(SaveGraph::Decode(bytes, out, &error));
    EXPECT_EQ(error, expected);
    EXPECT_FALSE(SaveGraph::DecodeDirectOnly(bytes, out));
    const nrbf::DecodeResult decoded = nrbf::Decode(bytes);
    ASSERT_TRUE(decoded);
    error.clear();
    EXPECT_FALSE(SaveGraph::Read(*decoded.graph, out, &error));
    EXPECT_EQ(error, expected);

    // Many lists sharing one array of nulls may not multiply it either.
    for (int i = 0; i < 200; ++i) {
        GameState::inventory->push_back(Item(i, "x", SlotItem::Armor, std::make_shared<List<ItemBonus>>()));
    }
    nrbf::Graph g = SaveGraph::Build(SavedGame::FromState());
    constexpr std::int32_t kRun = 20000;
    const nrbf::ObjectRef nulls = g.AddArray(
        nrbf::ArrayInfo::OneDimensional(nrbf::TypeInfo::Class("Achivka", SaveGraph::LibraryName()), kRun),
        {Value::NullRun(kRun)});
    for (std::uint32_t i = 0; i < g.ObjectCount(); ++i) {
        const nrbf::ClassLayout* layout = g.LayoutOf(nrbf::ObjectRef{i});
        if (!layout || !layout->name.starts_with("System.Collections.Generic.List`1[[Achivka")) continue;
        g.SetMember(nrbf::ObjectRef{i}, "_items", Value::Reference(nulls));
        g.SetMember(nrbf::ObjectRef{i}, "_size", Value::Int32(kRun));
    }
    const std::vector<std::uint8_t> shared = nrbf::Encode(g).bytes;
    error.clear();
    EXPECT_FALSE(SaveGraph::Decode(shared, out, &error));
    EXPECT_NE(error.find("is 20000, more elements than the file holds"), std::string::npos) << error;
}

TEST_F(SaveCodecTest, ANullTextStaysNull) {
    GameState::equipped->At(1)->iconName.reset();
    const SavedGame data = SavedGame::FromState();
    const std::vector<std::uint8_t> bytes = Direct(data);
    const nrbf::DecodeResult decoded = nrbf::Decode(bytes);
    ASSERT_TRUE(decoded);
    SavedGame back;
    std::string error;
    ASSERT_TRUE(SaveGraph::Decode(bytes, back, &error)) << error;
    EXPECT_FALSE(back.equipped->At(1)->iconName.has_value());
    EXPECT_EQ(back.equipped->At(3)->iconName, "Шлем");
    EXPECT_EQ((*back.inventory)[1]->iconName, "");  // empty is not null
    EXPECT_EQ(Direct(back), bytes);
}

}  // namespace
