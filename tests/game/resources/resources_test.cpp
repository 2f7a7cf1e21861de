// The backpack volume rule, the pickups and the delivery at the camp stock,
// in a small scene built in code with a walker tagged "Player".
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/runtime.h"
#include "game/equipment/InventarUpgrade.h"
#include "game/flow/EventMenu.h"
#include "game/resources/AddGold.h"
#include "game/resources/Addtostock.h"
#include "game/resources/BackPacVolume.h"
#include "game/resources/PicUpResurse.h"
#include "game/resources/TestDustGet.h"
#include "game/state/AllScore.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace outpost {
namespace {

std::vector<int> hints;
int offers = 0;
void OnHint(int id) { hints.push_back(id); }
void OnOffer() { ++offers; }

TEST(BackPacVolumeTest, AddsWhatFitsAndSaysWhenTheBackpackIsFull) {
    struct Case {
        float free, current, amount;
        float amountAfter, freeAfter;
        bool full;
    };
    const Case cases[] = {
        {75, 0, 30, 30, 45, false},
        {31, 5, 30, 35, 1, false},
        {30, 5, 30, 35, 0, true},   // exactly filling already counts as full
        {10, 0, 15, 10, 0, true},   // what does not fit is lost
        {0, 7, 5, 7, 0, true},
        {-2, 7, 5, 7, -2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free * 1000 + c.amount);
        BackPac bag;
        bag._maxBackAPcTemp = c.free;
        const BackPacVolume::Added added = BackPacVolume::Add(bag, c.current, c.amount);
        EXPECT_FLOAT_EQ(added.amount, c.amountAfter);
        EXPECT_FLOAT_EQ(bag._maxBackAPcTemp, c.freeAfter);
        EXPECT_EQ(added.full, c.full);
    }
}

class PickupTest : public testing_support::ProcessStateTest {
protected:
    PickupTest() {
        AllScore::NewGame();
        hints.clear();
        offers = 0;
        EventMenu::_infoPanel.Subscribe(&OnHint);
        EventMenu::_revVideoManag.Subscribe(&OnOffer);
    }

    template <class T>
    T* Pickup(engine::Vec3 at) {
        engine::SceneObject* o = rt.CreateObject("Pickup");
        o->SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({1, 2, 1});
        box->SetCenter({0, 1, 0});
        T* p = o->template AddComponent<T>();
        if constexpr (!std::is_same_v<T, AddGold>) p->_resurseObj = rt.CreateObject("Look", o);
        return p;
    }
    // The player walks into `at` and stands there a few physics steps.
    void WalkIn(engine::Vec3 at) {
        engine::SceneObject* o = rt.CreateObject("Walker");
        o->SetTag("Player");
        o->SetPosition(at);
        o->AddComponent<engine::CharacterController>()->SetCenter({0, 1, 0});
        rt.Advance(0.1);
        rt.Destroy(o);
        rt.RunFrames(1);
    }
    static BackPac& Bag() { return *AllScore::_bacPac; }

