// Traps, projectiles, loot drops and gift chests, on the fighting ground of
// mobile_fixture.h.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/nav/nav_obstacle.h"
#include "game/enemies/EnemyProjectile.h"
#include "game/enemies/SpikeTrap.h"
#include "game/enemies/EnemyLoot.h"
#include "game/targets/HitTarget.h"
#include "game/enemies/GiftChest.h"
#include "tests/game/enemies/mobile_fixture.h"

namespace mobile_test {
namespace {

// Drives each hazard and reward on a real scene clock: a test builds the object from components,
// sets its fields, moves bodies or calls the component, then runs frames and reads the outcome.
// Damage to the player is read as health lost from the fixture's fixed starting value; loot and
// gifts are read from which scene objects exist or are active. The waits within a test add up, and
// many stop just before or just after a threshold, so changing one run time shifts the checks that
// follow it.
class HazardsTest : public MobileTest {
protected:
    // A 2 x 1 x 2 trap at the origin with the given phases.
    SpikeTrap* Trap(float active, float inactive) {
        // The trap sits at the origin, so its trigger covers x and z from -1 to 1. Tests put
        // bodies at z = 0 to be inside and at z = 5 or 6 to be well outside.
        SceneObject* o = rt.CreateObject("Trap");
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({2, 1, 2});
        // Raised by half the box height, so that the trigger spans y from 0 to 1 and rests on the
        // ground.
        box->SetCenter({0, 0.5f, 0});
        o->AddComponent<engine::NavObstacle>();
        auto* trap = o->AddComponent<SpikeTrap>();
        trap->animator = o->AddComponent<engine::Animator>();
        trap->collider = box;
        trap->activeTimer = active;
        trap->inactiveTimer = inactive;
        // Hits() divides the lost health by this same 10, so the two numbers must change together.
        trap->damage = 10;
        return trap;
    }
    // Frames until the trap turns active (at most 2 s).
    void UntilActive(SpikeTrap* trap) {
        // The loop ends on the frame that arms the trap, so a caller can time the active phase
        // from here. The assertion below ends only this helper; the calling test goes on.
        for (int i = 0; i < 120 && !trap->isActive; ++i) rt.RunFrames(1);
        ASSERT_TRUE(trap->isActive);
    }
    // Health is a float, so the quotient is rounded rather than cut off: 20 lost gives 2 hits.
    // This holds only while the trap is the one source of damage.
    int Hits() const { return static_cast<int>(std::lround(Lost() / 10.0f)); }

