// The player's automatic attack: target search and preference, the model
// chosen from the equipped items, real-time cooldowns, walking and pausing,
// and the gun's flash and sound; in a scene built in code.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/runtime.h"
#include "game/targets/ResourceNode.h"
#include "game/targets/HitTarget.h"
#include "game/player/PlayerAttack.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerMovement.h"
#include "game/player/GunEffect.h"
#include "game/state/GameState.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace outpost {
namespace {

// Runs PlayerAttack against targets placed in code and checks who is hit, how often and with which
// model in hand. The fixture builds the player with its weapon and tool models; a test then fills
// the equipped slots, places targets and advances the clock. Results are read from the hit points
// a target lost, from ShownModel and from the animator. The equipped slots and the attack's
// cooldown outlive a single case, so the tests that loop over cases replace the slots and let the
// cooldown run out between rounds.
constexpr int kPlayerLayer = 10;

// Stands in for the sound device and counts the clips started. The audio system takes ownership of
// the backend, so the count lives in the fixture and is reached through a pointer. Play returns
// the new count as the voice id, which makes each id distinct and above zero.
class CountingBackend : public engine::AudioBackend {
public:
    explicit CountingBackend(int& plays) : plays_(&plays) {}
    engine::VoiceId Play(const engine::AudioClip&, float, bool) override { return ++*plays_; }
    void Stop(engine::VoiceId) override {}
    void SetVolume(engine::VoiceId, float) override {}
    bool IsPlaying(engine::VoiceId) const override { return false; }

private:
    int* plays_;
};

class PlayerAttackTest : public testing_support::ProcessStateTest {
protected:
    PlayerAttackTest() {
        GameState::NewGame();
        // The four strengths differ, so the damage a target took also tells which of them was
        // used.
        GameState::totalAttackDamage = 10;
        GameState::totalTreeGathering = 7;
        GameState::totalStoneGathering = 6;
        GameState::totalSteelGathering = 5;
        rt.Service<engine::AudioSystem>().SetBackend(std::make_unique<CountingBackend>(plays));

        engine::SceneObject* ground = rt.CreateObject("Ground");
        ground->SetPosition({0, -0.5f, 0});
        ground->SetLocalScale({60, 1, 60});
        ground->AddComponent<engine::BoxCollider>();

        player = rt.CreateObject("Player");
        player->SetTag("Player");
        player->SetLayer(kPlayerLayer);
        player->AddComponent<engine::CharacterController>()->SetCenter({0, 1, 0});
        anim = player->AddComponent<engine::Animator>();
        player->AddComponent<PlayerHealth>();
        auto* move = player->AddComponent<PlayerMovement>();
        model = rt.CreateObject("Model", player);
        move->playerObject = model;
        move->animator = anim;
        attack = player->AddComponent<PlayerAttack>();
        // All layers but the player's own, so the search and the sight check do not meet the
        // player's collider.
        attack->layerMask = ~(1 << kPlayerLayer);
        attack->defaultWeapon = rt.CreateObject("Fist", model);
        attack->knifeAxe = rt.CreateObject("Axe", model);
        attack->hammer = rt.CreateObject("Hammer", model);
        attack->pickaxe = rt.CreateObject("Pickaxe", model);
        attack->pistol = Gun("Pistol");
        attack->rifle = Gun("Automatic");
    }

    engine::SceneObject* Gun(const char* name) {
        engine::SceneObject* gun = rt.CreateObject(name, model);
        auto* effect = gun->AddComponent<GunEffect>();
        effect->muzzle = rt.CreateObject("Flash", gun);
        // The clip is a member of the fixture and only its address is handed over.
        effect->shotClip = &shot;
        effect->audioSource = gun->AddComponent<engine::AudioSource>();
        return gun;
    }

    template <class T = HitTarget>
    T* Target(EnemyKind kind, engine::Vec3 at, float health = 1000) {
        engine::SceneObject* o = rt.CreateObject(kind == EnemyKind::Human ? "Enemy" : "Node");
        o->SetPosition(at);
        if (kind == EnemyKind::Human) o->SetTag("Enemy");
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize({0.8f, 2, 0.8f});
        // Raised by half its height, so the box stands on the ground from y = 0 to 2 while the
        // object's origin stays at its feet.
        box->SetCenter({0, 1, 0});
        T* e = o->template AddComponent<T>();
        e->enemyKind = kind;
        e->useLevel = false;
        e->hitPoints = health;
        e->body = rt.CreateObject("Body", o);
        return e;
    }
    // Fills a slot by its number, independent of the item's kind, which lets a test put an item
    // into a slot it does not belong to.
    void Equip(SlotItem slot, WeaponOrTool kind) {
        auto item = std::make_shared<SavedItem>();
        item->slot = slot;
        item->weaponOrTool = kind;
        GameState::equipped->Set(static_cast<int>(slot), item);
    }
    void Stick(float h, float v) {
        // The axes keep their values until the next call, so a test that makes the player walk has
        // to set them back to zero.
        auto& input = rt.Service<engine::Input>();
        input.SetGamepadAxis(engine::GamepadAxis::LeftX, h);
        input.SetGamepadAxis(engine::GamepadAxis::LeftY, v);
    }
    // Hits a target took, from the damage it lost.
    static int Hits(const HitTarget* e, float damage) { return static_cast<int>((1000 - e->hitPoints) / damage + 0.5f); }

