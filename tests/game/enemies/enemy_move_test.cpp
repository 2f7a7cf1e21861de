// Mobile enemies met the way the player meets them: a ground in code, a
// player that stands or is moved, the manual clock at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/enemies/EnemyProjectile.h"
#include "game/enemies/EnemyLoot.h"
#include "game/enemies/InstantHitEnemy.h"
#include "game/enemies/ProjectileEnemy.h"
#include "game/shell/EventHub.h"
#include "tests/game/enemies/mobile_fixture.h"

namespace mobile_test {
namespace {

float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

using EnemyMoveTest = MobileTest;

TEST_F(EnemyMoveTest, AWallBetweenBlocksSightUntilItGoes) {
    auto* e = Enemy<InstantHitEnemy>({0, 0, 0});
    PlacePlayer({0, 0, 8});
    SceneObject* wall = Wall(-5, 5, 4);
    Run(1);
    EXPECT_FALSE(e->seesPlayer);
    EXPECT_LT(Flat(e->Object().Position(), {0, 0, 0}), 0.01f) << "an enemy that sees nothing stays home";
    EXPECT_TRUE(GameState::engagedEnemies.empty());

    wall->SetActive(false);
    Run(0.5);
    EXPECT_TRUE(e->seesPlayer);
    EXPECT_GT(e->Object().Position().z, 0.5f) << "seen: it runs at the player";
    EXPECT_EQ(GameState::engagedEnemies.size(), 1u);
}

// Enemies that look every second frame, each on its own turn, beside ones
// that look every frame: the same scene, the same changes of sight, seen at
// most one frame later. The player comes into range (seen at once: the first
// frame in range always looks), then a wall cuts every line of sight and goes
// again, at frames of either parity.
TEST_F(EnemyMoveTest, EnemiesLookingEverySecondFrameReactWithinAFrameOfOnesLookingEveryFrame) {
    PlacePlayer({0, 0, -20});  // beyond every enemy's sight
    std::vector<MobileEnemy*> enemies;
    for (int i = 0; i < 8; ++i) {
        auto* e = Enemy<InstantHitEnemy>({-5.25f + 1.5f * static_cast<float>(i), 0, 6}, "Enemy " + std::to_string(i));
        e->moveSpeed = 0;  // they stand: the lines of sight stay put
        e->sightPeriod = i % 2 == 0 ? 1 : 2;
        enemies.push_back(e);
    }
    SceneObject* wall = Wall(-10, 10, 3);
    wall->SetActive(false);
    Run(0.5);
    // The frame (counted from the change) at which each enemy's sight turned to `sees`.
    auto react = [&](bool sees) {
        std::vector<int> at(enemies.size(), -1);
        for (int frame = 0; frame < 6; ++frame) {
            rt.Frame(1.0f / 60.0f);
            for (std::size_t i = 0; i < enemies.size(); ++i) {
                if (at[i] < 0 && enemies[i]->seesPlayer == sees) at[i] = frame;
            }
        }
        return at;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool sees;
    };
    const Change changes[] = {
        {"the player comes into range", [&] { PlacePlayer({0, 0, 0}); }, true},
        {"a wall goes up", [&] { wall->SetActive(true); }, false},
        {"the wall goes", [&] { wall->SetActive(false); }, true},
        {"a wall goes up a frame later", [&] { rt.Frame(1.0f / 60.0f); wall->SetActive(true); }, false},
        {"the wall goes a frame later", [&] { rt.Frame(1.0f / 60.0f); wall->SetActive(false); }, true},
    };
    int lagged = 0;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        const std::vector<int> at = react(c.sees);
        const int everyFrame = at[0];
        ASSERT_GE(everyFrame, 0);
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            SCOPED_TRACE(i);
            if (enemies[i]->sightPeriod == 1) {
                EXPECT_EQ(at[i], everyFrame);
            } else {
                EXPECT_GE(at[i], everyFrame);
                EXPECT_LE(at[i], everyFrame + 1);
                lagged += at[i] - everyFrame;
            }
        }
        Run(0.2);
    }
    EXPECT_GT(lagged, 0) << "the enemies looking every second frame did skip frames";
}

