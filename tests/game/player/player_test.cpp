// The player's walk, health, death and revival, in a scene built in code and
// driven by the manual clock.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/all/engine_components.h"
#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/render/character_figure.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/shell/EventHub.h"
#include "game/player/HealingPickup.h"
#include "game/player/LostBackpack.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameState.h"
#include "tests/support/log_capture.h"

namespace outpost {
namespace {

// A ground of 60 x 60 m with its top at y = 0 and the player standing at the
// origin, not yet placed (its controller off, as the template keeps it).
class PlayerScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Game state and event listeners are static and may still hold what an earlier test left.
        // They are cleared before NewGame, and the totals are set last so that the new game does
        // not replace them.
        GameState::ResetProcessState();
        EventHub::ClearAllListeners();
        GameState::NewGame();
        GameState::totalHealth = 40.0f;
        GameState::totalRegen = 1.0f;
        GameState::totalArmor = 0.0f;

        ground = Block("Ground", {0, -0.5f, 0}, {60, 1, 60});

        player = rt.CreateObject("Player");
        player->SetTag("Player");
        controller = player->AddComponent<engine::CharacterController>();
        // Half the height of 1.8 m, so the capsule's lowest point is at the object's origin and a
        // player at y = 0 stands on the ground.
        controller->SetCenter({0, 0.9f, 0});
        controller->SetHeight(1.8f);
        controller->SetRadius(0.4f);
        anim = player->AddComponent<engine::Animator>();
        model = player->CreateChild("Model");
        engine::SceneObject* bar = player->CreateChild("Bar");
        slider = bar->AddComponent<engine::Slider>();
        label = bar->CreateChild("PlayerTextHealth")->AddComponent<engine::TextLabel>();
        mov = player->AddComponent<PlayerMovement>();
        mov->animator = anim;
        mov->playerObject = model;
        mov->gravitySpeed = 60.0f;
        health = player->AddComponent<PlayerHealth>();
        health->animator = anim;
        // The template is built outside the runtime, so searches of the scene do not find it and
        // an empty result means that no backpack was dropped. The fixture owns it and PlayerHealth
        // gets only the raw pointer.
        lostTemplate = std::make_unique<engine::SceneObject>("LostBackpack");
        engine::BoxCollider* box = lostTemplate->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({1.6f, 2.2f, 1.6f});
        lostTemplate->AddComponent<LostBackpack>();
        health->lostBackpackPrefab = lostTemplate.get();
        EventHub::PlayerCharacteristicsChanged();  // as the scene flow does after creating the player
    }
    // Runs before the fixture's members are destroyed, so the static listener lists hold no
    // components of a runtime that is gone.
    void TearDown() override { EventHub::ClearAllListeners(); }

    engine::SceneObject* Block(const char* name, engine::Vec3 centre, engine::Vec3 size) {
        engine::SceneObject* o = rt.CreateObject(name);
        o->SetPosition(centre);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        return o;
    }
    void Axes(float h, float v) {
        auto& input = rt.Service<engine::Input>();
        input.SetGamepadAxis(engine::GamepadAxis::LeftX, h);
        input.SetGamepadAxis(engine::GamepadAxis::LeftY, v);
    }
    // The parameters tree and dust go to wood and experience. The free volume is left alone, so a
    // test that looks at it sets it itself.
    void FillBackpack(float gold, float tree, float stone, float steel, float dust) {
        Backpack& b = *GameState::backpack;
        b.gold = gold;
        b.wood = tree;
        b.stone = stone;
        b.steel = steel;
        b.experience = dust;
    }
    // What the advert flow does with an extra-life offer: nothing, a watched
    // video, or a declined or failed one.
    enum class Offer { Watch, Decline, Fail };
    // Plays the events in the order of the advert flow: the result first, then the closing.
    // Declining sends the closing alone. The asserts stop only this helper and not the calling
    // test, but they do mark it as failed.
    void Answer(Offer offer) {
        ASSERT_TRUE(GameState::pausedForAdvert) << "an offer is open";
        ASSERT_EQ(GameState::advertReward, AdvertReward::ExtraHealth);
        if (offer == Offer::Watch) EventHub::RewardedVideoReady(true);
        if (offer == Offer::Fail) EventHub::RewardedVideoReady(false);
        EventHub::RewardedVideoClosed();
    }
    // The interstitial the return asks for is shown and closed.
    void CloseInterstitial() {
        // Does nothing when no advert is open, so it can be called whether or not the return asked
        // for one.
        if (GameState::pausedForAdvert) EventHub::InterstitialReady();
    }
    void Kill() { health->TakeDamage(1000.0f); }

