/*
 * These tests check how a saved game becomes an object graph and bytes, and how both are read
 * back. Each one starts from the state that FillState makes, may change GameState further, and
 * takes a snapshot with SavedGame::FromState. Build turns the snapshot into a graph whose class
 * names, member order and sharing are checked one by one. Encode and Decode carry it through
 * bytes. The later tests pass edited copies of a good graph to Read, or damaged bytes to Decode,
 * and check what is refused, with which message, and what is still accepted.
 */
#include "game/state/SaveGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "tests/game/state/save_fixture.h"
#include "tests/support/process_state.h"

namespace {

using namespace save_test;
namespace nrbf = engine::nrbf;
using nrbf::ObjectRef;
using nrbf::Value;

// The library name SaveGraph uses while none is set. Expected type names below are put together
// from it, so a changed default fails in many places at once.
const std::string kLib = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kSystem = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// The full name of the key type, as it stands between the inner brackets of a generic type name.
const std::string kInt32 = "System.Int32, " + kSystem;

// The state is filled anew before each test, so a test can edit GameState freely as long as it
// does so before calling FromState.
class SaveGraphTest : public testing_support::ProcessStateTest {
protected:
    void SetUp() override { FillState(); }

    // Encodes the state, decodes the bytes and reads them back.
    static SavedGame RoundTrip(const SavedGame& data) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        // ASSERT_TRUE needs a function that returns void, so a failure here is only recorded and
        // the caller still gets `back`, whatever it holds by then.
        EXPECT_TRUE(SaveGraph::Encode(data, bytes, &error)) << error;
        SavedGame back;
        EXPECT_TRUE(SaveGraph::Decode(bytes, back, &error)) << error;
        return back;
    }
};

// Names come in layout order, so comparing the result checks the order as well as the names. The
// reference must be to a class object, because strings and arrays have no layout.
std::vector<std::string> MemberNames(const nrbf::Graph& g, ObjectRef ref) {
    std::vector<std::string> out;
    for (const auto& m : g.LayoutOf(ref)->members) out.push_back(m.name);
    return out;
}

// The pair objects of a dictionary object, in file order.
std::vector<ObjectRef> Pairs(const nrbf::Graph& g, ObjectRef dict) {
    std::vector<ObjectRef> out;
    // An empty dictionary has no KeyValuePairs member, which gives an invalid reference and so an
    // empty result. Callers that take element 0 need a dictionary with entries.
    const ObjectRef array = g.MemberObject(dict, "KeyValuePairs");
    if (!array.Valid()) return out;
    for (std::uint64_t i = 0; i < g.ElementCount(array); ++i) out.push_back(g.Element(array, i).AsReference());
    return out;
}

// Goes through the backing array of the list and does not look at _size, so `i` must lie within
// _items.
ObjectRef ListElement(const nrbf::Graph& g, ObjectRef list, std::uint64_t i) {
    return g.Element(g.MemberObject(list, "_items"), i).AsReference();
}

