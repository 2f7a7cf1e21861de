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
#include "game/enemies/EnemyNoMuve.h"
#include "game/enemies/Enemys.h"
#include "game/flow/EventMenu.h"
#include "game/state/AllScore.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace outpost {
namespace {

std::vector<int> hints;
int offers = 0;
int clips = 0;
void OnHint(int id) { hints.push_back(id); }
void OnOffer() { ++offers; }
void OnClip(const engine::AudioClip*) { ++clips; }

class EnemyBaseTest : public testing_support::ProcessStateTest {
protected:
    EnemyBaseTest() {
        AllScore::NewGame();
        hints.clear();
        offers = 0;
        clips = 0;
        EventMenu::_infoPanel.Subscribe(&OnHint);
        EventMenu::_revVideoManag.Subscribe(&OnOffer);
        EventMenu::_playAudioClip.Subscribe(&OnClip);
    }

    // A target as the node templates build it: collider and animator on the
    // root, the body, the replacement, the bar and the label as children.
    template <class T = EnemyNoMuve>
    T* Target(EnemyChous kind, float level, engine::Vec3 at = {0, 0, 0}) {
        engine::SceneObject* o = rt.CreateObject("Target");
        o->SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
        auto* anim = o->AddComponent<engine::Animator>();
        T* e = o->template AddComponent<T>();
        e->_enemyChous = kind;
        e->_levelEnemy = level;
        e->_timeRegen = 20.0f;
        e->_DisableObg = rt.CreateObject("Body", o);
        e->_zamenaObg = rt.CreateObject("Stump", o);
        e->_slider = rt.CreateObject("Bar", o)->template AddComponent<engine::Slider>();
        e->_Point_text = rt.CreateObject("Label", o)->template AddComponent<engine::TextLabel>();
        e->_hit_saund = &hitClip;
        if constexpr (std::is_same_v<T, EnemyNoMuve>) e->_anim = anim;
        return e;
    }
    static BackPac& Bag() { return *AllScore::_bacPac; }