    testing_support::LogCapture log;
    engine::Runtime rt;
    engine::SceneObject* ground = nullptr;
    engine::SceneObject* player = nullptr;
    engine::SceneObject* model = nullptr;
    engine::CharacterController* controller = nullptr;
    engine::Animator* anim = nullptr;
    engine::Slider* slider = nullptr;
    engine::TextLabel* label = nullptr;
    PlayerMovement* mov = nullptr;
    PlayerHealth* health = nullptr;
    std::unique_ptr<engine::SceneObject> lostTemplate;
};

// ---------------------------------------------------------------- movement

TEST_F(PlayerScene, NothingMovesThePlayerUntilItIsPlaced) {
    EXPECT_FALSE(controller->Enabled()) << "switched off on creation";
    Axes(0, 1);
    rt.Advance(1);
    EXPECT_EQ(player->Position(), engine::Vec3(0.0f));

    health->MoveToStartPoint({4, 0, -2});
    EXPECT_EQ(player->Position(), engine::Vec3(4, 0, -2));
    EXPECT_TRUE(controller->Enabled());
    rt.Advance(1);
    // Starting from z = -2 at 3.5 m/s, one second leads to about z = 1.5.
    EXPECT_GT(player->Position().z, 1.0f);
}

TEST_F(PlayerScene, GroundSpeedIsTheStartSpeedPlusTheDeflection) {
    struct Case {
        float h, v;
        engine::Vec3 perSecond;
    };
    // The speed is 2.5 m/s plus the length of the deflection. Half a deflection gives 3.0; the
    // slanted case has length 1, so its 3.5 m/s split into 0.6 * 3.5 = 2.1 and 0.8 * 3.5 = 2.8.
    for (const Case& c : {Case{1, 0, {3.5f, 0, 0}}, Case{0.5f, 0, {3.0f, 0, 0}}, Case{0, -1, {0, 0, -3.5f}},
                          Case{0.6f, 0.8f, {2.1f, 0, 2.8f}}}) {
        SCOPED_TRACE(testing::Message() << "axes " << c.h << ", " << c.v);
        health->MoveToStartPoint({0, 0, 0});
        rt.RunFrames(1);
        Axes(c.h, c.v);
        rt.Advance(2);
        Axes(0, 0);
        // Each case starts from the origin, so the position is also the distance covered.
        const engine::Vec3 moved = player->Position();
        EXPECT_NEAR(moved.x, 2 * c.perSecond.x, 0.05f);
        EXPECT_NEAR(moved.z, 2 * c.perSecond.z, 0.05f);
        EXPECT_NEAR(moved.y, 0.0f, 0.1f) << "stays on the ground";
        EXPECT_NEAR(glm::dot(model->Forward(), glm::normalize(c.perSecond)), 1.0f, 1e-3f) << "faces the way";
        EXPECT_EQ(player->Rotation(), engine::IdentityQuat()) << "the root never turns";
    }
}

TEST_F(PlayerScene, LettingGoStopsAtOnceAndTellsTheAttack) {
    health->MoveToStartPoint({0, 0, 0});
    Axes(1, 0);
    rt.RunFrames(10);
    EXPECT_TRUE(mov->playerMovement);
    EXPECT_TRUE(anim->GetBool("Run"));
    Axes(0, 0);
    rt.RunFrames(1);
    EXPECT_FALSE(mov->playerMovement) << "in the next movement step";
    EXPECT_FALSE(anim->GetBool("Run"));
    const engine::Vec3 stopped = player->Position();
    rt.RunFrames(10);
    EXPECT_NEAR(glm::length(player->Position() - stopped), 0.0f, 1e-4f) << "no glide";
}