// Pins the root class member by member, then follows references from it into one record of each
// kind. Old saves depend on these exact spellings, odd ones included, because members are found by
// name.
TEST_F(SaveGraphTest, RecordsAreClassesWithTheGameNamesTypesAndOrder) {
    const nrbf::Graph g = SaveGraph::Build(SavedGame::FromState());
    const nrbf::ClassLayout& root = *g.LayoutOf(g.Root());
    EXPECT_EQ(root.name, "PlayerDataV");
    EXPECT_EQ(root.library, kLib);
    EXPECT_FALSE(root.system);

    using nrbf::BinaryType;
    using nrbf::PrimitiveType;
    // Ends the name of a record type inside a generic name: dict + "SaveItemObg" + q + "]]" gives
    // Dictionary`2[[System.Int32, mscorlib...],[SaveItemObg, Assembly-CSharp...]].
    const std::string q = ", " + kLib;
    const std::string dict = "System.Collections.Generic.Dictionary`2[[" + kInt32 + "],[";
    const std::string listOf = "System.Collections.Generic.List`1[[";
    struct Expected {
        const char* name;
        BinaryType type;
        PrimitiveType primitive;
        std::string className;
    };
    // Records and enumerations are library classes. Lists and dictionaries are system classes,
    // even when they hold records, and name the record's library only inside their own type name.
    // Primitives have no class name.
    const Expected expected[] = {
        {"_tutorSow", BinaryType::Primitive, PrimitiveType::Boolean, ""},
        {"SaveInt", BinaryType::Primitive, PrimitiveType::Int32, ""},
        {"_tempTimerInGame", BinaryType::Primitive, PrimitiveType::Single, ""},
        {"_selPers", BinaryType::Class, PrimitiveType::None, "SelPers"},
        {"_saveHave", BinaryType::Primitive, PrimitiveType::Boolean, ""},
        {"_levelLastSave", BinaryType::Primitive, PrimitiveType::Int32, ""},
        {"_scenLoad", BinaryType::Primitive, PrimitiveType::Int32, ""},
        {"_playerLastPosX", BinaryType::Primitive, PrimitiveType::Single, ""},
        {"_playerLastPosY", BinaryType::Primitive, PrimitiveType::Single, ""},
        {"_playerLastPosZ", BinaryType::Primitive, PrimitiveType::Single, ""},
        {"_SlotsAll", BinaryType::SystemClass, PrimitiveType::None, dict + "SaveItemObg" + q + "]]"},
        {"_ItemObgAllInventa", BinaryType::SystemClass, PrimitiveType::None, listOf + "SaveItemObg" + q + "]]"},
        {"_buildingHomeSave", BinaryType::SystemClass, PrimitiveType::None,
         dict + listOf + "BuildingHomesSave" + q + "]], " + kSystem + "]]"},
        {"_buildingNoUpdateSave", BinaryType::SystemClass, PrimitiveType::None,
         dict + listOf + "BuildingNoUpdateSave" + q + "]], " + kSystem + "]]"},
        {"_characteristic", BinaryType::Class, PrimitiveType::None, "Characteristic"},
        {"_bacPac", BinaryType::Class, PrimitiveType::None, "BackPac"},
        {"_kazna", BinaryType::Class, PrimitiveType::None, "Kazna"},
        {"_dangeOpen", BinaryType::SystemClass, PrimitiveType::None, dict + "DangeEnterSave" + q + "]]"},
    };
    // This has to stop the test, since the loop below runs over the root's members and uses the
    // same index into `expected`.
    ASSERT_EQ(root.members.size(), std::size(expected));
    for (std::size_t i = 0; i < root.members.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(root.members[i].name, expected[i].name);
        EXPECT_EQ(root.members[i].type.type, expected[i].type);
        EXPECT_EQ(root.members[i].type.primitive, expected[i].primitive);
        EXPECT_EQ(root.members[i].type.className, expected[i].className);
        // Only a library class names its library separately; for primitives and system classes the
        // field stays empty.
        EXPECT_EQ(root.members[i].type.library, expected[i].type == BinaryType::Class ? kLib : "");
    }
    EXPECT_EQ(g.Member(g.Root(), "SaveInt")->AsInt32(), 0);
    EXPECT_EQ(g.Member(g.Root(), "_saveHave")->AsBoolean(), true);  // false in the state: a save always says true
    EXPECT_EQ(g.Member(g.Root(), "_playerLastPosZ")->AsSingle(), -7.75f);

    // An enumeration is an inline object of its own class holding value__.
    const ObjectRef selPers = g.MemberObject(g.Root(), "_selPers");
    EXPECT_TRUE(g.Get(selPers).writeInline);
    EXPECT_EQ(MemberNames(g, selPers), std::vector<std::string>{"value__"});
    // FillState chooses Character::girl, which is stored as 1.
    EXPECT_EQ(g.Member(selPers, "value__")->AsInt32(), 1);

    // Pair 0 is slot 1, the first one added, so this is the sword.
    const ObjectRef sword = g.MemberObject(Pairs(g, g.MemberObject(g.Root(), "_SlotsAll"))[0], "value");
    EXPECT_EQ(MemberNames(g, sword),
              (std::vector<std::string>{"_nameItem", "_iconName", "_slotItem", "_itemCategory", "_excluCategory",
                                        "_weaponToolChouse", "_levelItem", "_maxLevelItem", "_startCost", "_cost",
                                        "_achivkaList"}));
    EXPECT_EQ(*g.String(*g.Member(sword, "_iconName")), "sword_01");
    // The member refers to an enumeration object, and Integer gives the number inside it: 1 for
    // WeaponOrTool::Hammer.
    EXPECT_EQ(g.Integer(*g.Member(sword, "_weaponToolChouse")), 1);
    EXPECT_EQ(g.LayoutOf(g.MemberObject(sword, "_slotItem"))->name, "SlotItem");
    const ObjectRef bonus = ListElement(g, g.MemberObject(sword, "_achivkaList"), 0);
    EXPECT_EQ(MemberNames(g, bonus), (std::vector<std::string>{"_upgradeChouse", "_point", "_upgrade"}));
    EXPECT_EQ(g.LayoutOf(g.MemberObject(bonus, "_upgradeChouse"))->name, "UpgradeChouse");

    // Element 1 of the list for scene 1 is the SteelOre site, hence the 2 expected for _building
    // below.
    const ObjectRef home = ListElement(g, g.MemberObject(Pairs(g, g.MemberObject(g.Root(), "_buildingHomeSave"))[0], "value"), 1);
    EXPECT_EQ(MemberNames(g, home),
              (std::vector<std::string>{"_building", "_amountProduced", "_storegeVolume", "_level", "_maxLevel",
                                        "_miningInSec", "_speedProduction", "_startCostGoldUpgrade", "_costGoldUpgrade",
                                        "_costAutoGet", "_active", "_identifNamber"}));
    EXPECT_EQ(g.Integer(*g.Member(home, "_building")), 2);
    const ObjectRef shop = ListElement(g, g.MemberObject(Pairs(g, g.MemberObject(g.Root(), "_buildingNoUpdateSave"))[0], "value"), 0);
    // Here _identifNamber comes before _active, the other way round from the home record above.
    EXPECT_EQ(MemberNames(g, shop), (std::vector<std::string>{"_building", "_identifNamber", "_active"}));
    const ObjectRef kazna = g.MemberObject(g.Root(), "_kazna");
    EXPECT_EQ(MemberNames(g, kazna), (std::vector<std::string>{"_lvPresNeedDust", "_LvPers", "_dustTotal", "_goldTotal",
                                                                "_treeTotal", "_stonesTotal", "_steelTotal"}));
    EXPECT_EQ(g.Member(kazna, "_LvPers")->AsInt32(), 2);
    // For the backpack and the characteristics only one end of the member list is pinned: the
    // first name of one and the last name of the other.
    EXPECT_EQ(MemberNames(g, g.MemberObject(g.Root(), "_bacPac")).front(), "_levelBacPac");
    EXPECT_EQ(MemberNames(g, g.MemberObject(g.Root(), "_characteristic")).back(), "_chlStellGet");
    const ObjectRef cooldown = g.MemberObject(Pairs(g, g.MemberObject(g.Root(), "_dangeOpen"))[0], "value");
    EXPECT_EQ(MemberNames(g, cooldown), (std::vector<std::string>{"_timeWiate", "_timeEnter"}));
}

