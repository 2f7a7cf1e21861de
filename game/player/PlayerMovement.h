#pragma once
// Walking. Every frame, unless the player is dead:
//   1. speed = GameState::startMoveSpeed;
//   2. input: the "Horizontal" and "Vertical" axes (keys, a gamepad's left
//      stick); only when both read exactly 0, the floating on-screen joystick;
//   3. moveVector = (h, 0, v), m its length; when m > 0 the controller moves
//      by the unit direction * speed * frame time, "Run" is set and the model
//      (playerObject) faces the way at once; when m = 0 "Run" is cleared;
//   4. airborne: moveVector += gravity * gravitySpeed * frame time;
//   5. the controller moves again by moveVector * frame time, every frame.
// So the ground speed is speed + m: 3.5 m/s at full deflection with the
// start speed 2.5, 3.0 at half. The fall step is rebuilt from the input each
// frame and never builds up: airborne, the player sinks by
// gravity * gravitySpeed * dt^2 a frame (a steady fall whose speed follows the
// frame time). playerMovement tells the attack that the player is walking.
// While the player is dead (PlayerHealth::isDead) nothing moves and "Run"
// stays false; the root object never turns, only the model.
#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/input/joystick.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"

namespace outpost {

class PlayerHealth;

class PlayerMovement : public engine::ComponentOf<PlayerMovement> {
public:
    float speed = 6.0f;  // overwritten every frame by GameState::startMoveSpeed
    engine::CharacterController* characterController = nullptr;  // own, looked up on start
    engine::Animator* animator = nullptr;                  // also used by the attack
    engine::Vec3 moveVector{0.0f};
    float gravitySpeed = 0.0f;                    // factor on the engine's gravity for the fall step
    engine::SceneObject* playerObject = nullptr;   // the model that turns; also turned by the attack
    engine::Joystick* floatingJoystick = nullptr;   // found in the scene on start
    PlayerHealth* playerHealth = nullptr;             // own, looked up on start
    bool playerMovement = false;                         // walking this frame

    // Makes the model look at a world point (pitch included). For designer bindings.
    void PlayerRotation(engine::Vec3 target);

    void OnStart() override;
    void OnUpdate() override;
    void DeclareFields(engine::Fields& f) override {
        f("speed", speed)("animator", animator)("gravitySpeed", gravitySpeed)("playerObject", playerObject)(
            "playerMovement", playerMovement);
    }

private:
    void Move();
    engine::Weak<engine::Joystick> joystick_;  // floatingJoystick, let go when its object goes
    engine::Animator::ParameterSlot runSlot_;  // "Run", set every frame
};

// The floating on-screen joystick of the scene (the fixed kind where there is
// no floating one), for the movement controllers.
engine::Joystick* FindTouchStick(engine::Runtime& rt);

}  // namespace outpost
