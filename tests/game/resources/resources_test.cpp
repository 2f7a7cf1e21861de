// The pickups and the delivery at the camp stock, in a small scene built in
// code with a walker tagged "Player".
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/runtime.h"
#include "game/equipment/BackpackScreen.h"
#include "game/shell/EventHub.h"
#include "game/resources/GoldPickup.h"
#include "game/resources/StockPile.h"
#include "game/resources/ResourcePickup.h"
#include "game/resources/ExperiencePickup.h"
#include "game/state/GameState.h"
#include "game/state/SaveValues.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace outpost {
namespace {

// Plays short scenes in which a tagged walker steps into trigger boxes, then reads the outcome
// from the GameState records, the pickups' looks and colliders, and two event counters. PickupTest
// supplies the new game, the pickup builder and the walk; StockTest adds a stock, a backpack
// screen and its icon on top. Tests set a component's fields first, run one frame, and then call
// WalkIn, since the pickups and the stock react to the walker's entry. The counters are globals
// because the subscribed handlers are plain functions, so the fixture clears them before each
// test.
std::vector<int> hints;
int offers = 0;
void OnHint(int id) { hints.push_back(id); }
void OnOffer() { ++offers; }

class PickupTest : public testing_support::ProcessStateTest {
protected:
    PickupTest() {
        GameState::NewGame();
        hints.clear();
        offers = 0;
        EventHub::infoPanel.Subscribe(&OnHint);
        EventHub::rewardedVideoManager.Subscribe(&OnOffer);
    }

    // Builds a pickup whose box reaches from the ground to a height of 2 and is 1 wide. The tests
    // place several at least 5 apart, so that one walk meets one pickup.
    template <class T>
    T* Pickup(engine::Vec3 at) {
        engine::SceneObject* o = rt.CreateObject("Pickup");
        o->SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({1, 2, 1});
        box->SetCenter({0, 1, 0});
        T* p = o->template AddComponent<T>();
        // GoldPickup gets no look object. The constexpr branch is discarded for it, so the type
        // need not even have a resourceObject member.
        if constexpr (!std::is_same_v<T, GoldPickup>) p->resourceObject = rt.CreateObject("Look", o);
        return p;
    }
    // The player walks into `at` and stands there a few physics steps.
    void WalkIn(engine::Vec3 at) {
        engine::SceneObject* o = rt.CreateObject("Walker");
        o->SetTag("Player");
        o->SetPosition(at);
        o->AddComponent<engine::CharacterController>()->SetCenter({0, 1, 0});
        // The walker is destroyed after its stay and one more frame runs, so the next call at the
        // same place is a new entry and not a continued stay.
        rt.Advance(0.1);
        rt.Destroy(o);
        rt.RunFrames(1);
    }
    static Backpack& Bag() { return *GameState::backpack; }