TEST_F(SaveGraphTest, ListsAndDictionariesHaveTheFrameworkLayout) {
    // An empty dictionary in place of the filled one lets the test see both shapes side by side:
    // _dangeOpen without entries and _SlotsAll with two.
    GameState::dungeonCooldowns = std::make_shared<Dictionary<int, Ref<DungeonEntranceRecord>>>();
    const nrbf::Graph g = SaveGraph::Build(SavedGame::FromState());

    // List`1: _items exactly _size long, of the element class.
    const ObjectRef inventory = g.MemberObject(g.Root(), "_ItemObgAllInventa");
    EXPECT_TRUE(g.LayoutOf(inventory)->system);
    EXPECT_EQ(MemberNames(g, inventory), (std::vector<std::string>{"_items", "_size", "_version"}));
    EXPECT_EQ(g.Member(inventory, "_size")->AsInt32(), 2);
    const ObjectRef items = g.MemberObject(inventory, "_items");
    EXPECT_EQ(g.Array(items), nrbf::ArrayInfo::OneDimensional(nrbf::TypeInfo::Class("SaveItemObg", kLib), 2));
    // The list itself is a system class, but its _items member is typed as an array of a library
    // class and so carries the library name.
    EXPECT_EQ(g.LayoutOf(inventory)->members[0].type, nrbf::TypeInfo::Class("SaveItemObg[]", kLib));

    // Dictionary`2 with entries: pairs inline, in enumeration order.
    const std::string pairName = "System.Collections.Generic.KeyValuePair`2[[" + kInt32 + "],[SaveItemObg, " + kLib + "]]";
    const ObjectRef slots = g.MemberObject(g.Root(), "_SlotsAll");
    EXPECT_EQ(MemberNames(g, slots), (std::vector<std::string>{"Version", "Comparer", "HashSize", "KeyValuePairs"}));
    // Only a lower bound is pinned, one place for each of the two entries. A value that is not an
    // Int32 becomes 0 and fails the check.
    EXPECT_GE(g.Member(slots, "HashSize")->AsInt32().value_or(0), 2);
    EXPECT_EQ(g.Array(g.MemberObject(slots, "KeyValuePairs")).element, nrbf::TypeInfo::SystemClass(pairName));
    std::vector<std::int64_t> keys;
    for (ObjectRef pair : Pairs(g, slots)) {
        EXPECT_TRUE(g.Get(pair).writeInline);
        EXPECT_EQ(g.LayoutOf(pair)->name, pairName);
        EXPECT_EQ(MemberNames(g, pair), (std::vector<std::string>{"key", "value"}));
        // A key that is not an Int32 becomes -1, which cannot match the expected 1 and 3.
        keys.push_back(g.Member(pair, "key")->AsInt32().value_or(-1));
    }
    EXPECT_EQ(keys, (std::vector<std::int64_t>{1, 3}));

    // An empty dictionary has no KeyValuePairs member at all.
    const ObjectRef empty = g.MemberObject(g.Root(), "_dangeOpen");
    EXPECT_EQ(MemberNames(g, empty), (std::vector<std::string>{"Version", "Comparer", "HashSize"}));
    EXPECT_EQ(g.Member(empty, "HashSize")->AsInt32(), 0);

    // One comparer object serves every dictionary.
    const ObjectRef comparer = g.MemberObject(slots, "Comparer");
    EXPECT_EQ(g.LayoutOf(comparer)->name, "System.Collections.Generic.GenericEqualityComparer`1[[" + kInt32 + "]]");
    // The comparer holds no data; its type name is all that is saved of it.
    EXPECT_TRUE(g.LayoutOf(comparer)->members.empty());
    // Equal references mean the same object in the graph, not merely two comparers that look
    // alike.
    EXPECT_EQ(g.MemberObject(empty, "Comparer"), comparer);
    EXPECT_EQ(g.MemberObject(g.MemberObject(g.Root(), "_buildingHomeSave"), "Comparer"), comparer);
}

