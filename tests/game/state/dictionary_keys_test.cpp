// Keys that come from outside the program (a save file, play) never stop it:
// a key named twice is refused with a message or ignored, never an assert.
#include <gtest/gtest.h>

#include <string>

#include "game/state/SavedGame.h"
#include "game/state/SaveGraph.h"
#include "tests/game/state/save_fixture.h"
#include "tests/support/process_state.h"

namespace {

using namespace save_test;
namespace nrbf = engine::nrbf;

using DictionaryKeysTest = testing_support::ProcessStateTest;

// A save whose dictionary `member` names its first key a second time.
std::vector<std::uint8_t> SaveRepeatingAKey(const char* member) {
    // The graph is built from the current GameState, so the caller has to fill the state first.
    nrbf::Graph g = SaveGraph::Build(SavedGame::FromState());
    const nrbf::ObjectRef pairs = g.MemberObject(g.MemberObject(g.Root(), member), "KeyValuePairs");
    // A repeat needs a second pair to overwrite. EXPECT is used because GoogleTest's ASSERT macros
    // cannot return from a function that yields a value.
    EXPECT_GE(g.ElementCount(pairs), 2u) << member;
    const nrbf::ObjectRef first = g.Element(pairs, 0).AsReference();
    const nrbf::ObjectRef second = g.Element(pairs, 1).AsReference();
    // Only the second pair's key changes and the number of pairs stays the same, so the repeated
    // key is the one thing wrong with the save.
    EXPECT_TRUE(g.SetMember(second, "key", *g.Member(first, "key")));
    nrbf::EncodeResult encoded = nrbf::Encode(g);
    EXPECT_TRUE(encoded) << member;
    return encoded.bytes;
}

TEST_F(DictionaryKeysTest, ASaveThatRepeatsAKeyIsRefusedWithItsPath) {
    FillState();
    auto bridge = std::make_shared<FixedSiteRecord>();
    bridge->building = Building::Bridge;
    // SaveRepeatingAKey needs two pairs in the dictionary it alters, so fixedSites gets key 4 on
    // top of what FillState put there.
    GameState::fixedSites->Add(4, std::make_shared<List<FixedSiteRecord>>(List<FixedSiteRecord>{bridge}));

    struct Case {
        const char* member;
        const char* message;
    };
    // The key in each message is that of the dictionary's first pair, which was copied over the
    // second: 5 for _dangeOpen, 1 for the others.
    const Case cases[] = {
        {"_SlotsAll", "_SlotsAll[key 1]: the key appears twice"},
        {"_buildingHomeSave", "_buildingHomeSave[key 1]: the key appears twice"},
        {"_buildingNoUpdateSave", "_buildingNoUpdateSave[key 1]: the key appears twice"},
        {"_dangeOpen", "_dangeOpen[key 5]: the key appears twice"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = SaveRepeatingAKey(c.member);
        // Declared inside the loop so that a treasury left by one case cannot affect the check in
        // the next.
        SavedGame out;
        std::string error;
        EXPECT_FALSE(SaveGraph::Decode(bytes, out, &error)) << c.member;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(out.treasury, nullptr) << c.member << ": nothing of a refused save is kept";
    }
}

// Add reports a present key by returning false and keeps the old value, even when the new one is
// null. The key list then shows that the refused calls added no entry.
TEST_F(DictionaryKeysTest, AddingAPresentKeyChangesNothing) {
    auto sword = std::make_shared<SavedItem>();
    auto axe = std::make_shared<SavedItem>();
    SlotsDictionary slots;
    ASSERT_TRUE(slots.Add(1, sword));
    ASSERT_TRUE(slots.Add(6, axe));

    EXPECT_FALSE(slots.Add(1, axe));
    EXPECT_FALSE(slots.Add(6, nullptr));
    EXPECT_EQ(slots.At(1), sword);
    EXPECT_EQ(slots.At(6), axe);
    EXPECT_EQ(slots.Keys(), (std::vector<int>{1, 6}));

    // A missing key is looked up without a value appearing.
    Ref<SavedItem> found = sword;
    // Starting from sword makes a write visible: a failed lookup must leave the caller's variable
    // alone, not reset it to null.
    EXPECT_FALSE(slots.TryGetValue(3, found));
    EXPECT_EQ(found, sword);
    EXPECT_FALSE(slots.Remove(3));
    EXPECT_EQ(slots.Count(), 2u);
}

}  // namespace