    testing_support::LogCapture log;
    engine::Runtime rt;
};

TEST_F(PickupTest, AResourcePickupFillsTheBackpackToTheEdgeAndIsConsumedWhole) {
    auto* wood = Pickup<ResourcePickup>({0, 0, 0});
    wood->resourceAmount = 15;
    rt.RunFrames(1);
    // 15 wood meets 10 free: 10 go in, the other 5 are lost, and the pickup is used up all the
    // same.
    Bag().freeVolume = 10;
    WalkIn({0, 0, 0});
    EXPECT_FLOAT_EQ(Bag().wood, 10);
    EXPECT_FLOAT_EQ(Bag().freeVolume, 0);
    EXPECT_EQ(offers, 1) << "the doubling offer";
    EXPECT_FALSE(wood->resourceObject->ActiveSelf());
    EXPECT_FALSE(wood->collider->Enabled());
    EventHub::RewardedVideoClosed();

    // Once doubled and full again a pickup tells the player, as a node does.
    auto* iron = Pickup<ResourcePickup>({6, 0, 0});
    iron->resource = Resource::Steel;
    iron->resourceAmount = 5;
    rt.RunFrames(1);
    // With the upgrade already open, a full backpack sends hint 42 in place of another doubling
    // offer, so offers stays at 1 below. The 5 steel exactly fill the 5 free, which already counts
    // as full.
    GameState::backpackUpgradeOpen = true;
    Bag().freeVolume = 5;
    WalkIn({6, 0, 0});
    EXPECT_FLOAT_EQ(Bag().steel, 5);
    EXPECT_EQ(hints, std::vector<int>{42});
    EXPECT_EQ(offers, 1);
}

TEST_F(PickupTest, WithNoFreeVolumeResourcesStayButGoldAndExperienceAreTaken) {
    auto* stone = Pickup<ResourcePickup>({0, 0, 0});
    stone->resource = Resource::Stone;
    auto* gold = Pickup<ResourcePickup>({5, 0, 0});
    gold->resource = Resource::Gold;
    gold->resourceAmount = 25;
    auto* dust = Pickup<ExperiencePickup>({10, 0, 0});
    auto* coin = Pickup<GoldPickup>({15, 0, 0});
    coin->goldAmount = 7.5f;
    rt.RunFrames(1);
    // Set after the frame and before the walks. Stone needs volume and is refused without an
    // offer; gold and experience take no volume, which is why freeVolume is still 0 at the end.
    Bag().freeVolume = 0;

    WalkIn({0, 0, 0});
    EXPECT_FLOAT_EQ(Bag().stone, 0);
    EXPECT_TRUE(stone->resourceObject->ActiveSelf()) << "ignored, still there";
    EXPECT_TRUE(stone->collider->Enabled());
    EXPECT_EQ(offers, 0);

    WalkIn({5, 0, 0});
    WalkIn({10, 0, 0});
    WalkIn({15, 0, 0});
    // 25 from the gold resource pickup plus 7.5 from the coin: both kinds of pickup pay into the
    // same backpack field.
    EXPECT_FLOAT_EQ(Bag().gold, 32.5f);
    EXPECT_FLOAT_EQ(Bag().experience, 200);
    EXPECT_FLOAT_EQ(Bag().freeVolume, 0);
    EXPECT_FALSE(gold->resourceObject->ActiveSelf());
    EXPECT_FALSE(dust->resourceObject->ActiveSelf());
    EXPECT_EQ(rt.FindObjectOfType<GoldPickup>(), nullptr) << "a gold pickup goes for good";
}

TEST_F(PickupTest, ATakenPickupComesBackAfterItsRealSecondsOrGoesWhenMarked) {
    auto* wood = Pickup<ResourcePickup>({0, 0, 0});
    wood->respawnTime = 30;
    auto* dust = Pickup<ExperiencePickup>({5, 0, 0});
    dust->respawnTime = 30;
    auto* once = Pickup<ExperiencePickup>({10, 0, 0});
    once->destroyOnUse = true;
    rt.RunFrames(1);
    WalkIn({0, 0, 0});
    WalkIn({5, 0, 0});
    WalkIn({10, 0, 0});
    // Two experience pickups at their default amount of 200.
    EXPECT_FLOAT_EQ(Bag().experience, 400);

    rt.GetClock().SetTimeScale(0.0f);  // paused: the countdown runs on
    // The walks have already used a little of the 30 seconds, and 29.5 more still falls short. One
    // further second takes both pickups past their time, including the one taken later.
    rt.Advance(29.5);
    EXPECT_FALSE(wood->resourceObject->ActiveSelf());
    rt.Advance(1);
    for (auto* look : {wood->resourceObject, dust->resourceObject}) EXPECT_TRUE(look->ActiveSelf());
    EXPECT_TRUE(wood->collider->Enabled());
    EXPECT_TRUE(dust->collider->Enabled());
    // The one left is dust; the pickup marked destroyOnUse is gone and does not come back.
    EXPECT_EQ(rt.FindObjectsOfType<ExperiencePickup>().size(), 1u);

    rt.GetClock().SetTimeScale(1.0f);
    WalkIn({0, 0, 0});
    // The total of two takings at the default amount, 10 before the respawn and 10 after it, which
    // shows that the returned pickup works again.
    EXPECT_FLOAT_EQ(Bag().wood, 20);
}

class StockTest : public PickupTest {
protected:
    // The respawn marker stands away from the stock, so a saved position of (4, 0, -2) can only
    // come from the marker. The stock's own backpackScreen is left unset here, as the stock has to
    // find it in the scene.
    StockTest() {
        engine::SceneObject* o = rt.CreateObject("Stock");
        o->SetPosition({0, 0, 0});
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({3, 2, 3});
        box->SetCenter({0, 1, 0});
        stock = o->AddComponent<StockPile>();
        stock->campSavePosition = rt.CreateObject("Respawn");
        stock->campSavePosition->SetPosition({4, 0, -2});
        inventory = rt.CreateObject("Inventory")->AddComponent<BackpackScreen>();
        mark = rt.CreateObject("BackpackIcon")->AddComponent<engine::Animator>();
        inventory->backpackButtonAnimation = mark;
        rt.RunFrames(1);
    }
    StockPile* stock = nullptr;
    BackpackScreen* inventory = nullptr;
    engine::Animator* mark = nullptr;
};

TEST_F(StockTest, DeliveryMovesEverythingResetsTheVolumeAndMakesTheCampTheRespawnPoint) {
    Bag() = Backpack{};
    Bag().gold = 12;
    Bag().wood = 30;
    Bag().stone = 20;
    Bag().steel = 5;
    Bag().experience = 40;
    Bag().freeVolume = 95;  // doubled (75 + 75) and partly filled
    GameState::playerDeaths = 2;
    // Starting from 1 shows that a delivery adds to the total: 1 + 30 = 31, where overwriting
    // would give 30.
    GameState::treasury->woodTotal = 1;

    WalkIn({0, 0, 0});
    const Treasury& k = *GameState::treasury;
    EXPECT_FLOAT_EQ(k.goldTotal, 12);
    EXPECT_FLOAT_EQ(k.woodTotal, 31);
    EXPECT_FLOAT_EQ(k.stoneTotal, 20);
    EXPECT_FLOAT_EQ(k.steelTotal, 5);
    EXPECT_FLOAT_EQ(k.experienceTotal, 40);
    // 40 experience is below the new game's requirement of 100, so it is stored without a level.
    EXPECT_EQ(k.level, 0);
    for (float v : {Bag().gold, Bag().wood, Bag().stone, Bag().steel, Bag().experience}) EXPECT_EQ(v, 0);
    EXPECT_FLOAT_EQ(Bag().freeVolume, 75) << "the normal capacity, doubling over";
    EXPECT_EQ(GameState::playerDeaths, 0);
    EXPECT_EQ(GameState::lastSavedPosition, engine::Vec3(4, 0, -2));

    // An empty backpack changes no total.
    WalkIn({0, 0, 0});
    EXPECT_FLOAT_EQ(GameState::treasury->woodTotal, 31);
    EXPECT_FLOAT_EQ(Bag().freeVolume, 75);
}

// A visit adds the dust to what is stored, then takes the requirement off at most once and doubles
// it. The first row gives 130 - 100 = 30 with 200 needed next; the second gives 30 + 420 - 200 =
// 250 with 400 needed.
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
        Bag().experience = v.dust;
        WalkIn({0, 0, 0});
        EXPECT_EQ(GameState::treasury->level, v.level);
        EXPECT_FLOAT_EQ(GameState::treasury->experienceTotal, v.left);
        EXPECT_FLOAT_EQ(GameState::treasury->experienceForNextLevel, v.need);
    }
    // Three levels were gained, each multiplying by 1.2, so health is 1.728 times its start value.
    // The tolerance allows for float rounding over the repeated products.
    EXPECT_NEAR(GameState::characteristics->health, GameState::startHealth * 1.2f * 1.2f * 1.2f, 0.01f);
}

