// The game state: process-start values, a new game, the AllScore component.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/resources.h"
#include "engine/scene/runtime.h"
#include "game/equipment/ItemGO.h"
#include "game/state/AllScore.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace outpost {
namespace {

// AllScore keeps its state in statics that outlive a single test. A value left behind by one test
// would show in the next, so every test that touches them uses this fixture, and the first one
// relies on finding the values of process start.
class AllScoreTest : public testing_support::ProcessStateTest {
protected:
    testing_support::LogCapture log;
};

// The three records stay null until NewGame or the creation of an AllScore component makes them.
// The containers already exist before that, so code may fill them without a null check, but must
// not read a record.
TEST_F(AllScoreTest, ProcessStartLeavesTheRecordsNullAndTheContainersEmpty) {
    EXPECT_FALSE(AllScore::_kazna);
    EXPECT_FALSE(AllScore::_bacPac);
    EXPECT_FALSE(AllScore::_characteristic);
    // ASSERT rather than EXPECT, because the next line dereferences _SlotsAll and a null would
    // crash the run instead of failing one test.
    ASSERT_TRUE(AllScore::_SlotsAll && AllScore::_ItemObgAllInventa && AllScore::_dangeOpen);
    EXPECT_EQ(AllScore::_SlotsAll->Count(), 0u);
    EXPECT_EQ(AllScore::_canDeath, 2);
    EXPECT_EQ(AllScore::LangSel, 0);
    // Float constants are the nearest 32-bit values of their decimals.
    EXPECT_EQ(AllScore::_levelUpEnemy, 1.2f);
    // Widening a float to double is exact, so this pins the stored value itself: a constant kept
    // as the double 1.2 would not equal 1.2000000476837158.
    EXPECT_EQ(static_cast<double>(AllScore::_levelUpEnemy), 1.2000000476837158);
    EXPECT_EQ(AllScore::_timerAds, 180.0f);
    EXPECT_EQ(AllScore::_costSteel, 0.4f);
}

TEST_F(AllScoreTest, NewGameStartsAtLevelZeroWithTheStartCharacteristics) {
    AllScore::NewGame();
    // k, b and c refer to the records made by the call above. Another NewGame replaces the
    // records, so such references must be taken again after it.
    const Kazna& k = *AllScore::_kazna;
    EXPECT_EQ(k._LvPers, 0);
    EXPECT_EQ(k._dustTotal, 0.0f);
    EXPECT_EQ(k._lvPresNeedDust, 100.0f);
    EXPECT_EQ(k._goldTotal + k._treeTotal + k._stonesTotal + k._steelTotal, 0.0f);
    const BackPac& b = *AllScore::_bacPac;
    EXPECT_EQ(b._levelBacPac, 1);
    EXPECT_EQ(b._maxBackPacUpgrade, 75.0f);
    EXPECT_EQ(b._maxBackAPcTemp, 75.0f);
    EXPECT_EQ(b._costUpgrade, 100.0f);
    const Characteristic& c = *AllScore::_characteristic;
    // got and want are matched by position only, so a new field has to go into the same place in
    // both arrays and the loop bound must grow. The index in the failure message is that position:
    // 4 is _chAtacaDamade, expected 5.
    const float got[] = {c._chHelth, c._chSpeedMove, c._chArmor, c._chRegen, c._chAtacaDamade,
                         c._chSpeedAtaka, c._chTreesGet, c._chStoneGet, c._chlStellGet};
    const float want[] = {40, 2.5f, 0, 1, 5, 1, 2, 2, 2};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], want[i]) << "characteristic " << i;
}

// Every field gets a value a fresh start would not have, then NewGame runs a second time. What
// survives is the kept state; what returns to false or becomes a new object is the state of one
// play-through.
TEST_F(AllScoreTest, NewGameKeepsScenePositionsCharacterAndCounters) {
    AllScore::NewGame();
    AllScore::_levelLastSave = 3;
    AllScore::_scenLoad = 4;
    AllScore::_lastPlayerSavePosition = {1, 2, 3};
    AllScore::_selPers = SelPers::girl;
    AllScore::_enemyAtaka.push_back(1);
    AllScore::LangSel = 7;
    AllScore::_saveHave = true;
    AllScore::_tutorSow = true;
    // These copies keep the old objects alive past the second NewGame. Without them a new record
    // could be given the freed address and the pointer comparisons at the end would prove nothing.
    const auto oldKazna = AllScore::_kazna;
    const auto oldInventory = AllScore::_ItemObgAllInventa;

    AllScore::NewGame();
    EXPECT_EQ(AllScore::_levelLastSave, 3);
    EXPECT_EQ(AllScore::_scenLoad, 4);
    EXPECT_EQ(AllScore::_lastPlayerSavePosition, engine::Vec3(1, 2, 3));
    EXPECT_EQ(AllScore::_selPers, SelPers::girl);
    EXPECT_EQ(AllScore::_enemyAtaka.size(), 1u);
    EXPECT_EQ(AllScore::LangSel, 7);
    EXPECT_FALSE(AllScore::_saveHave);
    EXPECT_FALSE(AllScore::_tutorSow);
    EXPECT_NE(AllScore::_kazna, oldKazna) << "new records, not reset old ones";
    EXPECT_NE(AllScore::_ItemObgAllInventa, oldInventory);
}