TEST_F(PlayerScene, TheFallStepIsRebuiltEveryFrameAndGravitySpeedZeroKeepsTheHeight) {
    // A ledge: the player starts on a block 2 m high and walks off it.
    Block("Ledge", {0, 1, 0}, {4, 2, 4});
    for (float gravitySpeed : {0.0f, 60.0f}) {
        SCOPED_TRACE(testing::Message() << "gravitySpeed " << gravitySpeed);
        mov->gravitySpeed = gravitySpeed;
        // Five centimetres above the top of the block, so the capsule does not start inside it.
        health->MoveToStartPoint({0, 2.05f, 0});
        rt.RunFrames(2);
        Axes(1, 0);
        rt.Advance(1);  // 3.5 m: off the ledge
        Axes(0, 0);
        // The block ends at x = 2 and the capsule's radius is 0.4 m, so beyond 2.4 nothing of the
        // ledge is left underneath.
        ASSERT_GT(player->Position().x, 2.5f);
        // With gravity on, the fall has already begun during the walk, which is why the height is
        // expected to be below the ledge's 2 m.
        const float height = player->Position().y;
        rt.RunFrames(30);
        if (gravitySpeed == 0.0f) {
            EXPECT_NEAR(player->Position().y, height, 1e-4f) << "does not sink";
        } else {
            // A steady 9.81 * 60 / 60 m/s at 60 frames a second, not a fall
            // that speeds up: half a second takes about 4.9 m, the ground
            // stops it at 0.
            EXPECT_LT(height, 2.0f);
            EXPECT_NEAR(player->Position().y, 0.0f, 0.15f) << "on the ground, within the skin";
        }
    }
    // Airborne over the drop, the sink per frame is constant.
    mov->gravitySpeed = 60.0f;
    health->MoveToStartPoint({10, 20, 10});
    rt.RunFrames(2);
    const float y0 = player->Position().y;
    rt.RunFrames(1);
    const float y1 = player->Position().y;
    rt.RunFrames(1);
    // The frame time enters twice, once in building the fall step and once in moving by it: 9.81 *
    // 60 / 3600 gives about 0.16 m per frame.
    EXPECT_NEAR(y0 - y1, 9.81f * 60.0f / 3600.0f, 1e-3f);
    EXPECT_NEAR(y1 - player->Position().y, y0 - y1, 1e-4f);
}

TEST_F(PlayerScene, TheDeadPlayerIgnoresInput) {
    health->MoveToStartPoint({0, 0, 0});
    Axes(0, 1);
    rt.RunFrames(5);
    Kill();
    // The stick is still pushed forward from here on. Exact equality after a second shows that
    // neither input nor gravity moves a dead player.
    const engine::Vec3 there = player->Position();
    rt.Advance(1);
    EXPECT_EQ(player->Position(), there);
    EXPECT_FALSE(anim->GetBool("Run"));
}

// ---------------------------------------------------------------- health

