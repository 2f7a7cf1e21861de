// The alternative controller's enemy search and hand fight, in a scene built
// in code.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/runtime.h"
#include "game/player/ButtonPlayerMovement.h"
#include "game/state/GameState.h"

namespace outpost {
namespace {

// Drives ButtonPlayerMovement in a small runtime that holds a ground slab, one tagged player and
// the enemies a test adds. An enemy can be noticed in two ways, by a search over the scene and by
// the player's trigger sphere, and the test ends the search first so that later results can come
// only from the sphere. Results are read from enemyForShooting and from how often HandFite was set
// on the animator.
class AlternativeController : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::ResetProcessState();
        engine::SceneObject* ground = rt.CreateObject("Ground");
        ground->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
        player = rt.CreateObject("Player");
        player->SetTag("Player");
        auto* controller = player->AddComponent<engine::CharacterController>();
        controller->SetCenter({0, 1, 0});
        auto* reach = player->AddComponent<engine::SphereCollider>();
        reach->SetTrigger(true);
        // An enemy at x = 1 has a box from 0.6 to 1.4, inside this radius; moved to x = 5, its
        // near face is at 4.6, well outside.
        reach->SetRadius(1.5f);
        reach->SetCenter({0, 1, 0});
        anim = player->AddComponent<engine::Animator>();
        model = player->CreateChild("Model");
        mov = player->AddComponent<ButtonPlayerMovement>();
        mov->animator = anim;
        mov->playerObject = model;
    }
    engine::SceneObject* Enemy(engine::Vec3 at) {
        engine::SceneObject* e = rt.CreateObject("Enemy");
        e->SetTag("Enemy");
        e->SetPosition(at);
        e->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 2, 0.8f});
        return e;
    }

    engine::Runtime rt;
    engine::SceneObject* player = nullptr;
    engine::SceneObject* model = nullptr;
    engine::Animator* anim = nullptr;
    ButtonPlayerMovement* mov = nullptr;
};

TEST_F(AlternativeController, TheSearchEndsForGoodWhenTheLastEnemyGoes) {
    // The farther enemy is created first, so picking the one at 6 m cannot be a matter of creation
    // order.
    engine::SceneObject* far = Enemy({0, 0, 9});
    engine::SceneObject* near = Enemy({6, 0, 0});
    rt.RunFrames(2);
    EXPECT_EQ(mov->enemyForShooting, near);
    EXPECT_NEAR(glm::dot(model->Forward(), engine::Vec3(1, 0, 0)), 1.0f, 1e-4f) << "standing, it yaws toward the target";
    rt.Destroy(near);
    rt.RunFrames(2);
    EXPECT_EQ(mov->enemyForShooting, far);
    rt.Destroy(far);
    rt.RunFrames(2);
    EXPECT_EQ(mov->enemyForShooting, nullptr);
    Enemy({0, 0, 5});
    rt.RunFrames(5);
    EXPECT_EQ(mov->enemyForShooting, nullptr) << "the search is not started again";

    // Only the trigger volume meets one now.
    engine::SceneObject* close = Enemy({1, 0, 0});
    rt.Advance(0.1);
    EXPECT_EQ(mov->enemyForShooting, close);
    EXPECT_EQ(anim->SetCount("HandFite"), 1) << "at once";
    // Together with the 0.1 s above this stops at the edge of the 2 s period; the next 0.2 s
    // crosses it.
    rt.Advance(1.9);
    EXPECT_EQ(anim->SetCount("HandFite"), 1);
    rt.Advance(0.2);
    EXPECT_EQ(anim->SetCount("HandFite"), 2) << "every 2 s while it stays";
    close->SetPosition({5, 0, 0});
    // Longer than one period, so a repeat still running would show up in the count.
    rt.Advance(3);
    EXPECT_EQ(anim->SetCount("HandFite"), 2) << "none once it left";
}

}  // namespace
}  // namespace outpost
