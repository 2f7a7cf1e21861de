// The game state: process-start values, a new game, the GameState component.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/resources.h"
#include "engine/scene/runtime.h"
#include "game/equipment/ItemTemplate.h"
#include "game/shell/Language.h"
#include "game/state/GameState.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace outpost {
namespace {

// Checks the static game state in the order a process meets it: null records at the start, fresh
// ones from NewGame, then pictures and item templates loaded by the GameState component. NewGame
// replaces the records but leaves scene positions, character and language alone. The last tests
// cover what the state is built on: which bonus lists are shared between an item, its record and
// its copies, and the order in which Dictionary lists its keys.
class AllScoreTest : public testing_support::ProcessStateTest {
protected:
    testing_support::LogCapture log;
};

TEST_F(AllScoreTest, ProcessStartLeavesTheRecordsNullAndTheContainersEmpty) {
    EXPECT_FALSE(GameState::treasury);
    EXPECT_FALSE(GameState::backpack);
    EXPECT_FALSE(GameState::characteristics);
    // Asserted, not merely expected, because the next line goes through the pointer. Unlike the
    // records above, the containers exist before any new game.
    ASSERT_TRUE(GameState::equipped && GameState::inventory && GameState::dungeonCooldowns);
    EXPECT_EQ(GameState::equipped->Count(), 0u);
    EXPECT_EQ(GameState::deathsBeforeAdvert, 2);
    // Float constants are the nearest 32-bit values of their decimals.
    EXPECT_EQ(GameState::enemyLevelFactor, 1.2f);
    // 1.2 has no exact binary form. Widening the float exposes the rounded value, which a constant
    // stored as a double would not match.
    EXPECT_EQ(static_cast<double>(GameState::enemyLevelFactor), 1.2000000476837158);
    EXPECT_EQ(GameState::advertInterval, 180.0f);
    EXPECT_EQ(GameState::steelPrice, 0.4f);
}

TEST_F(AllScoreTest, NewGameStartsAtLevelZeroWithTheStartCharacteristics) {
    GameState::NewGame();
    const Treasury& k = *GameState::treasury;
    EXPECT_EQ(k.level, 0);
    EXPECT_EQ(k.experienceTotal, 0.0f);
    EXPECT_EQ(k.experienceForNextLevel, 100.0f);
    EXPECT_EQ(k.goldTotal + k.woodTotal + k.stoneTotal + k.steelTotal, 0.0f);
    const Backpack& b = *GameState::backpack;
    EXPECT_EQ(b.backpackLevel, 1);
    EXPECT_EQ(b.volume, 75.0f);
    EXPECT_EQ(b.freeVolume, 75.0f);
    EXPECT_EQ(b.upgradePrice, 100.0f);
    const Characteristic& c = *GameState::characteristics;
    // Both arrays follow the same field order; the index in a failure message refers to that
    // order.
    const float got[] = {c.health, c.moveSpeed, c.armor, c.regen, c.attackDamage,
                         c.attackSpeed, c.treeGathering, c.stoneGathering, c.steelGathering};
    const float want[] = {40, 2.5f, 0, 1, 5, 1, 2, 2, 2};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], want[i]) << "characteristic " << i;
}

TEST_F(AllScoreTest, NewGameKeepsScenePositionsCharacterAndCounters) {
    // This first call makes real records, so the second has something to replace.
    GameState::NewGame();
    GameState::lastSavedScene = 3;
    GameState::sceneToLoad = 4;
    GameState::lastSavedPosition = {1, 2, 3};
    GameState::character = Character::girl;
    GameState::engagedEnemies.push_back(1);
    Language::Select("ru");
    GameState::saveExists = true;
    GameState::tutorialShown = true;
    // The copied references keep the old records alive, so new ones cannot land at the same
    // address and the comparison of pointers below is reliable.
    const auto oldKazna = GameState::treasury;
    const auto oldInventory = GameState::inventory;

    GameState::NewGame();
    EXPECT_EQ(GameState::lastSavedScene, 3);
    EXPECT_EQ(GameState::sceneToLoad, 4);
    EXPECT_EQ(GameState::lastSavedPosition, engine::Vec3(1, 2, 3));
    EXPECT_EQ(GameState::character, Character::girl);
    EXPECT_EQ(GameState::engagedEnemies.size(), 1u);
    EXPECT_EQ(Language::Current(), "ru") << "the language is not the game's";
    EXPECT_FALSE(GameState::saveExists);
    EXPECT_FALSE(GameState::tutorialShown);
    EXPECT_NE(GameState::treasury, oldKazna) << "new records, not reset old ones";
    EXPECT_NE(GameState::inventory, oldInventory);
}

