/*
 * Turns input into the player's walking and falling, with the pace taken from GameState. OnStart
 * collects the components that the frame update relies on, and OnUpdate stops short of Move once
 * PlayerHealth reports death. Within Move the order matters: the axes come before the stick, and
 * the model is turned before gravity enters moveVector, which the last controller step then uses.
 */
#include "game/player/PlayerMovement.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/player/PlayerHealth.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(PlayerMovement)

engine::Joystick* FindTouchStick(engine::Runtime& rt) {
    if (auto* floating = rt.FindObjectOfType<engine::FloatingJoystick>()) return floating;
    return rt.FindObjectOfType<engine::Joystick>();
}

void PlayerMovement::OnStart() {
    characterController = GetComponent<engine::CharacterController>();
    // The joystick lives in the interface that survives scene loads, the
    // player in the scene: the template cannot point at it.
    floatingJoystick = FindTouchStick(GetRuntime());
    joystick_ = floatingJoystick;
    playerHealth = GetComponent<PlayerHealth>();
}

void PlayerMovement::PlayerRotation(engine::Vec3 target) {
    if (playerObject) playerObject->LookAt(target);
}

void PlayerMovement::OnUpdate() {
    if (playerHealth && playerHealth->isDead) {
        if (animator) animator->SetBool("Run", runSlot_, false);
        StopAllRoutines();
        return;
    }
    Move();
}

void PlayerMovement::Move() {
    // Read again each frame, so a changed start speed takes effect on the next update.
    speed = GameState::startMoveSpeed;
    auto& input = GetRuntime().Service<engine::Input>();
    float h = input.GetAxis("Horizontal");
    float v = input.GetAxis("Vertical");
    if (h == 0.0f && v == 0.0f) {
        // A stick whose object is gone comes back as null here, and h and v stay 0.
        floatingJoystick = joystick_.Get();
        if (floatingJoystick) {
            h = floatingJoystick->Horizontal();
            v = floatingJoystick->Vertical();
        }
    }
    const float dt = GetRuntime().GetClock().DeltaTime();
    moveVector = engine::Vec3(h, 0.0f, v);
    const float m = glm::length(moveVector);
    if (m > 0.0f) {
        playerMovement = true;
        // The direction has length 1, so a diagonal adds nothing to the speed part. With h and v
        // both 1, m is 1.414 and d is (0.707, 0, 0.707); at speed 2.5 the two steps together make
        // about 3.91 units a second.
        const engine::Vec3 d = m > 0.00001f ? moveVector / m : engine::Vec3(0.0f);
        if (characterController) characterController->Move(d * speed * dt);
        if (animator) animator->SetBool("Run", runSlot_, true);
        if (playerObject) playerObject->LookAt(Object().Position() + moveVector);
    } else {
        playerMovement = false;
        if (animator) animator->SetBool("Run", runSlot_, false);
    }
    if (characterController && !characterController->IsGrounded()) {
        // Frame time enters here and again in the step below. With gravity -10, gravitySpeed 10
        // and dt 0.02, y becomes -2 and the player sinks 0.04 in the frame.
        moveVector += engine::Physics::Gravity() * gravitySpeed * dt;
    }
    if (characterController) characterController->Move(moveVector * dt);
}

}  // namespace outpost