TEST_F(EnemyMoveTest, PursuitOutlastsSightByTimeLostThenTheEnemyGoesHome) {
    auto* e = Enemy<InstantHitEnemy>({0, 0, 0});
    e->pursuitTime = 2;
    PlacePlayer({0, 0, 8});
    Run(0.5);
    ASSERT_EQ(GameState::engagedEnemies.size(), 1u);

    PlacePlayer({0, 0, 25});  // out of aggro distance: sight is lost now
    Run(1.8);
    EXPECT_FALSE(e->seesPlayer);
    EXPECT_TRUE(e->pursuing) << "still pursuing blind just before pursuitTime";
    EXPECT_EQ(GameState::engagedEnemies.size(), 1u);
    Run(0.4);
    EXPECT_FALSE(e->pursuing);
    EXPECT_TRUE(GameState::engagedEnemies.empty()) << "the pursuit over, it leaves the count";

    Run(8);
    EXPECT_LT(Flat(e->Object().Position(), {0, 0, 0}), 0.3f) << "and walks back home";
}

TEST_F(EnemyMoveTest, AttacksLandAtOnceThenEverySpeedShootThroughArmour) {
    struct Case {
        float armour;
        float perHit;
    };
    for (const Case c : {Case{0, 6}, Case{2, 4}, Case{6, 0}, Case{10, 2}}) {
        SCOPED_TRACE(c.armour);
        GameState::totalArmor = c.armour;
        player->currentHealth = kPlayerHealth;
        auto* e = Enemy<InstantHitEnemy>({10, 0, 0}, "Shooter");
        e->weapon = WeaponOrTool::Pistol;
        e->shotInterval = 1;
        PlacePlayer({10, 0, 2});  // inside fight distance 3
        Run(1.0 / 60);            // the start pass, then the first frame: the first shot
        rt.RunFrames(1);
        EXPECT_FLOAT_EQ(Lost(), c.perHit);
        Run(0.9);
        EXPECT_FLOAT_EQ(Lost(), c.perHit) << "nothing before shotInterval";
        Run(0.2);
        EXPECT_FLOAT_EQ(Lost(), 2 * c.perHit);
        EXPECT_LT(Flat(e->Object().Position(), {10, 0, 0}), 0.01f) << "a fighting enemy stands";
        rt.Destroy(&e->Object());
        rt.RunFrames(1);
    }
}

TEST_F(EnemyMoveTest, AtExactlyFightDistanceTheEnemyNeitherChasesNorAttacks) {
    auto* e = Enemy<InstantHitEnemy>({0, 0, 0});
    e->fightDistance = 3;
    PlacePlayer({0, 0, 3});
    Run(1);
    EXPECT_TRUE(e->seesPlayer);
    EXPECT_FLOAT_EQ(Lost(), 0.0f);
    EXPECT_LT(Flat(e->Object().Position(), {0, 0, 0}), 0.01f);
}

TEST_F(EnemyMoveTest, AHitFromOutsideSightSendsTheEnemyAfterThePlayerForThreeSeconds) {
    auto* e = Enemy<InstantHitEnemy>({0, 0, 0});
    PlacePlayer({0, 0, 30});  // beyond aggro distance 10, and beyond 3 s of running
    Run(0.2);
    e->TakeDamage(5);
    Run(0.5);
    EXPECT_EQ(GameState::engagedEnemies.size(), 1u);
    EXPECT_GT(e->Object().Position().z, 1.0f) << "it runs toward the player";
    Run(2.7);
    EXPECT_TRUE(GameState::engagedEnemies.empty());
    EXPECT_FALSE(e->pursuing);
}

TEST_F(EnemyMoveTest, AGuardTurnsHomeUnlessItHasBeenHurtBelowItsStartHealth) {
    for (const bool hurt : {false, true}) {
        SCOPED_TRACE(hurt);
        auto* e = Enemy<InstantHitEnemy>({0, 0, 0}, "Guard");
        e->enemyLevel = 3;  // health 72 against a start health of 50
        e->guard = true;
        e->guardRadius = 4;
        e->sightDistance = 12;
        PlacePlayer({0, 0, 7});
        Run(0.1);
        if (hurt) e->TakeDamage(30);  // 42 left, below 50
        // The player backs away; the guard follows past its radius.
        for (int i = 0; i < 30; ++i) {
            PlacePlayer({0, 0, 7 + 0.5f * static_cast<float>(i)});
            Run(0.2);
        }
        if (hurt) {
            EXPECT_GT(e->Object().Position().z, 8.0f) << "a hurt guard keeps after the player";
            EXPECT_EQ(GameState::engagedEnemies.size(), 1u);
        } else {
            EXPECT_LT(e->Object().Position().z, 6.0f) << "a guard turns back near its radius";
            EXPECT_TRUE(GameState::engagedEnemies.empty()) << "and forgets the player on the way";
        }
        rt.Destroy(&e->Object());
        rt.RunFrames(1);
        GameState::engagedEnemies.clear();
    }
}