TEST_F(AllScoreTest, ComponentLoadsPicturesOnCreationAndItemTemplatesOnStart) {
    engine::ResourceStore store;
    for (const char* n : {"tree", "stone", "steel", "gold"}) store.AddPicture("ResusrsSprite", n);
    const engine::Picture* axeIcon = store.AddPicture("Icons", "axe_icon");
    auto axe = std::make_unique<engine::SceneObject>("Axe");
    axe->AddComponent<ItemTemplate>()->iconSprite = axeIcon;
    store.AddTemplate("ItemGo", std::move(axe));
    store.AddTemplate("ItemGo", std::make_unique<engine::SceneObject>("Broken"));  // no ItemTemplate: no icon
    // The source is set before the component exists, because the component reads the pictures as
    // soon as it is added. The store is a local that the source points to, so it is declared ahead
    // of the runtime.
    engine::Resources::SetSource(&store);

    engine::Runtime rt;
    rt.CreateObject("State")->AddComponent<GameState>();
    ASSERT_TRUE(GameState::treasury);
    ASSERT_EQ(GameState::resourcePictures.size(), 4u);
    EXPECT_EQ(GameState::resourcePictures[static_cast<int>(Resource::Steel)]->name, "steel");
    EXPECT_TRUE(GameState::itemTemplates.empty()) << "templates come on start";
    // The first frame runs the component's start, which loads the templates.
    rt.Frame(0.01f);
    ASSERT_EQ(GameState::itemTemplates.size(), 2u);
    ASSERT_EQ(GameState::itemIcons.size(), 2u);
    EXPECT_EQ(GameState::itemIcons[0], axeIcon);
    // The broken template keeps its place with a null icon, so templates and icons still match by
    // index.
    EXPECT_EQ(GameState::itemIcons[1], nullptr);

    // Records made from items leave the template lists alone.
    const Ref<SavedItem> r = GameState::itemTemplates[0]->GetComponent<ItemTemplate>()->ToSaveRecord();
    EXPECT_EQ(GameState::itemTemplates.size(), 2u);
}

TEST_F(AllScoreTest, ARecordSharesTheBonusListOfItsItemAndACopiedTemplateOwnsItsOwn) {
    engine::Runtime rt;
    auto templ = std::make_unique<engine::SceneObject>("Helmet");
    auto* item = templ->AddComponent<ItemTemplate>();
    item->startPrice = 30;
    // Added to the template before it is copied, so both copies begin with an armor bonus of 2.
    item->bonuses->push_back(std::make_shared<ItemBonus>(ItemBonus{BonusKind::Armor, 2.0f, true}));

    engine::SceneObject* a = rt.Instantiate(*templ);
    engine::SceneObject* b = rt.Instantiate(*templ);
    rt.Frame(0.01f);  // ItemTemplate starts: cost = start cost
    auto* ia = a->GetComponent<ItemTemplate>();
    auto* ib = b->GetComponent<ItemTemplate>();
    EXPECT_EQ(ia->price, 30);
    // The copy goes deep: the lists differ, and so do the bonus objects inside them.
    ASSERT_NE(ia->bonuses, ib->bonuses);
    ASSERT_NE(ia->bonuses->at(0), item->bonuses->at(0));

    const Ref<SavedItem> ra = ia->ToSaveRecord();
    const Ref<SavedItem> rb = ib->ToSaveRecord();
    EXPECT_EQ(ra->bonuses, ia->bonuses) << "the record takes the item's own list";
    // Changes the bonus through a's record. It shows on item a, which shares the list, while b's
    // record keeps its 2.
    ra->bonuses->at(0)->points = 5.0f;
    EXPECT_EQ(ia->bonuses->at(0)->points, 5.0f);
    EXPECT_EQ(rb->bonuses->at(0)->points, 2.0f);
}

TEST(Dictionary, EnumeratesInInsertionOrderAndReusesTheLastFreedPlace) {
    Dictionary<int, int> d;
    d.Add(5, 50);
    d.Add(1, 10);
    d.Add(8, 80);
    d.Remove(1);
    d.Add(3, 30);  // takes the freed second place
    // Setting a key that is present replaces the value and keeps its place, so 8 stays last and
    // the order is 5, 3, 8.
    d.Set(8, 81);
    EXPECT_EQ(d.Keys(), (std::vector<int>{5, 3, 8}));
    EXPECT_EQ(d.At(8), 81);
    int v = 0;
    EXPECT_FALSE(d.TryGetValue(1, v));
    EXPECT_EQ(d.Count(), 3u);
}

}  // namespace
}  // namespace outpost