    // A plain target (an HitTarget) with a solid box, tagged "Enemy".
    HitTarget* Target(const Vec3& at, float health) {
        SceneObject* o = rt.CreateObject("Target");
        o->SetTag("Enemy");
        o->SetLayer(kEnemyLayer);
        o->SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->SetCenter({0, 0.5f, 0});
        auto* e = o->AddComponent<HitTarget>();
        e->slider = rt.CreateObject("Bar", o)->AddComponent<engine::Slider>();
        e->rewardText = rt.CreateObject("Reward", o)->AddComponent<engine::TextLabel>();
        e->hitPoints = health;
        return e;
    }
};

// Counted from arming, hits fall at about 0, 2 and 4 s of the 5 s active phase. The checks stand
// near 1.9, 2.1, 4.1 and 5.1 s, then near 7.9 and 8.2 s, on both sides of the end of the 3 s
// inactive phase.
TEST_F(HazardsTest, APlayerStandingInTheTrapIsHitAsItArmsThenEveryTimeDelay) {
    SpikeTrap* trap = Trap(5, 3);
    PlacePlayer({0, 0, 0});  // inside before the first phase (after 0 or 1 s)
    UntilActive(trap);
    rt.RunFrames(2);
    EXPECT_EQ(Hits(), 1) << "hit as soon as it arms";
    EXPECT_TRUE(trap->animator->GetBool("Hit_on"));
    EXPECT_TRUE(trap->GetComponent<engine::NavObstacle>()->Enabled()) << "armed, it blocks paths";
    Run(1.9);
    EXPECT_EQ(Hits(), 1);
    Run(0.2);
    EXPECT_EQ(Hits(), 2) << "again after delay";
    Run(2.0);
    EXPECT_EQ(Hits(), 3);
    Run(1.0);  // into the inactive phase
    EXPECT_FALSE(trap->isActive);
    EXPECT_FALSE(trap->GetComponent<engine::NavObstacle>()->Enabled());
    Run(2.8);
    EXPECT_EQ(Hits(), 3) << "the disarmed trap hurts nobody";
    Run(0.3);
    EXPECT_EQ(Hits(), 4) << "armed again: the last hit is old enough, so at once";
}

// The active phase of 8 s is much longer than the few frames plus 3 s spent here. The second visit
// therefore falls within the same phase, and the missing second hit comes from the player having
// left, not from the phase running out.
TEST_F(HazardsTest, WalkingIntoAnArmedTrapHitsAtOnceAndLeavingDisarmsItForThePhase) {
    SpikeTrap* trap = Trap(8, 2);
    PlacePlayer({0, 0, 5});
    UntilActive(trap);
    PlacePlayer({0, 0, 0});
    rt.RunFrames(3);
    EXPECT_EQ(Hits(), 1);
    PlacePlayer({0, 0, 5});
    rt.RunFrames(3);
    EXPECT_FALSE(trap->isActive) << "anything leaving disarms it";
    PlacePlayer({0, 0, 0});
    Run(3);
    EXPECT_EQ(Hits(), 1) << "harmless for the rest of the phase";
}

TEST_F(HazardsTest, AnEnemyIsHurtOnEntryInEitherPhaseAndOnlyOnce) {
    SpikeTrap* trap = Trap(1, 30);
    HitTarget* e = Target({0, 0, 6}, 100);
    UntilActive(trap);
    // The active phase lasts 1 s, so 1.2 s is enough to pass its end, and the 30 s that follow
    // outlast the test.
    Run(1.2);  // now inactive for 30 s
    ASSERT_FALSE(trap->isActive);
    e->Object().SetPosition({0, 0, 0});
    // Longer than the 2 s after which a player would be hit again, so a repeated hit would show as
    // 80 instead of 90.
    Run(3);
    EXPECT_FLOAT_EQ(e->hitPoints, 90.0f);
}

TEST_F(HazardsTest, AProjectileHurtsThePlayerUnlessALayerOfItsMaskStandsBetween) {
    struct Case {
        int obstacleLayer;
        float lost;
    };
    // The block is on the enemy layer in both cases and only the projectile's mask changes. With
    // mask 1 << 0 the block is passed and the player loses 7; with 1 << 9 the block stops the
    // shot.
    for (const Case c : {Case{0, 7}, Case{kEnemyLayer, 0}}) {
        SCOPED_TRACE(c.obstacleLayer);
        // The first case costs the player 7 health, which would otherwise be counted again in the
        // second.
        player->currentHealth = kPlayerHealth;
        SceneObject* block = rt.CreateObject("Block");
        block->SetLayer(kEnemyLayer);
        // Stands halfway to the player at z = 8 and reaches from the ground to y = 2, across the
        // shot's path at y = 1.2.
        block->SetPosition({0, 1, 4});
        block->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.5f});
        SceneObject* shot = rt.CreateObject("Shot");
        shot->SetPosition({0, 1.2f, 0});
        auto* sphere = shot->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.2f);
        sphere->SetTrigger(true);
        auto* b = shot->AddComponent<EnemyProjectile>();
        b->speed = 10;
        b->damage = 7;
        b->layerMask = 1 << c.obstacleLayer;
        PlacePlayer({0, 0, 8});
        // At speed 10 the shot needs at most 0.8 s to cover the 8 units, so 1.5 s leaves room to
        // spare.
        Run(1.5);
        EXPECT_FLOAT_EQ(Lost(), c.obstacleLayer == kEnemyLayer ? 0.0f : 7.0f);
        EXPECT_EQ(rt.Find("Shot"), nullptr) << "stopped by the block or by the player";
        rt.Destroy(block);
        rt.RunFrames(1);
    }
}

TEST_F(HazardsTest, AProjectileThatHitsNothingGoesAfterItsDestroyTime) {
    SceneObject* shot = rt.CreateObject("Shot");
    shot->SetPosition({0, 1.2f, 0});
    // A quarter turn about y points forward along +x, away from the player at z = -20. A shot that
    // ignored its rotation would leave x at 0.
    shot->SetRotation(engine::EulerDegrees({0, 90, 0}));
    auto* sphere = shot->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.2f);
    sphere->SetTrigger(true);
    auto* b = shot->AddComponent<EnemyProjectile>();
    b->speed = 5;
    b->destroyTime = 2;
    Run(1.9);
    // Fatal on failure, because the next line reads through the pointer to the shot.
    ASSERT_NE(rt.Find("Shot"), nullptr);
    // The tolerance of 0.2 is a little over two frames of travel, at 5 / 60 or about 0.083 a
    // frame.
    EXPECT_NEAR(shot->Position().x, 5 * 1.9f, 0.2f) << "along its own forward direction";
    Run(0.2);
    EXPECT_EQ(rt.Find("Shot"), nullptr);
}