// Loading has two steps: adding the component makes the records and loads the pictures, and the
// first frame runs its start, which loads the item templates. Code running between the two sees
// empty template lists.
TEST_F(AllScoreTest, ComponentLoadsPicturesOnCreationAndItemTemplatesOnStart) {
    engine::ResourceStore store;
    for (const char* n : {"tree", "stone", "steel", "gold"}) store.AddPicture("ResusrsSprite", n);
    const engine::Picture* axeIcon = store.AddPicture("Icons", "axe_icon");
    auto axe = std::make_unique<engine::SceneObject>("Axe");
    axe->AddComponent<ItemGO>()->_iconSprite = axeIcon;
    store.AddTemplate("ItemGo", std::move(axe));
    store.AddTemplate("ItemGo", std::make_unique<engine::SceneObject>("Broken"));  // no ItemGO: no icon
    // The source is set by address and not handed over. The store is declared before rt, so it is
    // destroyed after the runtime that loads from it.
    engine::Resources::SetSource(&store);

    engine::Runtime rt;
    rt.CreateObject("State")->AddComponent<AllScore>();
    ASSERT_TRUE(AllScore::_kazna);
    ASSERT_EQ(AllScore::_sprResurs.size(), 4u);
    // The picture list is indexed by Resurse, so a picture in the wrong place would show the wrong
    // resource. Checking one name by its enum value guards that order.
    EXPECT_EQ(AllScore::_sprResurs[static_cast<int>(Resurse::Steel)]->name, "steel");
    EXPECT_TRUE(AllScore::_allItemGO.empty()) << "templates come on start";
    rt.Frame(0.01f);
    ASSERT_EQ(AllScore::_allItemGO.size(), 2u);
    // _allItemGO and _allItemSprite run in step: the sprite at an index belongs to the template at
    // that index. "Broken" therefore keeps a null place at 1 instead of being left out, which
    // would shift later icons.
    ASSERT_EQ(AllScore::_allItemSprite.size(), 2u);
    EXPECT_EQ(AllScore::_allItemSprite[0], axeIcon);
    EXPECT_EQ(AllScore::_allItemSprite[1], nullptr);

    // Records made from items leave the template lists alone.
    const Ref<SaveItemObg> r = AllScore::_allItemGO[0]->GetComponent<ItemGO>()->ToSaveRecord();
    EXPECT_EQ(AllScore::_allItemGO.size(), 2u);
}

// Two ownership rules meet here. Instantiate copies the bonus list and the bonuses in it, so each
// object has its own, while ToSaveRecord passes on the pointer to the item's list, so a change
// through the record is a change to the item.
TEST_F(AllScoreTest, ARecordSharesTheBonusListOfItsItemAndACopiedTemplateOwnsItsOwn) {
    engine::Runtime rt;
    auto templ = std::make_unique<engine::SceneObject>("Helmet");
    auto* item = templ->AddComponent<ItemGO>();
    item->_startCost = 30;
    item->_achivkaList->push_back(std::make_shared<Achivka>(Achivka{UpgradeChouse::Armor, 2.0f, true}));

    engine::SceneObject* a = rt.Instantiate(*templ);
    engine::SceneObject* b = rt.Instantiate(*templ);
    rt.Frame(0.01f);  // ItemGO starts: cost = start cost
    auto* ia = a->GetComponent<ItemGO>();
    auto* ib = b->GetComponent<ItemGO>();
    EXPECT_EQ(ia->_cost, 30);
    ASSERT_NE(ia->_achivkaList, ib->_achivkaList);
    // A copy of the list alone would still point at the template's bonuses, so the elements are
    // compared too.
    ASSERT_NE(ia->_achivkaList->at(0), item->_achivkaList->at(0));

    const Ref<SaveItemObg> ra = ia->ToSaveRecord();
    const Ref<SaveItemObg> rb = ib->ToSaveRecord();
    EXPECT_EQ(ra->_achivkaList, ia->_achivkaList) << "the record takes the item's own list";
    // The write of 5 goes through the record of a and shows in a itself, while the record of b
    // still reads the 2 it got from the template.
    ra->_achivkaList->at(0)->_point = 5.0f;
    EXPECT_EQ(ia->_achivkaList->at(0)->_point, 5.0f);
    EXPECT_EQ(rb->_achivkaList->at(0)->_point, 2.0f);
}

TEST_F(AllScoreTest, CheckComponentMirrorsTheStateEveryFrame) {
    engine::Runtime rt;
    auto* check = rt.CreateObject("Check")->AddComponent<AllScoreCheck>();
    // The mirrored numbers are list lengths, not distinct entries: 1 appears twice here and counts
    // as 2.
    AllScore::_enemyAtaka = {1, 1};
    AllScore::_redyAutoget = {1};
    AllScore::_pauseAds = true;
    AllScore::_totaltHelth = 55.0f;
    // With the time scale at 0 the game stands still, yet the component must go on copying, so it
    // cannot depend on scaled time having passed.
    rt.GetClock().SetTimeScale(0.0f);
    rt.Frame(0.01f);
    EXPECT_EQ(check->_activeEnemy, 2);
    EXPECT_EQ(check->_readyGet, 1);
    EXPECT_TRUE(check->PauseAds);
    EXPECT_EQ(check->_totalHelth, 55.0f);
    EXPECT_EQ(check->_timeScale, 0.0f);
}

TEST(Dictionary, EnumeratesInInsertionOrderAndReusesTheLastFreedPlace) {
    Dictionary<int, int> d;
    d.Add(5, 50);
    d.Add(1, 10);
    d.Add(8, 80);
    // The places hold 5, 1, 8. Removing 1 frees the second place, Add(3) takes it, and Set(8)
    // changes the value where it stands, which gives 5, 3, 8 and not 5, 8, 3.
    d.Remove(1);
    d.Add(3, 30);  // takes the freed second place
    d.Set(8, 81);
    EXPECT_EQ(d.Keys(), (std::vector<int>{5, 3, 8}));
    EXPECT_EQ(d.At(8), 81);
    int v = 0;
    EXPECT_FALSE(d.TryGetValue(1, v));
    EXPECT_EQ(d.Count(), 3u);
}

}  // namespace
}  // namespace outpost