// The level a delivery counts from may come from a save: it stays within 0
// to the highest level, where the old addition overflowed (UBSan) at the top
// of the int range.
TEST_F(StockTest, TheLevelStaysWithinItsBoundsWhateverItStartsFrom) {
    // The starting level is brought into range before the gained level counts: the smallest int
    // becomes 0 and then 1, while a level at or above the highest ends at the highest.
    const struct {
        int from, to;
    } cases[] = {
        {std::numeric_limits<int>::max(), SaveValues::kMaxCharacterLevel},
        {SaveValues::kMaxCharacterLevel, SaveValues::kMaxCharacterLevel},
        {SaveValues::kMaxCharacterLevel - 1, SaveValues::kMaxCharacterLevel},
        {std::numeric_limits<int>::min(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        GameState::treasury->level = c.from;
        // Total and requirement are set again for each case, because a level changes them and the
        // 100 experience brought below must exactly meet the requirement.
        GameState::treasury->experienceTotal = 0;
        GameState::treasury->experienceForNextLevel = 100;
        Bag().experience = 100;
        WalkIn({0, 0, 0});
        EXPECT_EQ(GameState::treasury->level, c.to);
    }
}

TEST_F(StockTest, ALevelRaisesEveryCharacteristicByAFifthAndTheMarkShowsAnAffordableUpgrade) {
    // A reference to the live record: the checks after the walk rely on the delivery changing this
    // record in place.
    Characteristic& c = *GameState::characteristics;
    // Equal nonzero values make the raise visible in all nine fields, 40 * 1.2 = 48. The new
    // game's armor of 0 would stay 0 and prove nothing.
    c = Characteristic{40, 40, 40, 40, 40, 40, 40, 40, 40};
    Bag().experience = 100;
    Bag().gold = 150;  // the backpack upgrade costs 100
    WalkIn({0, 0, 0});
    for (float v : {c.health, c.moveSpeed, c.armor, c.regen, c.attackDamage, c.attackSpeed,
                    c.treeGathering, c.stoneGathering, c.steelGathering}) {
        EXPECT_FLOAT_EQ(v, 48);
    }
    EXPECT_EQ(stock->backpackScreen, inventory) << "found in the scene";
    EXPECT_TRUE(mark->GetBool("ActiveBt")) << "150 gold in the treasury pays the backpack upgrade";

    Bag().gold = 0;
    // The first visit moved 150 gold into the treasury, so the total is lowered directly. 20 does
    // not pay the upgrade, and the next visit must switch the mark off again.
    GameState::treasury->goldTotal = 20;
    WalkIn({0, 0, 0});
    EXPECT_FALSE(mark->GetBool("ActiveBt"));
}

}  // namespace
}  // namespace outpost