TEST_F(SaveGraphTest, SharedObjectsAreWrittenOnceAndSharedAgainAfterReading) {
    // The sword is also in the inventory, and scenes 1 and 2 share one list.
    const Ref<SavedItem> sword = GameState::equipped->At(1);
    GameState::inventory->push_back(sword);
    // Scene 2 gets the same pointer as scene 1, so the list is reached by two keys.
    GameState::productionSites->Add(2, GameState::productionSites->At(1));

    const nrbf::Graph g = SaveGraph::Build(SavedGame::FromState());
    std::size_t bonusLists = 0, items = 0;
    for (std::uint32_t i = 0; i < g.ObjectCount(); ++i) {
        const nrbf::ClassLayout* layout = g.LayoutOf(ObjectRef{i});
        // Strings and arrays have no layout and are not counted.
        if (!layout) continue;
        // Adds 1 for a match and 0 otherwise. The prefix stops after the element class, so the
        // library name does not matter.
        bonusLists += layout->name.starts_with("System.Collections.Generic.List`1[[Achivka");
        items += layout->name == "SaveItemObg";
    }
    EXPECT_EQ(bonusLists, 2u);  // the shared one and the helmet's empty one; the boots have none
    // Sword, helmet, ring and boots: the sword's second place in the inventory adds no fifth
    // object.
    EXPECT_EQ(items, 4u);

    const SavedGame back = RoundTrip(SavedGame::FromState());
    const Ref<SavedItem> loadedSword = back.equipped->At(1);
    ASSERT_EQ(back.inventory->size(), 3u);
    // These checks compare pointers, not contents, so an equal copy of the sword would fail. Index
    // 0 is the ring, 1 the boots and 2 the sword added above.
    EXPECT_EQ((*back.inventory)[2], loadedSword);
    EXPECT_EQ((*back.inventory)[0]->bonuses, loadedSword->bonuses);
    EXPECT_NE(back.equipped->At(3)->bonuses, loadedSword->bonuses);
    // A null list must come back as null and not as an empty list, which is what the helmet has.
    EXPECT_EQ((*back.inventory)[1]->bonuses, nullptr);
    EXPECT_EQ(back.productionSites->At(1), back.productionSites->At(2));
    // Loaded objects are new objects, not the state's.
    EXPECT_NE(loadedSword, sword);
}

