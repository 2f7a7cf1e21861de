// Traps, projectiles, loot drops and gift chests, on the fighting ground of
// mobile_fixture.h.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/nav/nav_obstacle.h"
#include "game/enemies/BuletColliderDamag.h"
#include "game/enemies/DamgeDam.h"
#include "game/enemies/DropAfterEnemyDead.h"
#include "game/enemies/Enemys.h"
#include "game/enemies/GiftGet.h"
#include "tests/game/enemies/mobile_fixture.h"

namespace mobile_test {
namespace {

class HazardsTest : public MobileTest {
protected:
    // A 2 x 1 x 2 trap at the origin with the given phases.
    DamgeDam* Trap(float active, float inactive) {
        SceneObject* o = rt.CreateObject("Trap");
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({2, 1, 2});
        box->SetCenter({0, 0.5f, 0});
        o->AddComponent<engine::NavObstacle>();
        auto* trap = o->AddComponent<DamgeDam>();
        trap->_anim = o->AddComponent<engine::Animator>();
        trap->_collider = box;
        trap->_activeTimer = active;
        trap->_noActiveTimer = inactive;
        trap->_damage = 10;
        return trap;
    }
    // Frames until the trap turns active (at most 2 s).
    void UntilActive(DamgeDam* trap) {
        for (int i = 0; i < 120 && !trap->_active; ++i) rt.RunFrames(1);
        ASSERT_TRUE(trap->_active);
    }
    int Hits() const { return static_cast<int>(std::lround(Lost() / 10.0f)); }

    // A plain target (an Enemys) with a solid box, tagged "Enemy".
    Enemys* Target(const Vec3& at, float health) {
        SceneObject* o = rt.CreateObject("Target");
        o->SetTag("Enemy");
        o->SetLayer(kEnemyLayer);
        o->SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->SetCenter({0, 0.5f, 0});
        auto* e = o->AddComponent<Enemys>();
        e->_slider = rt.CreateObject("Bar", o)->AddComponent<engine::Slider>();
        e->_Point_text = rt.CreateObject("Reward", o)->AddComponent<engine::TextLabel>();
        e->_enemyHelth = health;
        return e;
    }
};

TEST_F(HazardsTest, APlayerStandingInTheTrapIsHitAsItArmsThenEveryTimeDelay) {
    DamgeDam* trap = Trap(5, 3);
    PlacePlayer({0, 0, 0});  // inside before the first phase (after 0 or 1 s)
    UntilActive(trap);
    rt.RunFrames(2);
    EXPECT_EQ(Hits(), 1) << "hit as soon as it arms";
    EXPECT_TRUE(trap->_anim->GetBool("Hit_on"));
    EXPECT_TRUE(trap->GetComponent<engine::NavObstacle>()->Enabled()) << "armed, it blocks paths";
    Run(1.9);
    EXPECT_EQ(Hits(), 1);
    Run(0.2);
    EXPECT_EQ(Hits(), 2) << "again after _timeDelay";
    Run(2.0);
    EXPECT_EQ(Hits(), 3);
    Run(1.0);  // into the inactive phase
    EXPECT_FALSE(trap->_active);
    EXPECT_FALSE(trap->GetComponent<engine::NavObstacle>()->Enabled());
    Run(2.8);
    EXPECT_EQ(Hits(), 3) << "the disarmed trap hurts nobody";
    Run(0.3);
    EXPECT_EQ(Hits(), 4) << "armed again: the last hit is old enough, so at once";
}

TEST_F(HazardsTest, WalkingIntoAnArmedTrapHitsAtOnceAndLeavingDisarmsItForThePhase) {
    DamgeDam* trap = Trap(8, 2);
    PlacePlayer({0, 0, 5});
    UntilActive(trap);
    PlacePlayer({0, 0, 0});
    rt.RunFrames(3);
    EXPECT_EQ(Hits(), 1);
    PlacePlayer({0, 0, 5});
    rt.RunFrames(3);
    EXPECT_FALSE(trap->_active) << "anything leaving disarms it";
    PlacePlayer({0, 0, 0});
    Run(3);
    EXPECT_EQ(Hits(), 1) << "harmless for the rest of the phase";
}

TEST_F(HazardsTest, AnEnemyIsHurtOnEntryInEitherPhaseAndOnlyOnce) {
    DamgeDam* trap = Trap(1, 30);
    Enemys* e = Target({0, 0, 6}, 100);
    UntilActive(trap);
    Run(1.2);  // now inactive for 30 s
    ASSERT_FALSE(trap->_active);
    e->Object().SetPosition({0, 0, 0});
    Run(3);
    EXPECT_FLOAT_EQ(e->_enemyHelth, 90.0f);
}

TEST_F(HazardsTest, AProjectileHurtsThePlayerUnlessALayerOfItsMaskStandsBetween) {
    struct Case {
        int obstacleLayer;
        float lost;
    };
    for (const Case c : {Case{0, 7}, Case{kEnemyLayer, 0}}) {
        SCOPED_TRACE(c.obstacleLayer);
        player->_currentHealth = kPlayerHealth;
        SceneObject* block = rt.CreateObject("Block");
        block->SetLayer(kEnemyLayer);
        block->SetPosition({0, 1, 4});
        block->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.5f});
        SceneObject* shot = rt.CreateObject("Shot");
        shot->SetPosition({0, 1.2f, 0});
        auto* sphere = shot->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.2f);
        sphere->SetTrigger(true);
        auto* b = shot->AddComponent<BuletColliderDamag>();
        b->_speed = 10;
        b->_damage = 7;
        b->_mask = 1 << c.obstacleLayer;
        PlacePlayer({0, 0, 8});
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
    shot->SetRotation(engine::EulerDegrees({0, 90, 0}));
    auto* sphere = shot->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.2f);
    sphere->SetTrigger(true);
    auto* b = shot->AddComponent<BuletColliderDamag>();
    b->_speed = 5;
    b->_destroyTime = 2;
    Run(1.9);
    ASSERT_NE(rt.Find("Shot"), nullptr);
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
    auto* drop = loot->AddComponent<DropAfterEnemyDead>();
    SceneObject* coin = rt.CreateObject("Coin", loot);
    drop->PrefabAfterDead = {coin};
    rt.RunFrames(1);
    EXPECT_FALSE(coin->ActiveSelf()) << "the choices are hidden on start";
    for (const Case c : {Case{-1, 0, 0}, Case{60, 560, 660}, Case{99, 1000, 1000}}) {
        SCOPED_TRACE(c.percent);
        drop->_dropPerсent = c.percent;
        drop->_dropColl = 1;
        const std::size_t before = rt.RootCount();
        for (int i = 0; i < 1000; ++i) drop->DropInst();
        const int drops = static_cast<int>(rt.RootCount() - before);
        EXPECT_GE(drops, c.low);
        EXPECT_LE(drops, c.high);
        for (std::size_t i = before; i < rt.RootCount(); ++i) rt.Destroy(rt.Root(i));
        rt.RunFrames(1);
    }
    drop->_dropPerсent = 99;
    drop->_dropColl = 3;
    const std::size_t before = rt.RootCount();
    drop->DropInst();
    ASSERT_EQ(rt.RootCount(), before + 3);
    for (std::size_t i = before; i < rt.RootCount(); ++i) {
        const Vec3 p = rt.Root(i)->Position();
        EXPECT_TRUE(rt.Root(i)->ActiveSelf());
        EXPECT_LE(std::abs(p.x - 3), 0.5f);
        EXPECT_LE(std::abs(p.z - 3), 0.5f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
    }
}

