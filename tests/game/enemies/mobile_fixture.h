#pragma once
// A small fighting ground built in code: 60 m x 60 m of walkable, solid
// ground (layer 0), a player (tag "Player", layer 10) with a switched-off
// attack, and helpers that place mobile enemies, walls and the clock.
// The player's health is set high, so that no test meets the death sequence
// by accident; a test that wants it sets it lower.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/enemies/MobileEnemy.h"
#include "game/player/PlayerAttack.h"
#include "game/player/PlayerHealth.h"
#include "game/state/GameState.h"
#include "tests/support/process_state.h"

namespace mobile_test {

using namespace outpost;
using engine::SceneObject;
using engine::Vec3;

inline constexpr int kPlayerLayer = 10;
inline constexpr int kEnemyLayer = 9;
inline constexpr int kSightMask = (1 << 0) | (1 << kPlayerLayer);
inline constexpr float kPlayerHealth = 1000.0f;

class MobileTest : public testing_support::ProcessStateTest {
protected:
    MobileTest() : rt(5) {
        GameState::NewGame();
        GameState::totalHealth = kPlayerHealth;
        GameState::totalRegen = 0;
        rt.SetSceneList({{"ground", [this](engine::Runtime& r) { Build(r); }}, {"elsewhere", [](engine::Runtime&) {}}});
        rt.LoadSceneNow(0);
    }

    // Runs `seconds` of frames at 60 per second.
    void Run(double seconds) { rt.Advance(seconds, 60.0); }

    // As the scene flow places the player: its controller is switched on there.
    void PlacePlayer(const Vec3& at) {
        player->MoveToStartPoint(at);
        engine::Physics::SyncTransforms();
    }
    float Health() const { return player->currentHealth; }
    float Lost() const { return kPlayerHealth - player->currentHealth; }

    // A wall across x from `x0` to `x1` at z, 3 m high: blocks sight and paths.
    SceneObject* Wall(float x0, float x1, float z) {
        SceneObject* o = rt.CreateObject("Wall");
        o->SetPosition({(x0 + x1) / 2, 1.5f, z});
        o->AddComponent<engine::BoxCollider>()->SetSize({x1 - x0, 3, 0.4f});
        engine::Physics::SyncTransforms();
        return o;
    }

    // A mobile enemy of type T standing at `at`, facing +z, with its health
    // bar, animator and agent. Fields are set before its start.
    template <class T>
    T* Enemy(const Vec3& at, const std::string& name = "Enemy") {
        SceneObject* o = rt.CreateObject(name);
        o->SetTag("Enemy");
        o->SetLayer(kEnemyLayer);
        o->SetPosition(at);
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        auto* agent = o->AddComponent<engine::NavAgent>();
        agent->SetAcceleration(100.0f);
        agent->SetAngularSpeed(720.0f);
        auto* anim = o->AddComponent<engine::Animator>();
        SceneObject* body = rt.CreateObject("Body", o);
        SceneObject* bar = rt.CreateObject("Bar", o);
        auto* e = o->AddComponent<T>();
        e->slider = bar->AddComponent<engine::Slider>();
        e->rewardText = rt.CreateObject("Reward", bar)->AddComponent<engine::TextLabel>();
        e->body = body;
        e->animator = anim;
        e->enemyKind = EnemyKind::Human;
        e->enemyLevel = 1;
        e->startHealth = 50;
        e->startDamage = 6;
        e->moveSpeed = 4;
        e->sightDistance = 10;
        e->fightDistance = 3;
        e->pursuitTime = 2;
        e->shotInterval = 1;
        e->layerMask = kSightMask;
        e->respawnTime = 30;
        return e;
    }

    engine::Runtime rt;
    PlayerHealth* player = nullptr;

private:
    void Build(engine::Runtime& r) {
        SceneObject* ground = r.CreateObject("Ground");
        ground->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
        ground->AddComponent<engine::NavSurface>()->SetSize({60, 1, 60});

        SceneObject* p = r.CreateObject("Player");
        p->SetTag("Player");
        p->SetLayer(kPlayerLayer);
        p->SetPosition({0, 0, -20});
        auto* controller = p->AddComponent<engine::CharacterController>();
        controller->SetRadius(0.4f);
        controller->SetHeight(1.8f);
        controller->SetCenter({0, 0.9f, 0});
        player = p->AddComponent<PlayerHealth>();
        player->currentHealth = kPlayerHealth;
        p->AddComponent<PlayerAttack>()->SetEnabled(false);
    }
};

}  // namespace mobile_test