TEST_F(SaveGraphTest, EveryValueSurvivesARoundTrip) {
    // Values at the edges of their types, and texts in several scripts.
    const float nan = std::bit_cast<float>(0x7fc01234u);
    GameState::playTime = nan;
    GameState::lastSavedPosition = engine::Vec3(-0.0f, std::numeric_limits<float>::denorm_min(),
                                                     -std::numeric_limits<float>::infinity());
    // An enumeration is saved as its number, so a value made by a cast must come back unchanged, 7
    // here and -1 for the helmet's slot below.
    GameState::character = static_cast<Character>(7);
    GameState::lastSavedScene = std::numeric_limits<int>::min();
    GameState::sceneToLoad = std::numeric_limits<int>::max();
    GameState::treasury->goldTotal = std::numeric_limits<float>::max();
    GameState::equipped->At(3)->iconName = "剣 \U0001F5E1 \"quoted\"\n";
    GameState::equipped->At(3)->slot = static_cast<SlotItem>(-1);
    // Text in this format starts with its length in groups of 7 bits, so lengths above 127 need
    // more than one byte: 300 is written as AC 02.
    GameState::inventory->front()->iconName = std::string(300, 'x');
    // This makes the order of enumeration differ from the order of adding: 6 went in before -9 but
    // is listed after it.
    GameState::dungeonCooldowns->Remove(5);
    GameState::dungeonCooldowns->Add(-9, std::make_shared<DungeonEntranceRecord>(-5, std::numeric_limits<int>::max()));

    const SavedGame data = SavedGame::FromState();
    const SavedGame back = RoundTrip(data);
    // Comparing rebuilt graphs covers each member that Build writes without listing them here. A
    // member Build left out would not show; the test of names and order guards against that.
    EXPECT_TRUE(nrbf::Equivalent(SaveGraph::Build(back), SaveGraph::Build(data)));
    // A NaN is not equal to itself, so the bits are compared, which also shows that the payload
    // was kept.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.playTime), 0x7fc01234u);
    // -0.0f == 0.0f is true, so only the sign bit shows that the minus survived.
    EXPECT_TRUE(std::signbit(back.lastPositionX));
    EXPECT_EQ(back.equipped->At(3)->iconName, "剣 \U0001F5E1 \"quoted\"\n");
    EXPECT_EQ(static_cast<int>(back.character), 7);
    EXPECT_EQ(back.dungeonCooldowns->Keys(), (std::vector<int>{-9, 6}));  // -9 took the freed place
}