TEST_F(EnemyMoveTest, ADeadPlayerIsIgnoredAndHisDeathResetsEveryEnemy) {
    auto* a = Enemy<InstantHitEnemy>({0, 0, 0}, "A");
    auto* b = Enemy<InstantHitEnemy>({4, 0, 0}, "B");
    b->respawnTime = 1000;
    PlacePlayer({2, 0, 8});
    Run(1);
    ASSERT_EQ(GameState::engagedEnemies.size(), 2u);
    b->TakeDamage(1000);  // b dies and waits to come back
    a->TakeDamage(10);
    player->isDead = true;
    rt.RunFrames(1);
    EXPECT_TRUE(GameState::engagedEnemies.empty()) << "nobody stays engaged with a dead player";
    const Vec3 standing = a->Object().Position();
    const float health = Health();
    Run(2);
    EXPECT_LT(Flat(a->Object().Position(), standing), 0.01f) << "and nobody moves";
    EXPECT_FLOAT_EQ(Health(), health) << "or strikes";

    EventHub::PlayerDead();
    for (MobileEnemy* e : {static_cast<MobileEnemy*>(a), static_cast<MobileEnemy*>(b)}) {
        EXPECT_FALSE(e->dead);
        EXPECT_FLOAT_EQ(e->hitPoints, 50.0f);
        EXPECT_LT(Flat(e->Object().Position(), e->StartPosition()), 0.01f);
    }
}

TEST_F(EnemyMoveTest, EveryEnemyHoldsOneEntryAndGivesItBackInTheCampZone) {
    Enemy<InstantHitEnemy>({0, 0, 0}, "A");
    Enemy<InstantHitEnemy>({3, 0, 0}, "B");
    PlacePlayer({1, 0, 8});
    Run(2);
    EXPECT_EQ(GameState::engagedEnemies.size(), 2u) << "one entry each, however many frames they chase";
    GameState::inCampZone = true;
    rt.RunFrames(2);
    EXPECT_TRUE(GameState::engagedEnemies.empty());
}

// The gap the count had: an engaged enemy that goes away must give its
// entry back, or the interstitial waits for ever.
TEST_F(EnemyMoveTest, AnEngagedEnemyThatGoesAwayLeavesTheCount) {
    enum class Way { Deactivated, Destroyed, SceneChanged };
    for (const Way way : {Way::Deactivated, Way::Destroyed, Way::SceneChanged}) {
        SCOPED_TRACE(static_cast<int>(way));
        rt.LoadSceneNow(0);
        GameState::engagedEnemies.clear();
        auto* e = Enemy<InstantHitEnemy>({0, 0, 0});
        PlacePlayer({0, 0, 8});
        Run(0.5);
        ASSERT_EQ(GameState::engagedEnemies.size(), 1u);
        switch (way) {
            case Way::Deactivated: e->Object().SetActive(false); break;
            case Way::Destroyed: rt.Destroy(&e->Object()); break;
            case Way::SceneChanged: rt.LoadScene(1); break;
        }
        rt.RunFrames(1);
        EXPECT_TRUE(GameState::engagedEnemies.empty());
    }
}