    testing_support::LogCapture log;
    engine::Runtime rt;
    engine::AudioClip shot;
    int plays = 0;
    engine::SceneObject* player = nullptr;
    engine::SceneObject* model = nullptr;
    engine::Animator* anim = nullptr;
    PlayerAttack* attack = nullptr;
};

TEST_F(PlayerAttackTest, ReachAndCooldownsByWeapon) {
    struct Case {
        const char* what;
        bool armed;
        WeaponOrTool weapon;
        float distance;
        // The first hit falls in the first frame and 1.95 s follow, so the count brackets the
        // cooldown: 3 hits mean about 0.65 to 0.98 s between them, 5 hits about 0.39 to 0.49 s.
        int hitsIn2s;  // the first lands at once
        const char* model;
    };
    const Case cases[] = {
        {"hand within reach", false, {}, 2.0f, 3, "Fist"},
        {"hand out of reach", false, {}, 3.0f, 0, nullptr},
        {"pistol at 3 m", true, WeaponOrTool::Pistol, 3.0f, 3, "Pistol"},
        {"automatic gun at 3 m", true, WeaponOrTool::Rifle, 3.0f, 5, "Automatic"},
        {"pistol, enemy outside the search", true, WeaponOrTool::Pistol, 5.0f, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty set of slots for each case; otherwise the weapon of the previous case would
        // still be equipped.
        GameState::equipped = std::make_shared<SlotsDictionary>();
        if (c.armed) Equip(SlotItem::weapon, c.weapon);
        HitTarget* enemy = Target(EnemyKind::Human, {0, 0, c.distance});
        rt.RunFrames(1);
        rt.Advance(1.95);
        EXPECT_EQ(Hits(enemy, 10), c.hitsIn2s);
        engine::SceneObject* shown = attack->ShownModel();
        EXPECT_EQ(shown ? shown->Name() : std::string("none"), c.model ? c.model : "none");
        // With 1000 hit points the enemy survives its case and would stay a target for the next
        // one.
        rt.Destroy(&enemy->Object());
        rt.Advance(1);  // the last cooldown runs out
        // Hides the model left from this case, so that an expected "none" in the next case is that
        // case's own result.
        attack->AllWeaponsOff();
    }
    EXPECT_GT(plays, 0) << "shots are heard";
}

TEST_F(PlayerAttackTest, AFightingEnemyInSightComesFirstABlockedOneLeavesTheTree) {
    // The enemy is 2 m away and the tree 1.5 m, so the enemy wins by preference and not by
    // distance.
    HitTarget* enemy = Target(EnemyKind::Human, {0, 0, 2});
    ResourceNode* tree = Target<ResourceNode>(EnemyKind::Trees, {1.5f, 0, 0});
    rt.RunFrames(1);
    EXPECT_EQ(Hits(enemy, 10), 1);
    EXPECT_EQ(Hits(tree, 7), 0);
    EXPECT_EQ(anim->SetCount("HandAtaka"), 1);

    engine::SceneObject* wall = rt.CreateObject("Wall");
    // The wall stands at z = 1, between the player and the enemy at z = 2; the way to the tree
    // runs along x and stays open.
    wall->SetPosition({0, 1, 1});
    wall->AddComponent<engine::BoxCollider>()->SetSize({2, 3, 0.2f});
    // Long enough for the cooldown of the first blow to pass, so the attack is free to choose
    // again.
    rt.Advance(0.9);
    EXPECT_EQ(Hits(enemy, 10), 1);
    EXPECT_EQ(Hits(tree, 7), 1) << "the tree, for the gathering strength";
    EXPECT_NEAR(model->Forward().x, 1.0f, 0.01f) << "the model faces the tree";
}

TEST_F(PlayerAttackTest, OnlyTheNearestNodeWithinAHandsReachIsHit) {
    // Both lie within the search; the farther one entered the world first.
    ResourceNode* far = Target<ResourceNode>(EnemyKind::Stone, {-3.0f, 0, 0});
    ResourceNode* edge = Target<ResourceNode>(EnemyKind::Trees, {0, 0, 2.15f});
    rt.RunFrames(1);
    EXPECT_EQ(Hits(edge, 7), 1);
    EXPECT_EQ(Hits(far, 6), 0);
    rt.Destroy(&edge->Object());
    // Longer than the hand's cooldown, so a missing hit is due to the distance alone.
    rt.Advance(2);
    EXPECT_EQ(Hits(far, 6), 0) << "beyond the reach";
}

TEST_F(PlayerAttackTest, AMeleeItemInTheWeaponSlotAttacksNothingWhileAnEnemyIsInSight) {
    Equip(SlotItem::weapon, WeaponOrTool::Club);
    // Both targets are 1.5 m away, within a hand's reach. The visible enemy keeps the attack from
    // turning to the tree even though the club does not strike it.
    HitTarget* enemy = Target(EnemyKind::Human, {0, 0, 1.5f});
    ResourceNode* tree = Target<ResourceNode>(EnemyKind::Trees, {1.5f, 0, 0});
    rt.Advance(2);
    EXPECT_EQ(Hits(enemy, 10), 0);
    EXPECT_EQ(Hits(tree, 7), 0);
}

TEST_F(PlayerAttackTest, NodesAreHitWithTheToolOfTheirSlotForTheirStrength) {
    struct Case {
        EnemyKind kind;
        SlotItem slot;
        float damage;
        const char* tool;
    };
    const Case cases[] = {
        {EnemyKind::Trees, SlotItem::Tree, 7, "Axe"},
        {EnemyKind::Stone, SlotItem::Stone, 6, "Hammer"},
        {EnemyKind::Steel, SlotItem::Steel, 5, "Pickaxe"},
    };
    for (const Case& c : cases) {
        // Each node is tried without and with an item in its slot. Only the model shown differs:
        // the damage follows the node's kind, so the bare fist takes as much as the tool.
        for (bool equipped : {false, true}) {
            SCOPED_TRACE(std::string(c.tool) + (equipped ? " equipped" : " missing"));
            GameState::equipped = std::make_shared<SlotsDictionary>();
            // The slot decides, not the kind of the item in it.
            if (equipped) Equip(c.slot, WeaponOrTool::Club);
            HitTarget* node = Target<ResourceNode>(c.kind, {0, 0, 2});
            rt.RunFrames(2);
            // Two frames are far shorter than the cooldown, so exactly one hit is expected.
            EXPECT_FLOAT_EQ(node->hitPoints, 1000 - c.damage);
            ASSERT_NE(attack->ShownModel(), nullptr);
            EXPECT_EQ(attack->ShownModel()->Name(), equipped ? c.tool : "Fist");
            rt.Destroy(&node->Object());
            // Lets the cooldown run out; the next node must be hit within its first two frames.
            rt.Advance(1);
        }
    }
}

TEST_F(PlayerAttackTest, WalkingAndAnOpenOfferHoldNewHits) {
    HitTarget* tree = Target<ResourceNode>(EnemyKind::Trees, {0, 0, 1.8f});
    Stick(1, 0);  // walking sideways, staying next to the tree for a while
    rt.Advance(0.3);
    EXPECT_EQ(Hits(tree, 7), 0);
    Stick(0, 0);
    rt.RunFrames(2);
    EXPECT_EQ(Hits(tree, 7), 1) << "resumes as soon as the player stands";

    GameState::pausedForAdvert = true;
    rt.Advance(2);
    EXPECT_EQ(Hits(tree, 7), 1);
    GameState::pausedForAdvert = false;
    // One frame is enough, because the cooldown ran out in real time during the pause. The 2 s
    // spent waiting give one hit and not several saved up.
    rt.RunFrames(1);
    EXPECT_EQ(Hits(tree, 7), 2);
}

TEST_F(PlayerAttackTest, SwitchingFromThePistolToTheAxeHitsAtOnce) {
    Equip(SlotItem::weapon, WeaponOrTool::Pistol);
    Equip(SlotItem::Tree, WeaponOrTool::axe);
    // 20 hit points at 10 a shot: the second shot kills, and that frees the attack for the tree.
    HitTarget* enemy = Target(EnemyKind::Human, {0, 0, 3}, 20);
    ResourceNode* tree = Target<ResourceNode>(EnemyKind::Trees, {1.5f, 0, 0});
    rt.RunFrames(1);
    GunEffect* effect = attack->pistol->GetComponent<GunEffect>();
    EXPECT_EQ(attack->gunEffect, effect);
    EXPECT_TRUE(effect->muzzle->ActiveSelf()) << "the flash";
    EXPECT_TRUE(anim->GetBool("Idel_Pistol"));
    EXPECT_EQ(plays, 1) << "the shot's sound";
    rt.Advance(0.12);
    EXPECT_FALSE(effect->muzzle->ActiveSelf()) << "gone after 0.1 s";
    EXPECT_EQ(Hits(tree, 7), 0) << "the enemy comes first";

    // Brings the time since the first shot to 0.82 s, just past the pistol's 0.8 s.
    rt.Advance(0.7);
    EXPECT_TRUE(enemy->dead) << "the second shot, 0.8 s after the first";
    rt.RunFrames(1);
    // The pistol has only just fired its second shot, so a cooldown shared by all weapons would
    // delay this hit by most of a second.
    EXPECT_EQ(Hits(tree, 7), 1) << "the pistol's cooldown does not hold the axe";
    EXPECT_EQ(attack->ShownModel(), attack->knifeAxe);
    EXPECT_FALSE(anim->GetBool("Idel_Pistol"));
}

}  // namespace
}  // namespace outpost