TEST_F(SaveGraphTest, TheLibraryNameIsASettingAndReadingIgnoresIt) {
    const std::string other = "Game.Records, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
    // The setting is shared by the whole process and is used when the graph is built, so it has to
    // be in place before Build and Encode.
    SaveGraph::SetLibraryName(other);
    const SavedGame data = SavedGame::FromState();
    const nrbf::Graph g = SaveGraph::Build(data);
    EXPECT_EQ(g.LayoutOf(g.Root())->library, other);
    // The library name also sits inside the names of generic types, so the setting must reach
    // those too.
    EXPECT_EQ(g.LayoutOf(g.MemberObject(g.Root(), "_ItemObgAllInventa"))->name,
              "System.Collections.Generic.List`1[[SaveItemObg, " + other + "]]");
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(SaveGraph::Encode(data, bytes, nullptr));

    // An empty name brings the default back. The bytes now carry a different library name from the
    // one set, which is the situation the reading below must cope with.
    SaveGraph::SetLibraryName({});
    EXPECT_EQ(SaveGraph::LibraryName(), kLib);
    SavedGame back;
    std::string error;
    ASSERT_TRUE(SaveGraph::Decode(bytes, back, &error)) << error;
    // Both graphs are built under the default name, so a difference could come only from the data.
    EXPECT_TRUE(nrbf::Equivalent(SaveGraph::Build(back), SaveGraph::Build(data)));
}

// --- damaged and foreign graphs ---------------------------------------------

// A copy of `g` in which every class object passes through `edit`, which may
// change its layout and its values together. Objects keep their indices.
using ClassEdit = std::function<void(const nrbf::Graph&, ObjectRef, nrbf::ClassLayout&, std::vector<Value>&)>;

// Objects are copied in index order into a new graph, so `g` stays as it was and one good graph
// can serve many edits.
nrbf::Graph Rewrite(const nrbf::Graph& g, const ClassEdit& edit) {
    nrbf::Graph out;
    for (std::uint32_t i = 0; i < g.ObjectCount(); ++i) {
        const ObjectRef ref{i};
        const nrbf::Object& o = g.Get(ref);
        ObjectRef made;
        switch (o.kind) {
            case nrbf::ObjectKind::String: made = out.AddString(std::string(o.text)); break;
            case nrbf::ObjectKind::Array: made = out.AddArray(g.Array(ref), o.values); break;
            case nrbf::ObjectKind::Class: {
                nrbf::ClassLayout layout = g.Layout(o.layout);
                std::vector<Value> values(o.values.begin(), o.values.end());
                // The edit changes copies only. Member i of the layout belongs to value i, so an
                // edit that adds or removes a member must do the same to the values.
                edit(g, ref, layout, values);
                made = out.AddClass(out.AddLayout(std::move(layout)), std::move(values));
                break;
            }
        }
        // References inside the values are copied as plain indices, so an object that landed at
        // another index would leave them pointing at the wrong objects.
        EXPECT_EQ(made.index, i);
        out.SetInline(made, o.writeInline);
    }
    out.SetRoot(g.Root());
    return out;
}

// Edits of one member of the objects of one class.
ClassEdit SetMember(std::string cls, std::string member, std::function<Value(const nrbf::Graph&, ObjectRef)> value) {
    // Captures by copy because the returned function outlives the parameters. The edit applies to
    // each object of the class, not just one.
    return [=](const nrbf::Graph& g, ObjectRef ref, nrbf::ClassLayout& layout, std::vector<Value>& values) {
        if (layout.name != cls) return;
        const int i = layout.IndexOf(member);
        // Stops before a negative index is turned into a huge unsigned one. ASSERT_GE works here
        // because the lambda returns nothing.
        ASSERT_GE(i, 0) << member;
        values[static_cast<std::size_t>(i)] = value(g, ref);
    };
}
// Takes out the member and its value together so that the two lists stay in step. The class must
// have that member.
ClassEdit DropMember(std::string cls, std::string member) {
    return [=](const nrbf::Graph&, ObjectRef, nrbf::ClassLayout& layout, std::vector<Value>& values) {
        if (layout.name != cls) return;
        const int i = layout.IndexOf(member);
        layout.members.erase(layout.members.begin() + i);
        values.erase(values.begin() + i);
    };
}
// Changes the class name only; members and values stay, so a reader can notice the change by
// nothing but the name.
ClassEdit RenameClass(std::string from, std::string to) {
    return [=](const nrbf::Graph&, ObjectRef, nrbf::ClassLayout& layout, std::vector<Value>&) {
        if (layout.name == from) layout.name = to;
    };
}