TEST_F(EnemyMoveTest, DeathPaysTheRewardThenHidesTheBodyDropsAndComesBack) {
    auto* e = Enemy<InstantHitEnemy>({0, 0, 0});
    e->respawnTime = 5;
    SceneObject* loot = rt.CreateObject("Loot");
    auto* drop = loot->AddComponent<EnemyLoot>();
    drop->dropChance = 99;  // always
    drop->dropCollider = 2;
    SceneObject* coin = rt.CreateObject("Coin");
    drop->prefabAfterDeath = {coin};
    e->loot = drop;
    PlacePlayer({0, 0, 20});
    Run(0.2);
    e->TakeDamage(50);
    EXPECT_TRUE(e->dead);
    EXPECT_FLOAT_EQ(GameState::backpack->gold, 5.0f);
    EXPECT_TRUE(e->animator->GetBool("Dead_0") || e->animator->GetBool("Dead_1"));
    EXPECT_FALSE(e->agent->Enabled());
    Run(2.9);
    EXPECT_TRUE(e->body->ActiveSelf()) << "the fall plays for 3 real seconds";
    Run(0.2);
    EXPECT_FALSE(e->body->ActiveSelf());
    int copies = 0;
    for (std::size_t i = 0; i < rt.RootCount(); ++i) {
        SceneObject* o = rt.Root(i);
        if (o->Name() == "Coin" && o != coin && o->ActiveSelf()) ++copies;
    }
    EXPECT_EQ(copies, 2);
    Run(5);
    EXPECT_FALSE(e->dead);
    EXPECT_TRUE(e->body->ActiveSelf());
    EXPECT_TRUE(e->agent->Enabled());
}

// A rock template standing aside, and throwers that copy it from a hand in
// front of them.
class ThrowerTest : public MobileTest {
protected:
    SceneObject* RockTemplate() {
        SceneObject* rock = rt.CreateObject("Rock");
        rock->SetLayer(12);
        auto* sphere = rock->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.2f);
        sphere->SetTrigger(true);
        rock->AddComponent<EnemyProjectile>()->layerMask = 1 << 0;
        rock->SetActive(false);
        return rock;
    }
    ProjectileEnemy* Thrower(const Vec3& at, const char* name, SceneObject* rock) {
        auto* e = Enemy<ProjectileEnemy>(at, name);
        e->bulletPrefab = rock;
        SceneObject* hand = rt.CreateObject("Hand", &e->Object());
        hand->SetLocalPosition({0, 1.2f, 0.6f});
        e->spawnPoint = hand;
        e->fightDistance = 9;
        e->bulletSpeed = 10;
        return e;
    }
};

TEST_F(ThrowerTest, TheThrowerFiresProjectilesThatFlyThroughOtherEnemies) {
    SceneObject* rock = RockTemplate();
    auto* e = Thrower({0, 0, 0}, "Thrower", rock);
    e->shotInterval = 2;
    e->startDamage = 7;
    // A friend of the thrower in the line of fire: projectiles fly on.
    Enemy<InstantHitEnemy>({0, 0, 4}, "Friend")->sightDistance = 0;
    PlacePlayer({0, 0, 8});
    Run(0.3);
    EXPECT_FLOAT_EQ(rock->GetComponent<EnemyProjectile>()->damage, 0.0f) << "the template stays as loaded";
    EXPECT_FLOAT_EQ(Lost(), 0.0f) << "the first rock is on its way";
    Run(1.0);
    EXPECT_FLOAT_EQ(Lost(), 7.0f);
    Run(2.0);
    EXPECT_FLOAT_EQ(Lost(), 14.0f) << "the next one shotInterval later";
}

// Throwers of different levels share one rock template; each rock hurts by
// the level of the enemy that threw it, whichever thrower started last.
TEST_F(ThrowerTest, EachRockCarriesTheDamageOfItsOwnThrower) {
    SceneObject* rock = RockTemplate();
    const auto thrower = [&](const Vec3& at, const char* name, int level, float sight) {
        auto* e = Thrower(at, name, rock);
        e->shotInterval = 5;
        e->startDamage = 10;
        e->enemyLevel = level;
        e->sightDistance = sight;
        return e;
    };
    auto* strong = thrower({0, 0, 0}, "Strong Thrower", 3, 10);
    thrower({-6, 0, -6}, "Weak Thrower", 1, 0);  // starts after the strong one and sees nothing
    PlacePlayer({0, 0, 8});
    Run(1.3);
    ASSERT_GT(strong->damage, 10.0f);
    EXPECT_NEAR(Lost(), strong->damage, 1e-3f) << "one rock of the level-3 thrower, not the 10 of the other";
}

}  // namespace
}  // namespace mobile_test
