/*
 * Walks the character, turns its model and times the hand fight in one per-frame update, while a
 * routine started in OnStart picks the nearest enemy. The routine and the trigger callback both
 * write the target, and the update reads it through Target(), which drops a destroyed object
 * before it is dereferenced. Unless the player is dead, each update judges the line of fire first,
 * then walks or, standing, turns toward the target, and adds the fall step last.
 */
#include "game/player/ButtonPlayerMovement.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerMovement.h"

namespace outpost {

OUTPOST_COMPONENT(ButtonPlayerMovement)

namespace {

// The angle in degrees between two rotations.
float AngleBetween(const engine::Quat& a, const engine::Quat& b) {
    // A quaternion and its negative are the same rotation, so the absolute dot takes the shorter
    // way round. A dot of 0.7071 is the cosine of half the angle: 2 * 45 = 90 degrees.
    const float dot = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    if (dot > 0.999999f) return 0.0f;
    return 2.0f * std::acos(std::min(dot, 1.0f)) * 57.29578f;
}

}  // namespace

void ButtonPlayerMovement::OnStart() {
    characterController = GetComponent<engine::CharacterController>();
    floatingJoystick = FindTouchStick(GetRuntime());
    // RotateAll reads the stick back from this weak reference, so a destroyed stick becomes null
    // there and the input stays 0.
    joystick_ = floatingJoystick;
    playerHealth = GetComponent<PlayerHealth>();
    StartRoutine(SearchEnemy());
}

engine::SceneObject* ButtonPlayerMovement::Target() {
    // A differing address means enemyForShooting was set without target_, as a content field can
    // be, so it is adopted. The same address with an empty reference means the object is gone.
    if (enemyForShooting && (target_.Address() != enemyForShooting || !target_.Get())) {
        if (target_.Address() == enemyForShooting) {
            enemyForShooting = nullptr;  // destroyed
        } else {
            target_ = enemyForShooting;
        }
    }
    return enemyForShooting;
}

engine::Routine ButtonPlayerMovement::SearchEnemy() {
    while (true) {
        enemy = GetRuntime().FindAllWithTag("Enemy");
        if (enemy.empty()) {
            enemyForShooting = nullptr;
            co_return;
        }
        const engine::Vec3 own = Object().Position();
        engine::SceneObject* nearest = nullptr;
        enemyDistanceE = 0.0f;
        for (engine::SceneObject* e : enemy) {
            enemyDistanceI = engine::Distance(own, e->Position());
            // The null test admits the first enemy at any distance, since enemyDistanceE starts at
            // 0.
            if (!nearest || enemyDistanceI <= enemyDistanceE) {
                nearest = e;
                enemyDistanceE = enemyDistanceI;
            }
        }
        enemyForShooting = nearest;
        target_ = nearest;
        co_await engine::NextFrame();
    }
}

void ButtonPlayerMovement::OnUpdate() {
    if (playerHealth && playerHealth->isDead) return;
    RotateAll();
}

void ButtonPlayerMovement::LineOfFire() {
    engine::SceneObject* t = Target();
    if (!t || !playerObject) {
        shootReady = false;
        return;
    }
    const engine::Quat toward = engine::LookRotation(t->Position() - playerObject->Position());
    angle = AngleBetween(toward, playerObject->Rotation());
    if (angle >= stickAngle) {
        shootReady = false;
        return;
    }
    const engine::Vec3 from = weaponPoint ? weaponPoint->Position() : Object().Position();
    const engine::Vec3 aim = t->Position() + engine::Vec3(0.0f, 1.0f, 0.0f);
    auto hit = GetRuntime().Service<engine::PhysicsWorld>().Raycast(from, aim - from, enemyDistance);
    if (!hit) {
        shootReady = false;
    } else if (hit->collider->Object().CompareTag("Enemy") && !handFightReady) {
        shootReady = true;
    }
}

void ButtonPlayerMovement::RotateAll() {
    moveVector = engine::Vec3(0.0f);
    // Runs before the model is turned below, so it judges the facing left by the previous frame.
    LineOfFire();
    float h = 0.0f, v = 0.0f;
    if (androidOn) {
        floatingJoystick = joystick_.Get();
        if (floatingJoystick) {
            h = floatingJoystick->Horizontal();
            v = floatingJoystick->Vertical();
        }
    } else {
        auto& input = GetRuntime().Service<engine::Input>();
        h = input.GetAxis("Horizontal");
        v = input.GetAxis("Vertical");
    }
    const float dt = GetRuntime().GetClock().DeltaTime();
    moveVector = engine::Vec3(h, 0.0f, v);
    const float m = glm::length(moveVector);
    if (m > 0.0f) {
        // Dividing by the length keeps diagonals from being faster: h = v = 1 gives m = 1.414, yet
        // d has length 1. A half-pushed stick therefore also walks at full speed.
        const engine::Vec3 d = m > 0.00001f ? moveVector / m : engine::Vec3(0.0f);
        if (characterController) characterController->Move(d * speed * dt);
        if (animator) animator->SetBool("Run", true);
        if (playerObject) playerObject->LookAt(Object().Position() + moveVector);
    } else {
        if (animator) animator->SetBool("Run", false);
        engine::SceneObject* t = Target();
        if (t && playerObject) {
            engine::Quat q = engine::LookRotation(t->Position() - playerObject->Position());
            // Without x and z only the turn about the vertical axis is left, so a higher or lower
            // target does not tilt the model. The length test keeps a near-zero quaternion from
            // being normalized.
            q.x = 0.0f;
            q.z = 0.0f;
            if (glm::length(q) > 1e-6f) playerObject->SetRotation(glm::normalize(q));
        }
        if (handFightReady) {
            if (handAttackTimer <= 0.0f) {
                if (animator) animator->SetTrigger("HandFite");
                handAttackTimer = handAttackInterval;
            }
            // Counts down only in standing frames, so walking pauses the wait between blows.
            handAttackTimer -= dt;
        }
    }
    if (characterController && !characterController->IsGrounded()) {
        moveVector += engine::Physics::Gravity() * gravitySpeed * dt;
        characterController->Move(moveVector * dt);
    }
}

void ButtonPlayerMovement::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Enemy")) return;
    handFightReady = true;
    // While the search routine runs, its next pass replaces this choice with the nearest enemy.
    enemyForShooting = &other.Object();
    target_ = enemyForShooting;
}

void ButtonPlayerMovement::OnTriggerExit(engine::Collider& other) {
    if (!other.Object().CompareTag("Enemy")) return;
    handFightReady = false;
    // The next enemy to enter is struck without waiting out the old interval.
    handAttackTimer = 0.0f;
}

}  // namespace outpost
