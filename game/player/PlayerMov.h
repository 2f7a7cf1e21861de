#pragma once
// Walking. Every frame, unless the player is dead:
//   1. _speed = AllScore::_startSpeedMove;
//   2. input: the "Horizontal" and "Vertical" axes (keys, a gamepad's left
//      stick); only when both read exactly 0, the floating on-screen joystick;
//   3. _moveVector = (h, 0, v), m its length; when m > 0 the controller moves
//      by the unit direction * _speed * frame time, "Run" is set and the model
//      (_PlayerGobj) faces the way at once; when m = 0 "Run" is cleared;
//   4. airborne: _moveVector += gravity * gravitySpeed * frame time;
//   5. the controller moves again by _moveVector * frame time, every frame.
// So the ground speed is _speed + m: 3.5 m/s at full deflection with the
// start speed 2.5, 3.0 at half. The fall step is rebuilt from the input each
// frame and never builds up: airborne, the player sinks by
// gravity * gravitySpeed * dt^2 a frame (a steady fall whose speed follows the
// frame time). _plMove tells the attack that the player is walking.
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

class PlayerMov : public engine::ComponentOf<PlayerMov> {
public:
    float _speed = 6.0f;  // overwritten every frame by AllScore::_startSpeedMove
    engine::CharacterController* _charcontr = nullptr;  // own, looked up on start
    engine::Animator* _anim = nullptr;                  // also used by the attack
    engine::Vec3 _moveVector{0.0f};
    float gravitySpeed = 0.0f;                    // factor on the engine's gravity for the fall step
    engine::SceneObject* _PlayerGobj = nullptr;   // the model that turns; also turned by the attack
    engine::Joystick* _floatingJoyst = nullptr;   // found in the scene on start
    PlayerHealth* _plhelth = nullptr;             // own, looked up on start
    bool _plMove = false;                         // walking this frame

    // Makes the model look at a world point (pitch included). For designer bindings.
    void PlayerRotade(engine::Vec3 _target);

    void OnStart() override;
    void OnUpdate() override;
    void DeclareFields(engine::Fields& f) override {
        f("_speed", _speed)("_anim", _anim)("gravitySpeed", gravitySpeed)("_PlayerGobj", _PlayerGobj)(
            "_plMove", _plMove);
    }

private:
    void Move();
    engine::Weak<engine::Joystick> joystick_;  // _floatingJoyst, let go when its object goes
};

// The floating on-screen joystick of the scene (the fixed kind where there is
// no floating one), for the movement controllers.
engine::Joystick* FindTouchStick(engine::Runtime& rt);

}  // namespace outpost
