// The base of every target: level scaling, the bar and label, hits, the
// reward through the backpack volume, regeneration in real seconds and
// destroy-on-death, in a small scene built in code.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/targets/ResourceNode.h"
#include "game/targets/HitTarget.h"
#include "game/shell/EventHub.h"
#include "game/state/GameState.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace outpost {
namespace {

// The hub is given plain functions, so what they record lives in globals. These outlast a test,
// and the fixture's constructor has to clear them.
std::vector<int> hints;
int offers = 0;
int clips = 0;
void OnHint(int id) { hints.push_back(id); }
void OnOffer() { ++offers; }
void OnClip(const engine::AudioClip*) { ++clips; }

class EnemyBaseTest : public testing_support::ProcessStateTest {
protected:
    EnemyBaseTest() {
        // The new game comes first: Bag() dereferences its backpack, and the tests count wood,
        // stone, gold and experience up from 0.
        GameState::NewGame();
        hints.clear();
        offers = 0;
        clips = 0;
        EventHub::infoPanel.Subscribe(&OnHint);
        EventHub::rewardedVideoManager.Subscribe(&OnOffer);
        EventHub::soundPlayer.Subscribe(&OnClip);
    }

    // A target as the node templates build it: collider and animator on the
    // root, the body, the replacement, the bar and the label as children.
    template <class T = ResourceNode>
    T* Target(EnemyKind kind, float level, engine::Vec3 at = {0, 0, 0}) {
        engine::SceneObject* o = rt.CreateObject("Target");
        o->SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
        auto* anim = o->AddComponent<engine::Animator>();
        T* e = o->template AddComponent<T>();
        // Fields are filled in before any frame has run. The target starts in the first frame, so
        // a test can still change level, health or flags between this call and RunFrames.
        e->enemyKind = kind;
        e->enemyLevel = level;
        e->respawnTime = 20.0f;
        e->body = rt.CreateObject("Body", o);
        e->replacement = rt.CreateObject("Stump", o);
        e->slider = rt.CreateObject("Bar", o)->template AddComponent<engine::Slider>();
        e->rewardText = rt.CreateObject("Label", o)->template AddComponent<engine::TextLabel>();
        e->hitSound = &hitClip;
        // Compiled only when T is ResourceNode itself; a plain HitTarget is built without this
        // link.
        if constexpr (std::is_same_v<T, ResourceNode>) e->animator = anim;
        return e;
    }
    static Backpack& Bag() { return *GameState::backpack; }