TEST_F(HazardsTest, AGiftChestRevealsExactlyOneGiftOnce) {
    SceneObject* chest = rt.CreateObject("Chest");
    auto* gift = chest->AddComponent<GiftGet>();
    for (const char* name : {"Boots", "Cap", "Gloves"}) gift->_prefabItemGift.push_back(rt.CreateObject(name, chest));
    rt.RunFrames(1);
    const auto shown = [&] {
        int n = 0;
        for (SceneObject* o : gift->_prefabItemGift) n += o->ActiveSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 0);
    gift->GiftSpawn();
    gift->GiftSpawn();
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(gift->_getGif);

    auto* empty = rt.CreateObject("Empty Chest")->AddComponent<GiftGet>();
    rt.RunFrames(1);
    empty->GiftSpawn();
    EXPECT_FALSE(empty->_getGif) << "an empty chest stays closed";
}

TEST_F(HazardsTest, AChestThatOpensByTouchOpensWhenThePlayerWalksIn) {
    SceneObject* chest = rt.CreateObject("Chest");
    chest->SetPosition({0, 0, 4});
    auto* box = chest->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({2, 2, 2});
    auto* gift = chest->AddComponent<GiftGet>();
    gift->_openByPlayer = true;
    gift->_prefabItemGift = {rt.CreateObject("Boots", chest)};
    gift->_lid = rt.CreateObject("Lid", chest);
    Run(0.2);
    EXPECT_FALSE(gift->_getGif);
    PlacePlayer({0, 0, 4});
    Run(0.1);
    EXPECT_TRUE(gift->_getGif);
    EXPECT_TRUE(gift->_prefabItemGift[0]->ActiveSelf());
    EXPECT_FALSE(gift->_lid->ActiveSelf());
}

}  // namespace
}  // namespace mobile_test