    testing_support::LogCapture log;
    engine::Runtime rt;
    engine::AudioClip hitClip;
};

TEST_F(EnemyBaseTest, LevelSetsHealthRewardAndLabel) {
    struct Case {
        EnemyChous kind;
        float level;
        bool useLevel;
        float health, point, dust;
        const char* label;
    };
    const Case cases[] = {
        {EnemyChous::Trees, 1, true, 10, 10, 1, "10.0"},
        {EnemyChous::Trees, 3, true, 30, 30, 3, "30.0"},
        {EnemyChous::Still, 4.5f, true, 45, 45, 4.5f, "45.0"},
        {EnemyChous::Stone, 3, false, 12, 12, 2, "12.0"},   // the designer's values stay
        {EnemyChous::Human, 3, false, 72, 7.2f, 2, "7.2"},  // a Human pays a tenth as gold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 100 + c.level);
        EnemyNoMuve* e = Target(c.kind, c.level);
        e->_useLevel = c.useLevel;
        e->_enemyHelth = 12;
        e->_dust = 2;
        if (c.kind == EnemyChous::Human) e->_enemyHelth = 72;
        rt.RunFrames(1);
        EXPECT_FLOAT_EQ(e->_enemyHelth, c.health);
        EXPECT_FLOAT_EQ(e->_point, c.point);
        EXPECT_FLOAT_EQ(e->_dust, c.dust);
        EXPECT_EQ(e->_Point_text->Text(), c.label);
        EXPECT_FLOAT_EQ(e->_slider->MaxValue(), c.health);
        EXPECT_FALSE(e->_slider->Object().ActiveSelf()) << "the bar waits for the first hit";
        EXPECT_FALSE(e->_zamenaObg->ActiveSelf());
        EXPECT_EQ(e->_collider, e->Object().GetComponent<engine::Collider>());
    }
    Enemys* plain = Target<Enemys>(EnemyChous::Human, 3);
    EXPECT_FLOAT_EQ(plain->Stepen(10), 14.4f);
}

TEST_F(EnemyBaseTest, HitsShowTheBarAndAHitThatLeavesZeroKillsOnce) {
    EnemyNoMuve* tree = Target(EnemyChous::Trees, 3);
    rt.RunFrames(1);
    auto* anim = tree->_anim;

    tree->TakeDamage(10);
    EXPECT_FLOAT_EQ(tree->_enemyHelth, 20);
    EXPECT_TRUE(tree->_slider->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(tree->_slider->Value(), 20);
    EXPECT_EQ(anim->SetCount("DamageProps"), 1) << "the hit reaction";
    EXPECT_EQ(clips, 1);
    EXPECT_FALSE(tree->_enemyDead);
    EXPECT_FLOAT_EQ(Bag()._tree, 0);

    tree->TakeDamage(20);  // exactly to zero
    EXPECT_TRUE(tree->_enemyDead);
    EXPECT_FLOAT_EQ(Bag()._tree, 30);
    EXPECT_FLOAT_EQ(Bag()._dust, 3);
    EXPECT_FLOAT_EQ(Bag()._maxBackAPcTemp, 45);
    EXPECT_FALSE(tree->_collider->Enabled());
    EXPECT_FALSE(tree->_DisableObg->ActiveSelf());
    EXPECT_TRUE(tree->_zamenaObg->ActiveSelf());
    EXPECT_FALSE(tree->_slider->Object().ActiveSelf());
    EXPECT_EQ(offers, 0);

    // A dead target (a trap or a running hit may still strike it) pays nothing more.
    tree->TakeDamage(5);
    tree->TakeDamage(5);
    EXPECT_FLOAT_EQ(Bag()._tree, 30);
    EXPECT_FLOAT_EQ(Bag()._dust, 3);
    EXPECT_EQ(anim->SetCount("DamageProps"), 2);
    EXPECT_EQ(clips, 2);
}

TEST_F(EnemyBaseTest, AFullBackpackCutsTheResourceButNeverTheExperienceOrGold) {
    EnemyNoMuve* tree = Target(EnemyChous::Trees, 3);
    EnemyNoMuve* stone = Target(EnemyChous::Stone, 3, {5, 0, 0});
    Enemys* human = Target<Enemys>(EnemyChous::Human, 1, {10, 0, 0});
    human->_enemyHelth = 50;
    human->_dust = 4;
    rt.RunFrames(1);

    Bag()._maxBackAPcTemp = 10;
    tree->TakeDamage(100);
    EXPECT_FLOAT_EQ(Bag()._tree, 10) << "only what fits";
    EXPECT_FLOAT_EQ(Bag()._maxBackAPcTemp, 0);
    EXPECT_FLOAT_EQ(Bag()._dust, 3) << "experience in full";
    EXPECT_EQ(offers, 1) << "the doubling offer";
    EXPECT_TRUE(AllScore::_pauseAds);
    EventMenu::RevVideoClose();

    AllScore::_backPacUp = true;  // already doubled and full again
    stone->TakeDamage(100);
    EXPECT_FLOAT_EQ(Bag()._stone, 0);
    EXPECT_FLOAT_EQ(Bag()._dust, 6);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(hints, std::vector<int>{42});

    human->TakeDamage(50);
    EXPECT_FLOAT_EQ(Bag()._gold, 5) << "gold takes no volume";
    EXPECT_FLOAT_EQ(Bag()._dust, 10);
    EXPECT_EQ(hints.size(), 1u);
}

TEST_F(EnemyBaseTest, ComesBackAfterItsRealSecondsEvenWhilePaused) {
    EnemyNoMuve* tree = Target(EnemyChous::Trees, 2, {3, 0, 4});
    EnemyNoMuve* plain = Target(EnemyChous::Human, 1, {8, 0, 0});  // a static target without levels
    plain->_useLevel = false;
    plain->_enemyHelth = 50;
    rt.RunFrames(1);
    tree->Object().SetPosition({9, 9, 9});  // moved while alive: comes back at the start
    tree->TakeDamage(100);
    plain->TakeDamage(60);
    EXPECT_LT(plain->_enemyHelth, 0);

    rt.GetClock().SetTimeScale(0.0f);
    rt.Advance(19.9);
    EXPECT_TRUE(tree->_enemyDead);
    EXPECT_TRUE(plain->_enemyDead);
    rt.Advance(0.2);
    for (EnemyNoMuve* e : {tree, plain}) {
        EXPECT_FALSE(e->_enemyDead);
        EXPECT_TRUE(e->_collider->Enabled());
        EXPECT_TRUE(e->_DisableObg->ActiveSelf());
        EXPECT_FALSE(e->_zamenaObg->ActiveSelf());
        EXPECT_FALSE(e->_slider->Object().ActiveSelf());
    }
    EXPECT_EQ(tree->Object().Position(), engine::Vec3(3, 0, 4));
    EXPECT_FLOAT_EQ(tree->_enemyHelth, 20);
    EXPECT_FLOAT_EQ(plain->_enemyHelth, 50) << "the start health, not what it died at";
    EXPECT_FLOAT_EQ(plain->_point, 5);

    tree->TakeDamage(20);
    EXPECT_FLOAT_EQ(Bag()._tree, 40) << "the same reward each life";
}

TEST_F(EnemyBaseTest, ATargetMarkedToBeDestroyedNeverComesBack) {
    EnemyNoMuve* tree = Target(EnemyChous::Trees, 1);
    tree->_destroyEnemy = true;
    rt.RunFrames(1);
    tree->TakeDamage(10);
    EXPECT_FLOAT_EQ(Bag()._tree, 10);
    rt.RunFrames(1);
    EXPECT_EQ(rt.Find("Target"), nullptr);
    rt.Advance(30);
    EXPECT_EQ(rt.FindObjectOfType<Enemys>(), nullptr);
}

TEST_F(EnemyBaseTest, ATemplateWithoutItsPartsIsNamed) {
    EnemyNoMuve* e = Target(EnemyChous::Trees, 1);
    EXPECT_EQ(e->CheckFields(), "");
    e->_anim = nullptr;
    EXPECT_EQ(e->CheckFields(), "no animation controller (_anim)");
    e->_Point_text = nullptr;
    EXPECT_EQ(e->CheckFields(), "no reward label (_Point_text)");
    e->_slider = nullptr;
    EXPECT_EQ(e->CheckFields(), "no health bar (_slider)");
}

}  // namespace
}  // namespace outpost