    // Declared before the runtime, so it is there first and goes last, and takes in what the
    // runtime logs while being built and torn down.
    testing_support::LogCapture log;
    engine::Runtime rt;
    engine::AudioClip hitClip;
};

TEST_F(EnemyBaseTest, LevelSetsHealthRewardAndLabel) {
    struct Case {
        EnemyKind kind;
        float level;
        bool useLevel;
        float health, point, dust;
        const char* label;
    };
    // With levels on, health and reward are 10 x level and experience is the level itself: 4.5
    // gives 45, 45 and 4.5. With levels off, the values set in the loop stay.
    const Case cases[] = {
        {EnemyKind::Trees, 1, true, 10, 10, 1, "10.0"},
        {EnemyKind::Trees, 3, true, 30, 30, 3, "30.0"},
        {EnemyKind::Steel, 4.5f, true, 45, 45, 4.5f, "45.0"},
        {EnemyKind::Stone, 3, false, 12, 12, 2, "12.0"},   // the designer's values stay
        {EnemyKind::Human, 3, false, 72, 7.2f, 2, "7.2"},  // a Human pays a tenth as gold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 100 + c.level);
        ResourceNode* e = Target(c.kind, c.level);
        e->useLevel = c.useLevel;
        // Set for every case, so the levelled ones also show that the level overwrites these
        // values.
        e->hitPoints = 12;
        e->experience = 2;
        // 72 health gives a reward of 7.2, the tenth that a Human pays.
        if (c.kind == EnemyKind::Human) e->hitPoints = 72;
        rt.RunFrames(1);
        EXPECT_FLOAT_EQ(e->hitPoints, c.health);
        EXPECT_FLOAT_EQ(e->points, c.point);
        EXPECT_FLOAT_EQ(e->experience, c.dust);
        EXPECT_EQ(e->rewardText->Text(), c.label);
        EXPECT_FLOAT_EQ(e->slider->MaxValue(), c.health);
        EXPECT_FALSE(e->slider->Object().ActiveSelf()) << "the bar waits for the first hit";
        EXPECT_FALSE(e->replacement->ActiveSelf());
        EXPECT_EQ(e->collider, e->Object().GetComponent<engine::Collider>());
    }
    // A Human grows more slowly than a resource: level 3 turns 10 into 14.4, not 30. No frame is
    // needed, as the factor is asked for directly.
    HitTarget* plain = Target<HitTarget>(EnemyKind::Human, 3);
    EXPECT_FLOAT_EQ(plain->LevelFactor(10), 14.4f);
}

TEST_F(EnemyBaseTest, HitsShowTheBarAndAHitThatLeavesZeroKillsOnce) {
    ResourceNode* tree = Target(EnemyKind::Trees, 3);
    rt.RunFrames(1);
    auto* anim = tree->animator;

    tree->TakeDamage(10);
    EXPECT_FLOAT_EQ(tree->hitPoints, 20);
    EXPECT_TRUE(tree->slider->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(tree->slider->Value(), 20);
    EXPECT_EQ(anim->SetCount("DamageProps"), 1) << "the hit reaction";
    EXPECT_EQ(clips, 1);
    EXPECT_FALSE(tree->dead);
    EXPECT_FLOAT_EQ(Bag().wood, 0);

    // 30 - 10 - 20 = 0: health of exactly zero already counts as dead.
    tree->TakeDamage(20);  // exactly to zero
    EXPECT_TRUE(tree->dead);
    EXPECT_FLOAT_EQ(Bag().wood, 30);
    EXPECT_FLOAT_EQ(Bag().experience, 3);
    // Wood takes volume one for one, 75 - 30 = 45, and the 3 experience take none.
    EXPECT_FLOAT_EQ(Bag().freeVolume, 45);
    EXPECT_FALSE(tree->collider->Enabled());
    EXPECT_FALSE(tree->body->ActiveSelf());
    EXPECT_TRUE(tree->replacement->ActiveSelf());
    EXPECT_FALSE(tree->slider->Object().ActiveSelf());
    EXPECT_EQ(offers, 0);

    // A dead target (a trap or a running hit may still strike it) pays nothing more.
    tree->TakeDamage(5);
    tree->TakeDamage(5);
    EXPECT_FLOAT_EQ(Bag().wood, 30);
    EXPECT_FLOAT_EQ(Bag().experience, 3);
    // Two is the count from the hits taken alive, the killing one included. The strikes on the
    // dead target add neither a reaction nor a sound.
    EXPECT_EQ(anim->SetCount("DamageProps"), 2);
    EXPECT_EQ(clips, 2);
}

TEST_F(EnemyBaseTest, AFullBackpackCutsTheResourceButNeverTheExperienceOrGold) {
    ResourceNode* tree = Target(EnemyKind::Trees, 3);
    ResourceNode* stone = Target(EnemyKind::Stone, 3, {5, 0, 0});
    HitTarget* human = Target<HitTarget>(EnemyKind::Human, 1, {10, 0, 0});
    human->hitPoints = 50;
    human->experience = 4;
    rt.RunFrames(1);

    // Leaves room for 10 of the tree's 30 wood; the other 20 are lost, not kept for later.
    Bag().freeVolume = 10;
    tree->TakeDamage(100);
    EXPECT_FLOAT_EQ(Bag().wood, 10) << "only what fits";
    EXPECT_FLOAT_EQ(Bag().freeVolume, 0);
    EXPECT_FLOAT_EQ(Bag().experience, 3) << "experience in full";
    EXPECT_EQ(offers, 1) << "the doubling offer";
    EXPECT_TRUE(GameState::pausedForAdvert);
    // Ends the offer that has just paused the game, before the next target falls.
    EventHub::RewardedVideoClosed();

    GameState::backpackUpgradeOpen = true;  // already doubled and full again
    stone->TakeDamage(100);
    EXPECT_FLOAT_EQ(Bag().stone, 0);
    EXPECT_FLOAT_EQ(Bag().experience, 6);
    EXPECT_EQ(offers, 1);
    // With the upgrade already open, a full backpack sends a hint in place of a second offer.
    EXPECT_EQ(hints, std::vector<int>{42});

    human->TakeDamage(50);
    // 50 health pays 50 / 10 = 5 gold, although the free volume is 0.
    EXPECT_FLOAT_EQ(Bag().gold, 5) << "gold takes no volume";
    // Two resources at 3 each and the Human's 4 make 10.
    EXPECT_FLOAT_EQ(Bag().experience, 10);
    EXPECT_EQ(hints.size(), 1u);
}

TEST_F(EnemyBaseTest, ComesBackAfterItsRealSecondsEvenWhilePaused) {
    ResourceNode* tree = Target(EnemyKind::Trees, 2, {3, 0, 4});
    ResourceNode* plain = Target(EnemyKind::Human, 1, {8, 0, 0});  // a static target without levels
    plain->useLevel = false;
    plain->hitPoints = 50;
    rt.RunFrames(1);
    tree->Object().SetPosition({9, 9, 9});  // moved while alive: comes back at the start
    tree->TakeDamage(100);
    // 50 - 60 = -10. A comeback that reused the current health would therefore show at once.
    plain->TakeDamage(60);
    EXPECT_LT(plain->hitPoints, 0);

    rt.GetClock().SetTimeScale(0.0f);
    // Just short of the 20 s respawn time; the next step makes it 20.1 s. All of it passes at time
    // scale 0, so only real seconds can bring the targets back.
    rt.Advance(19.9);
    EXPECT_TRUE(tree->dead);
    EXPECT_TRUE(plain->dead);
    rt.Advance(0.2);
    for (ResourceNode* e : {tree, plain}) {
        EXPECT_FALSE(e->dead);
        EXPECT_TRUE(e->collider->Enabled());
        EXPECT_TRUE(e->body->ActiveSelf());
        EXPECT_FALSE(e->replacement->ActiveSelf());
        EXPECT_FALSE(e->slider->Object().ActiveSelf());
    }
    EXPECT_EQ(tree->Object().Position(), engine::Vec3(3, 0, 4));
    EXPECT_FLOAT_EQ(tree->hitPoints, 20);
    EXPECT_FLOAT_EQ(plain->hitPoints, 50) << "the start health, not what it died at";
    EXPECT_FLOAT_EQ(plain->points, 5);

    tree->TakeDamage(20);
    // Level 2 pays 20 wood a life, so two deaths make 40.
    EXPECT_FLOAT_EQ(Bag().wood, 40) << "the same reward each life";
}

TEST_F(EnemyBaseTest, ATargetMarkedToBeDestroyedNeverComesBack) {
    ResourceNode* tree = Target(EnemyKind::Trees, 1);
    tree->destroyAtDeath = true;
    rt.RunFrames(1);
    // Exactly the health of a level 1 tree.
    tree->TakeDamage(10);
    EXPECT_FLOAT_EQ(Bag().wood, 10);
    rt.RunFrames(1);
    EXPECT_EQ(rt.Find("Target"), nullptr);
    // Well past the 20 s respawn time, so a comeback still pending would have happened by now.
    rt.Advance(30);
    EXPECT_EQ(rt.FindObjectOfType<HitTarget>(), nullptr);
}

TEST_F(EnemyBaseTest, ATemplateWithoutItsPartsIsNamed) {
    ResourceNode* e = Target(EnemyKind::Trees, 1);
    // No frame has run: the check reads the fields as they stand.
    EXPECT_EQ(e->CheckFields(), "");
    e->animator = nullptr;
    EXPECT_EQ(e->CheckFields(), "no animation controller (animator)");
    // The gaps add up and one is named at a time. The label is reported before the animator, and
    // the bar below before both.
    e->rewardText = nullptr;
    EXPECT_EQ(e->CheckFields(), "no reward label (rewardText)");
    e->slider = nullptr;
    EXPECT_EQ(e->CheckFields(), "no health bar (slider)");
}

}  // namespace
}  // namespace outpost