TEST_F(HazardsTest, TheDropChanceIsDropPercentPlusOneInAHundred) {
    struct Case {
        float percent;
        int low, high;  // drops out of 1000 deaths
    };
    SceneObject* loot = rt.CreateObject("Loot");
    loot->SetPosition({3, 0, 3});
    auto* drop = loot->AddComponent<EnemyLoot>();
    // A child of the loot object, so the template itself never counts among the scene roots that
    // measure the drops.
    SceneObject* coin = rt.CreateObject("Coin", loot);
    drop->prefabAfterDeath = {coin};
    rt.RunFrames(1);
    EXPECT_FALSE(coin->ActiveSelf()) << "the choices are hidden on start";
    // A setting of -1 gives 0 in 100 and 99 gives 100 in 100, so both have exact counts. A setting
    // of 60 gives 61 in 100, about 610 drops, and the range allows 50 either way, a little over
    // three standard deviations.
    for (const Case c : {Case{-1, 0, 0}, Case{60, 560, 660}, Case{99, 1000, 1000}}) {
        SCOPED_TRACE(c.percent);
        drop->dropChance = c.percent;
        drop->dropCollider = 1;
        // Each successful drop adds dropCollider new roots, here one, so the growth in roots is
        // the number of drops. The count is taken afresh in each case.
        const std::size_t before = rt.RootCount();
        for (int i = 0; i < 1000; ++i) drop->Drop();
        const int drops = static_cast<int>(rt.RootCount() - before);
        EXPECT_GE(drops, c.low);
        EXPECT_LE(drops, c.high);
        for (std::size_t i = before; i < rt.RootCount(); ++i) rt.Destroy(rt.Root(i));
        rt.RunFrames(1);
    }
    // At 99 the drop is certain, so the number of new roots depends on dropCollider alone.
    drop->dropChance = 99;
    drop->dropCollider = 3;
    const std::size_t before = rt.RootCount();
    drop->Drop();
    ASSERT_EQ(rt.RootCount(), before + 3);
    for (std::size_t i = before; i < rt.RootCount(); ++i) {
        const Vec3 p = rt.Root(i)->Position();
        // The drops must be active although the coin they come from was hidden on start. They lie
        // within half a unit of the loot at (3, 0, 3) on x and z, and at its height.
        EXPECT_TRUE(rt.Root(i)->ActiveSelf());
        EXPECT_LE(std::abs(p.x - 3), 0.5f);
        EXPECT_LE(std::abs(p.z - 3), 0.5f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
    }
}

TEST_F(HazardsTest, AGiftChestRevealsExactlyOneGiftOnce) {
    SceneObject* chest = rt.CreateObject("Chest");
    auto* gift = chest->AddComponent<GiftChest>();
    for (const char* name : {"Boots", "Cap", "Gloves"}) gift->giftPrefab.push_back(rt.CreateObject(name, chest));
    rt.RunFrames(1);
    // Counts the active gifts without asking which one was chosen, so the test does not depend on
    // the random choice.
    const auto shown = [&] {
        int n = 0;
        for (SceneObject* o : gift->giftPrefab) n += o->ActiveSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 0);
    gift->OpenGift();
    // The second call must leave the first choice alone; another gift revealed here would make the
    // count 2.
    gift->OpenGift();
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(gift->giftTaken);

    auto* empty = rt.CreateObject("Empty Chest")->AddComponent<GiftChest>();
    rt.RunFrames(1);
    empty->OpenGift();
    EXPECT_FALSE(empty->giftTaken) << "an empty chest stays closed";
}

TEST_F(HazardsTest, AChestThatOpensByTouchOpensWhenThePlayerWalksIn) {
    SceneObject* chest = rt.CreateObject("Chest");
    chest->SetPosition({0, 0, 4});
    auto* box = chest->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({2, 2, 2});
    auto* gift = chest->AddComponent<GiftChest>();
    gift->openByPlayer = true;
    gift->giftPrefab = {rt.CreateObject("Boots", chest)};
    gift->lid = rt.CreateObject("Lid", chest);
    // The player still stands at z = -20, where the fixture put it, far from the trigger that
    // spans z from 3 to 5.
    Run(0.2);
    EXPECT_FALSE(gift->giftTaken);
    PlacePlayer({0, 0, 4});
    // OpenGift is not called here: touching the trigger has to open the chest within these six
    // frames. With a single gift in the list, index 0 is certain to be the one revealed.
    Run(0.1);
    EXPECT_TRUE(gift->giftTaken);
    EXPECT_TRUE(gift->giftPrefab[0]->ActiveSelf());
    EXPECT_FALSE(gift->lid->ActiveSelf());
}

}  // namespace
}  // namespace mobile_test