    testing_support::LogCapture log;
    engine::Runtime rt;
};

TEST_F(PickupTest, AResourcePickupFillsTheBackpackToTheEdgeAndIsConsumedWhole) {
    auto* wood = Pickup<PicUpResurse>({0, 0, 0});
    wood->_resursePoint = 15;
    rt.RunFrames(1);
    Bag()._maxBackAPcTemp = 10;
    WalkIn({0, 0, 0});
    EXPECT_FLOAT_EQ(Bag()._tree, 10);
    EXPECT_FLOAT_EQ(Bag()._maxBackAPcTemp, 0);
    EXPECT_EQ(offers, 1) << "the doubling offer";
    EXPECT_FALSE(wood->_resurseObj->ActiveSelf());
    EXPECT_FALSE(wood->_collider->Enabled());
    EventMenu::RevVideoClose();

    // Once doubled and full again a pickup tells the player, as a node does.
    auto* iron = Pickup<PicUpResurse>({6, 0, 0});
    iron->_resurse = Resurse::Steel;
    iron->_resursePoint = 5;
    rt.RunFrames(1);
    AllScore::_backPacUp = true;
    Bag()._maxBackAPcTemp = 5;
    WalkIn({6, 0, 0});
    EXPECT_FLOAT_EQ(Bag()._steel, 5);
    EXPECT_EQ(hints, std::vector<int>{42});
    EXPECT_EQ(offers, 1);
}

TEST_F(PickupTest, WithNoFreeVolumeResourcesStayButGoldAndExperienceAreTaken) {
    auto* stone = Pickup<PicUpResurse>({0, 0, 0});
    stone->_resurse = Resurse::Stone;
    auto* gold = Pickup<PicUpResurse>({5, 0, 0});
    gold->_resurse = Resurse::Goold;
    gold->_resursePoint = 25;
    auto* dust = Pickup<TestDustGet>({10, 0, 0});
    auto* coin = Pickup<AddGold>({15, 0, 0});
    coin->_goldPoint = 7.5f;
    rt.RunFrames(1);
    Bag()._maxBackAPcTemp = 0;

    WalkIn({0, 0, 0});
    EXPECT_FLOAT_EQ(Bag()._stone, 0);
    EXPECT_TRUE(stone->_resurseObj->ActiveSelf()) << "ignored, still there";
    EXPECT_TRUE(stone->_collider->Enabled());
    EXPECT_EQ(offers, 0);

    WalkIn({5, 0, 0});
    WalkIn({10, 0, 0});
    WalkIn({15, 0, 0});
    EXPECT_FLOAT_EQ(Bag()._gold, 32.5f);
    EXPECT_FLOAT_EQ(Bag()._dust, 200);
    EXPECT_FLOAT_EQ(Bag()._maxBackAPcTemp, 0);
    EXPECT_FALSE(gold->_resurseObj->ActiveSelf());
    EXPECT_FALSE(dust->_resurseObj->ActiveSelf());
    EXPECT_EQ(rt.FindObjectOfType<AddGold>(), nullptr) << "a gold pickup goes for good";
}

TEST_F(PickupTest, ATakenPickupComesBackAfterItsRealSecondsOrGoesWhenMarked) {
    auto* wood = Pickup<PicUpResurse>({0, 0, 0});
    wood->_timeRegen = 30;
    auto* dust = Pickup<TestDustGet>({5, 0, 0});
    dust->_timeRegen = 30;
    auto* once = Pickup<TestDustGet>({10, 0, 0});
    once->_destroy = true;
    rt.RunFrames(1);
    WalkIn({0, 0, 0});
    WalkIn({5, 0, 0});
    WalkIn({10, 0, 0});
    EXPECT_FLOAT_EQ(Bag()._dust, 400);

    rt.GetClock().SetTimeScale(0.0f);  // paused: the countdown runs on
    rt.Advance(29.5);
    EXPECT_FALSE(wood->_resurseObj->ActiveSelf());
    rt.Advance(1);
    for (auto* look : {wood->_resurseObj, dust->_resurseObj}) EXPECT_TRUE(look->ActiveSelf());
    EXPECT_TRUE(wood->_collider->Enabled());
    EXPECT_TRUE(dust->_collider->Enabled());
    EXPECT_EQ(rt.FindObjectsOfType<TestDustGet>().size(), 1u);

    rt.GetClock().SetTimeScale(1.0f);
    WalkIn({0, 0, 0});
    EXPECT_FLOAT_EQ(Bag()._tree, 20);
}

class StockTest : public PickupTest {
protected:
    StockTest() {
        engine::SceneObject* o = rt.CreateObject("Stock");
        o->SetPosition({0, 0, 0});
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({3, 2, 3});
        box->SetCenter({0, 1, 0});
        stock = o->AddComponent<Addtostock>();
        stock->_homSavePos = rt.CreateObject("Respawn");
        stock->_homSavePos->SetPosition({4, 0, -2});
        inventory = rt.CreateObject("Inventory")->AddComponent<InventarUpgrade>();
        mark = rt.CreateObject("BackpackIcon")->AddComponent<engine::Animator>();
        inventory->_backPacButtonAnim = mark;
        rt.RunFrames(1);
    }
    Addtostock* stock = nullptr;
    InventarUpgrade* inventory = nullptr;
    engine::Animator* mark = nullptr;
};

TEST_F(StockTest, DeliveryMovesEverythingResetsTheVolumeAndMakesTheCampTheRespawnPoint) {
    Bag() = BackPac{};
    Bag()._gold = 12;
    Bag()._tree = 30;
    Bag()._stone = 20;
    Bag()._steel = 5;
    Bag()._dust = 40;
    Bag()._maxBackAPcTemp = 95;  // doubled (75 + 75) and partly filled
    AllScore::_playerDeathsNamber = 2;
    AllScore::_kazna->_treeTotal = 1;

    WalkIn({0, 0, 0});
    const Kazna& k = *AllScore::_kazna;
    EXPECT_FLOAT_EQ(k._goldTotal, 12);
    EXPECT_FLOAT_EQ(k._treeTotal, 31);
    EXPECT_FLOAT_EQ(k._stonesTotal, 20);
    EXPECT_FLOAT_EQ(k._steelTotal, 5);
    EXPECT_FLOAT_EQ(k._dustTotal, 40);
    EXPECT_EQ(k._LvPers, 0);
    for (float v : {Bag()._gold, Bag()._tree, Bag()._stone, Bag()._steel, Bag()._dust}) EXPECT_EQ(v, 0);
    EXPECT_FLOAT_EQ(Bag()._maxBackAPcTemp, 75) << "the normal capacity, doubling over";
    EXPECT_EQ(AllScore::_playerDeathsNamber, 0);
    EXPECT_EQ(AllScore::_lastPlayerSavePosition, engine::Vec3(4, 0, -2));

    // An empty backpack changes no total.
    WalkIn({0, 0, 0});
    EXPECT_FLOAT_EQ(AllScore::_kazna->_treeTotal, 31);
    EXPECT_FLOAT_EQ(Bag()._maxBackAPcTemp, 75);
}

TEST_F(StockTest, OneLevelAtMostPerVisit) {
    struct Visit {
        float dust;  // brought in the backpack
        int level;
        float left, need;
    };
    // From the new game's requirement of 100, as one run of visits.
    const Visit visits[] = {
        {130, 1, 30, 200},
        {420, 2, 250, 400},   // 450 is worth two levels: one now,
        {0, 2, 250, 400},     // 250 < 400: nothing more, even on an empty visit
        {150, 3, 0, 800},     // exactly the requirement: a level, nothing left
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.level);
        Bag()._dust = v.dust;
        WalkIn({0, 0, 0});
        EXPECT_EQ(AllScore::_kazna->_LvPers, v.level);
        EXPECT_FLOAT_EQ(AllScore::_kazna->_dustTotal, v.left);
        EXPECT_FLOAT_EQ(AllScore::_kazna->_lvPresNeedDust, v.need);
    }
    EXPECT_NEAR(AllScore::_characteristic->_chHelth, AllScore::_startHelth * 1.2f * 1.2f * 1.2f, 0.01f);
}

TEST_F(StockTest, ALevelRaisesEveryCharacteristicByAFifthAndTheMarkShowsAnAffordableUpgrade) {
    Characteristic& c = *AllScore::_characteristic;
    c = Characteristic{40, 40, 40, 40, 40, 40, 40, 40, 40};
    Bag()._dust = 100;
    Bag()._gold = 150;  // the backpack upgrade costs 100
    WalkIn({0, 0, 0});
    for (float v : {c._chHelth, c._chSpeedMove, c._chArmor, c._chRegen, c._chAtacaDamade, c._chSpeedAtaka,
                    c._chTreesGet, c._chStoneGet, c._chlStellGet}) {
        EXPECT_FLOAT_EQ(v, 48);
    }
    EXPECT_EQ(stock->_inventarUpgrade, inventory) << "found in the scene";
    EXPECT_TRUE(mark->GetBool("ActiveBt")) << "150 gold in the treasury pays the backpack upgrade";

    Bag()._gold = 0;
    AllScore::_kazna->_goldTotal = 20;
    WalkIn({0, 0, 0});
    EXPECT_FALSE(mark->GetBool("ActiveBt"));
}

}  // namespace
}  // namespace outpost