TEST_F(SaveGraphTest, DamagedOrForeignGraphsFailWithTheMemberPath) {
    const nrbf::Graph good = SaveGraph::Build(SavedGame::FromState());
    // This reference into the good graph is also valid in each damaged copy, because Rewrite keeps
    // the indices.
    const ObjectRef inventory = good.MemberObject(good.Root(), "_ItemObgAllInventa");
    // A reference to the sword's icon text, used below where a record is expected.
    const Value text = *good.Member(good.MemberObject(Pairs(good, good.MemberObject(good.Root(), "_SlotsAll"))[0], "value"),
                                    "_iconName");
    const std::string itemsList = "System.Collections.Generic.List`1[[SaveItemObg, " + kLib + "]]";
    // Stops before the library name and the closing brackets, enough to pick out the pairs of the
    // dungeon dictionary.
    const std::string pairPrefix = "System.Collections.Generic.KeyValuePair`2[[" + kInt32 + "],[DangeEnterSave";

    struct Case {
        const char* what;
        ClassEdit edit;
        std::string fragment;
    };
    // The fragment gives the path to the fault and then the reason. An edit hits all objects of
    // its class, but the message names the first one reached: for items and bonuses that is the
    // sword, under key 1 of _SlotsAll, although the ring shares its bonus list.
    const Case cases[] = {
        {"a foreign root", RenameClass("PlayerDataV", "Settings"), "expected PlayerDataV, found a Settings object"},
        {"a missing member", DropMember("Achivka", "_point"), "_SlotsAll[key 1]._achivkaList[0]: Achivka has no member _point"},
        {"a wrong primitive", SetMember("Achivka", "_point", [](auto&, auto) { return Value::Int32(4); }),
         "_SlotsAll[key 1]._achivkaList[0]._point: expected Single, found Int32"},
        {"a null record", SetMember("PlayerDataV", "_kazna", [](auto&, auto) { return Value::Null(); }),
         "_kazna: missing (null)"},
        {"a size beyond the items", SetMember(itemsList, "_size", [](auto&, auto) { return Value::Int32(5); }),
         "_ItemObgAllInventa._size: is 5 but _items holds 2"},
        {"a repeated key",
         [&](const nrbf::Graph&, ObjectRef, nrbf::ClassLayout& layout, std::vector<Value>& values) {
             // Value 0 of a pair is its key. The keys 5 and 6 both become 5, so the second pair
             // collides with the first.
             if (layout.name.starts_with(pairPrefix)) values[0] = Value::Int32(5);
         },
         "_dangeOpen[key 5]: the key appears twice"},
        {"an enumeration of another class", RenameClass("SelPers", "Gender"), "_selPers: expected SelPers, found a Gender object"},
        {"the inventory where a bonus list belongs",
         SetMember("SaveItemObg", "_achivkaList", [&](auto&, auto) { return Value::Reference(inventory); }),
         "_SlotsAll[key 1]._achivkaList: expected System.Collections.Generic.List`1[[Achivka]]"},
        {"a number where text belongs", SetMember("SaveItemObg", "_iconName", [](auto&, auto) { return Value::Int32(3); }),
         "_SlotsAll[key 1]._iconName: expected String, found Int32"},
        {"a string where a record belongs",
         SetMember("PlayerDataV", "_bacPac", [&](auto&, auto) { return text; }),
         "_bacPac: expected BackPac, found a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const nrbf::Graph bad = Rewrite(good, c.edit);
        SavedGame out;
        // A successful read would replace this with the 4 from FillState, so 777 afterwards shows
        // that a failed Read leaves its output alone.
        out.sceneToLoad = 777;
        std::string error;
        EXPECT_FALSE(SaveGraph::Read(bad, out, &error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        EXPECT_EQ(out.sceneToLoad, 777);  // untouched
        // A new SavedGame has no treasury, so a pointer here would mean that part of the graph had
        // been stored before the failure.
        EXPECT_EQ(out.treasury, nullptr);
    }
}

TEST_F(SaveGraphTest, AcceptsWhatOtherWritersDo) {
    const SavedGame data = SavedGame::FromState();
    const nrbf::Graph good = SaveGraph::Build(data);
    // The search goes on after the inserted text, so a replacement that contains `from` is not
    // replaced again and the loop ends.
    auto replaceAll = [](std::string s, const std::string& from, const std::string& to) {
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
        return s;
    };
    struct Case {
        const char* what;
        ClassEdit edit;
    };
    const Case cases[] = {
        {"another library and runtime version",
         [&](const nrbf::Graph&, ObjectRef, nrbf::ClassLayout& layout, std::vector<Value>&) {
             // Names inside generic types get the long library form while the library field below
             // gets just "Game", so a reader cannot rely on the two being the same.
             layout.name = replaceAll(replaceAll(layout.name, kLib, "Game, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null"),
                                      kSystem, "System.Private.CoreLib");
             // System classes have an empty library field, and it must stay empty for them to
             // remain system classes.
             if (!layout.library.empty()) layout.library = "Game";
         }},
        {"an enumeration as a bare Int32", SetMember("PlayerDataV", "_selPers", [](auto&, auto) { return Value::Int32(1); })},
        {"a member this game does not know",
         [](const nrbf::Graph&, ObjectRef, nrbf::ClassLayout& layout, std::vector<Value>& values) {
             if (layout.name != "Kazna") return;
             // The extra member goes at the end of both lists, so the indices of the known members
             // do not move.
             layout.members.push_back({"_bonusGems", nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::Int64)});
             values.push_back(Value::Int64(9));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedGame back;
        std::string error;
        ASSERT_TRUE(SaveGraph::Read(Rewrite(good, c.edit), back, &error)) << error;
        // Building again uses this game's own names and members, so a match with `good` shows that
        // the foreign names and the extra member were not carried over.
        EXPECT_TRUE(nrbf::Equivalent(SaveGraph::Build(back), good));
    }
}

TEST_F(SaveGraphTest, DamagedBytesFailCleanly) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(SaveGraph::Encode(SavedGame::FromState(), bytes, nullptr));
    SavedGame out;
    std::string error;
    ASSERT_TRUE(SaveGraph::Decode(bytes, out, &error)) << error;

    // Cut at every byte of the header records, then at a spread of places.
    for (std::size_t n = 0; n < bytes.size(); n += n < 128 ? 1 : 13) {
        const std::span<const std::uint8_t> prefix(bytes.data(), n);
        // Without this, a message left from the prefix before would satisfy the check for a
        // message below.
        error.clear();
        ASSERT_FALSE(SaveGraph::Decode(prefix, out, &error)) << "prefix of " << n << " bytes";
        ASSERT_FALSE(error.empty());
    }
    // Random damage either still reads (a changed value) or fails with a message.
    std::mt19937 rng(12345);
    for (int round = 0; round < 600; ++round) {
        std::vector<std::uint8_t> damaged = bytes;
        const int flips = 1 + static_cast<int>(rng() % 3);
        // XOR with 1 to 255 changes the byte each time, though two flips can hit the same byte and
        // cancel out. That is fine, since a successful decode is allowed here.
        for (int f = 0; f < flips; ++f) damaged[rng() % damaged.size()] ^= static_cast<std::uint8_t>(1 + rng() % 255);
        error.clear();
        if (!SaveGraph::Decode(damaged, out, &error)) {
            ASSERT_FALSE(error.empty());
        }
    }
}

}  // namespace