TEST_F(PlayerScene, ArmourTakesItsShareAndAHitItMoreThanCancelsCostsTwo) {
    GameState::totalRegen = 0.0f;  // so that the first regeneration step adds nothing
    struct Case {
        float armour, hit, cost;
    };
    // The cost is the hit minus the armour as long as that is not negative: 11.5 against 10 costs
    // 1.5, and 10 against 10 costs nothing. Below zero it becomes a flat 2, so a hit of 9 hurts
    // more than one of 10, and even a hit of 0 costs 2.
    for (const Case& c : {Case{10, 11, 1}, Case{10, 10, 0}, Case{10, 9, 2}, Case{10, 11.5f, 1.5f}, Case{10, 0, 2},
                          Case{0, 5, 5}}) {
        SCOPED_TRACE(testing::Message() << "armour " << c.armour << ", hit " << c.hit);
        GameState::totalArmor = c.armour;
        // Set back in each round, so that the costs do not add up over the cases.
        health->currentHealth = 40.0f;
        health->TakeDamage(c.hit);
        EXPECT_FLOAT_EQ(health->currentHealth, 40.0f - c.cost);
        EXPECT_FALSE(health->isDead);
    }
    health->currentHealth = 40.0f;
    // Any comparison with NaN is false, so once in the health it would keep every later test for
    // death from firing.
    health->TakeDamage(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(health->currentHealth, 40.0f) << "a hit of no number is ignored";
}

TEST_F(PlayerScene, AHitToExactlyZeroKills) {
    GameState::totalRegen = 0.0f;
    health->currentHealth = 10.0f;
    // Leaves a hundredth of a point, which still counts as alive; regeneration is off so that it
    // cannot blur the limit.
    health->TakeDamage(9.99f);
    EXPECT_FALSE(health->isDead);
    EXPECT_TRUE(slider->Object().ActiveSelf());

    health->currentHealth = 10.0f;
    health->TakeDamage(10.0f);
    EXPECT_TRUE(health->isDead);
    EXPECT_FALSE(slider->Object().ActiveSelf()) << "the bar is hidden";
    // Unequal flags mean that exactly one is set, whichever fall was picked.
    EXPECT_NE(anim->GetBool("Dead_0"), anim->GetBool("Dead_1")) << "one of the two falls";
    EXPECT_FALSE(controller->Enabled());
}

TEST_F(PlayerScene, RegeneratesOnceAtTheHitThenEveryRealSecond) {
    EXPECT_FLOAT_EQ(health->currentHealth, 40.0f);
    health->TakeDamage(5);
    EXPECT_FLOAT_EQ(health->currentHealth, 36.0f) << "35 + 1 in the same frame";
    EXPECT_EQ(label->Text(), "36");
    EXPECT_FLOAT_EQ(slider->Value(), 36.0f);
    EXPECT_TRUE(health->damageTaken);
    rt.GetClock().SetTimeScale(0.0f);  // real time: a paused game regenerates too
    float expected = 36.0f;
    for (int second = 1; second <= 4; ++second) {
        // Each second is split just before its end, so the loop checks both that the step is not
        // early and that it is not late.
        rt.Advance(0.95);
        EXPECT_FLOAT_EQ(health->currentHealth, expected) << "not yet, second " << second;
        rt.Advance(0.05);
        expected += 1.0f;
        EXPECT_FLOAT_EQ(health->currentHealth, expected) << "second " << second;
    }
    EXPECT_FLOAT_EQ(health->currentHealth, 40.0f);
    // Full health is reached at the fourth step, but damageTaken is cleared only afterwards. The
    // next hit then starts a new regeneration with its immediate step: 40 - 10 + 1 = 31.
    rt.Advance(1);
    EXPECT_FALSE(health->damageTaken);

    // A hit while regenerating does not start a second regeneration.
    health->TakeDamage(10);
    EXPECT_FLOAT_EQ(health->currentHealth, 31.0f);
    // Regeneration is already running, so this hit brings no immediate step: 31 - 10 = 21.
    health->TakeDamage(10);
    EXPECT_FLOAT_EQ(health->currentHealth, 21.0f) << "no second step in the same frame";
}

TEST_F(PlayerScene, ANewMaximumTopsUpOnlyAPlayerWhoIsNotRegenerating) {
    GameState::totalHealth = 50.0f;
    EventHub::PlayerCharacteristicsChanged();
    // The player was unhurt, so the health follows the new maximum from 40 up to 50.
    EXPECT_FLOAT_EQ(health->currentHealth, 50.0f);
    EXPECT_FLOAT_EQ(slider->MaxValue(), 50.0f);
    health->TakeDamage(20);
    GameState::totalHealth = 60.0f;
    EventHub::PlayerCharacteristicsChanged();
    // The hit left 50 - 20 + 1 = 31 and started regeneration. The new maximum then changes only
    // the bar's range and not the health.
    EXPECT_FLOAT_EQ(health->currentHealth, 31.0f);
    EXPECT_FLOAT_EQ(slider->MaxValue(), 60.0f);
}

TEST_F(PlayerScene, HealingAddsAShareOfTheMaximumAlsoWhileDead) {
    engine::SceneObject* pickup = rt.CreateObject("Heal");
    pickup->SetPosition({3, 0.6f, 0});
    engine::SphereCollider* sphere = pickup->AddComponent<engine::SphereCollider>();
    sphere->SetTrigger(true);
    sphere->SetRadius(0.9f);
    pickup->AddComponent<HealingPickup>();  // 30 %
    health->MoveToStartPoint({0, 0, 0});
    // Without regeneration the health changes only by the hit and the pickup: 40 - 20 = 20, then
    // 0.3 * 40 = 12 more.
    GameState::totalRegen = 0.0f;
    health->TakeDamage(20);
    EXPECT_FLOAT_EQ(health->currentHealth, 20.0f);
    player->SetPosition({3, 0, 0});
    rt.RunFrames(3);
    EXPECT_FLOAT_EQ(health->currentHealth, 32.0f) << "30 % of 40";
    EXPECT_TRUE(rt.FindObjectsOfType<HealingPickup>().empty()) << "used up";

    health->AddToPlayer(100);
    EXPECT_FLOAT_EQ(health->currentHealth, 40.0f) << "capped at the maximum";

    // Starts from 5 so that the killing hit leaves 5 - 1000 = -995; health is not cut off at zero.
    health->currentHealth = 5.0f;
    Kill();
    health->TakeDamage(1);
    EXPECT_FLOAT_EQ(health->currentHealth, -995.0f) << "hits while dead are ignored";
    // Adds to the negative value as it stands, -995 + 1020 = 25, so a small heal on a dead player
    // would leave the health below zero.
    health->AddToPlayer(1020);
    EXPECT_FLOAT_EQ(health->currentHealth, 25.0f) << "healing is not";
}

// ---------------------------------------------------------------- death and revival

TEST_F(PlayerScene, TwoVideoRevivalsOnTheSpotThenNoOffer) {
    health->MoveToStartPoint({5, 0, 5});
    rt.RunFrames(2);
    const engine::Vec3 spot = player->Position();
    for (int revival = 1; revival <= 2; ++revival) {
        SCOPED_TRACE(testing::Message() << "death " << revival);
        Kill();
        rt.Advance(1.95);
        EXPECT_FALSE(GameState::pausedForAdvert) << "the offer comes 2 s after the death";
        // Brings the time since the death to 2.05 s; the offer has to be open before Answer, which
        // asserts that it is.
        rt.Advance(0.1);
        Answer(Offer::Watch);
        rt.RunFrames(2);
        EXPECT_FALSE(health->isDead);
        EXPECT_FLOAT_EQ(health->currentHealth, 40.0f);
        // Each watched video raises the count, and it is this count that uses up the offers; the
        // next death after two revivals gets none.
        EXPECT_EQ(GameState::playerDeaths, revival);
        EXPECT_NEAR(glm::length(player->Position() - spot), 0.0f, 0.05f) << "on the spot";
        EXPECT_TRUE(controller->Enabled());
        EXPECT_TRUE(slider->Object().ActiveSelf());
        EXPECT_FALSE(anim->GetBool("Dead_0") || anim->GetBool("Dead_1"));
    }
    Kill();
    rt.Advance(2.1);
    EXPECT_FALSE(GameState::pausedForAdvert) << "no third offer";
    EXPECT_TRUE(health->isDead) << "straight into the return";
    // About 4.1 s after the death the backpack lies there, as it would after a declined offer.
    rt.Advance(2);
    EXPECT_EQ(rt.FindObjectsOfType<LostBackpack>().size(), 1u);
}

TEST_F(PlayerScene, WithoutAVideoTheBackpackStaysBehindAndThePlayerReturnsToTheSavePoint) {
    for (Offer offer : {Offer::Decline, Offer::Fail}) {
        SCOPED_TRACE(offer == Offer::Decline ? "declined" : "failed");
        // Far from the place of death, so that returning and being revived on the spot cannot be
        // mistaken for each other.
        GameState::lastSavedPosition = {-10, 0, 8};
        health->MoveToStartPoint({6, 0, 2});
        rt.RunFrames(2);
        FillBackpack(12, 30, 5, 2, 7);
        GameState::backpack->freeVolume = 38.0f;
        health->TakeDamage(1000);
        rt.Advance(2.05);
        Answer(offer);
        rt.Advance(1.9);
        EXPECT_TRUE(rt.FindObjectsOfType<LostBackpack>().empty()) << "left 2 s after the offer";
        rt.Advance(0.2);
        auto lost = rt.FindObjectsOfType<LostBackpack>();
        ASSERT_EQ(lost.size(), 1u);
        // The backpack lies one metre above the ground at the place where the player died.
        EXPECT_NEAR(glm::length(lost[0]->Object().Position() - engine::Vec3(6, 1, 2)), 0.0f, 0.1f);
        // This refers into the backpack component, which is destroyed on pickup, so it is read
        // only before the player walks back. The reference b below belongs to the game state and
        // stays usable.
        const Backpack& kept = lost[0]->lostBackpack;
        EXPECT_EQ((std::vector<float>{kept.gold, kept.wood, kept.stone, kept.steel, kept.experience}),
                  (std::vector<float>{12, 30, 5, 2, 7}));
        const Backpack& b = *GameState::backpack;
        EXPECT_EQ((std::vector<float>{b.gold, b.wood, b.stone, b.steel, b.experience}), (std::vector<float>(5, 0.0f)));
        EXPECT_FLOAT_EQ(b.freeVolume, 38.0f) << "the space stays taken";
        EXPECT_TRUE(health->isDead);

        // The return falls about 3.5 s after the answer, here at 1.9 + 0.2 + 1.55 = 3.65 s. One
        // step revives the player, moves it to the save point and asks for the interstitial.
        rt.Advance(1.55);
        EXPECT_TRUE(GameState::pausedForAdvert) << "an interstitial is asked for";
        EXPECT_FALSE(health->isDead);
        EXPECT_NEAR(glm::length(player->Position() - engine::Vec3(-10, 0, 8)), 0.0f, 0.15f);
        EXPECT_FLOAT_EQ(health->currentHealth, 40.0f);
        CloseInterstitial();
        EXPECT_EQ(GameState::playerDeaths, 0) << "only video revivals count";

        // Walking into it gives everything back, beyond the free volume.
        FillBackpack(0, 40, 0, 0, 0);
        // Puts the player right into the backpack's trigger. The 30 wood from it join the 40
        // carried since, which makes 70, while the free volume is changed neither by the loss nor
        // by the pickup.
        player->SetPosition({6, 0, 2});
        rt.RunFrames(3);
        EXPECT_TRUE(rt.FindObjectsOfType<LostBackpack>().empty()) << "picked up";
        EXPECT_EQ((std::vector<float>{b.gold, b.wood, b.stone, b.steel, b.experience}),
                  (std::vector<float>{12, 70, 5, 2, 7}));
        EXPECT_FLOAT_EQ(b.freeVolume, 38.0f);
    }
}

TEST_F(PlayerScene, ASecondDeathDestroysTheFirstLostBackpackEvenWhenRevived) {
    GameState::lastSavedPosition = {-10, 0, 8};
    health->MoveToStartPoint({6, 0, 2});
    rt.RunFrames(2);
    FillBackpack(3, 4, 0, 0, 0);
    Kill();
    rt.Advance(2.05);
    Answer(Offer::Decline);
    // Covers both the drop at 2 s and the return at about 3.5 s, so the player is alive again and
    // can die a second time.
    rt.Advance(4);
    CloseInterstitial();
    ASSERT_EQ(rt.FindObjectsOfType<LostBackpack>().size(), 1u);

    // The old backpack goes at the moment of death, before any offer is answered, so a later
    // revival cannot bring it back.
    Kill();
    rt.RunFrames(1);
    EXPECT_TRUE(rt.FindObjectsOfType<LostBackpack>().empty()) << "gone at the death";
    rt.Advance(2.05);
    Answer(Offer::Watch);
    // Runs past the time at which a drop or a return would have happened if the revival had not
    // called them off.
    rt.Advance(5);
    EXPECT_FALSE(health->isDead);
    EXPECT_TRUE(rt.FindObjectsOfType<LostBackpack>().empty()) << "a revival leaves none";
    EXPECT_FLOAT_EQ(GameState::backpack->gold, 0.0f) << "the first one's contents are lost";
}

// A component because the event is subscribed with an object of the scene and one of its methods.
// The test reads the number of calls from dead.
struct Counter : engine::ComponentOf<Counter> {
    int dead = 0;
    void Count() { ++dead; }
};

TEST_F(PlayerScene, TheDeathRaisesTheEnemiesResetOnlyAfterTheReturn) {
    Counter* counter = rt.CreateObject("Listener")->AddComponent<Counter>();
    EventHub::playerDead.Subscribe(counter, &Counter::Count);
    health->MoveToStartPoint({0, 0, 0});
    Kill();
    rt.Advance(2.05);
    Answer(Offer::Watch);
    // The player is already up again, and a revival by video leaves the event unraised.
    rt.Advance(1);
    EXPECT_EQ(counter->dead, 0) << "not after a revival";
    Kill();
    rt.Advance(2.05);
    Answer(Offer::Decline);
    // Together with the 0.2 s below this brackets the return between 3.4 and 3.6 s after the
    // answer. The count of 1 also shows that the first death did not raise the event late.
    rt.Advance(3.4);
    EXPECT_EQ(counter->dead, 0);
    rt.Advance(0.2);
    EXPECT_EQ(counter->dead, 1);
}

}  // namespace
}  // namespace outpost
