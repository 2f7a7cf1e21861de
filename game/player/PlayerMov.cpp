/*
 * Walks the player from the input axes or the touch stick and turns the model to match. OnStart
 * looks up the controller, the stick and PlayerHealth. OnUpdate checks for death first and
 * otherwise hands over to Move, which gathers the input in _moveVector, takes the walking step,
 * adds the fall and steps once more by the same vector.
 */
#include "game/player/PlayerMov.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/player/PlayerHealth.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(PlayerMov)

engine::Joystick* FindTouchStick(engine::Runtime& rt) {
    if (auto* floating = rt.FindObjectOfType<engine::FloatingJoystick>()) return floating;
    return rt.FindObjectOfType<engine::Joystick>();
}

void PlayerMov::OnStart() {
    _charcontr = GetComponent<engine::CharacterController>();
    // The joystick lives in the interface that survives scene loads, the
    // player in the scene: the template cannot point at it.
    _floatingJoyst = FindTouchStick(GetRuntime());
    joystick_ = _floatingJoyst;
    _plhelth = GetComponent<PlayerHealth>();
}

void PlayerMov::PlayerRotade(engine::Vec3 _target) {
    if (_PlayerGobj) _PlayerGobj->LookAt(_target);
}

void PlayerMov::OnUpdate() {
    // The return skips Move, which otherwise clears "Run", so the flag has to be cleared here or
    // the run would go on after death.
    if (_plhelth && _plhelth->isDead) {
        if (_anim) _anim->SetBool("Run", false);
        StopAllRoutines();
        return;
    }
    Move();
}

void PlayerMov::Move() {
    _speed = AllScore::_startSpeedMove;
    auto& input = GetRuntime().Service<engine::Input>();
    float h = input.GetAxis("Horizontal");
    float v = input.GetAxis("Vertical");
    if (h == 0.0f && v == 0.0f) {
        // Taken afresh from the weak pointer, so a stick destroyed since the start reads as null
        // and the input stays 0.
        _floatingJoyst = joystick_.Get();
        if (_floatingJoyst) {
            h = _floatingJoyst->Horizontal();
            v = _floatingJoyst->Vertical();
        }
    }
    const float dt = GetRuntime().GetClock().DeltaTime();
    _moveVector = engine::Vec3(h, 0.0f, v);
    const float m = glm::length(_moveVector);
    if (m > 0.0f) {
        _plMove = true;
        // A length of 0.00001 or less gives no direction instead of a division by almost nothing.
        const engine::Vec3 d = m > 0.00001f ? _moveVector / m : engine::Vec3(0.0f);
        if (_charcontr) _charcontr->Move(d * _speed * dt);
        if (_anim) _anim->SetBool("Run", true);
        // This comes before gravity is added, while _moveVector is still level; later the fall
        // would tilt the model.
        if (_PlayerGobj) _PlayerGobj->LookAt(Object().Position() + _moveVector);
    } else {
        _plMove = false;
        if (_anim) _anim->SetBool("Run", false);
    }
    if (_charcontr && !_charcontr->IsGrounded()) {
        _moveVector += engine::Physics::Gravity() * gravitySpeed * dt;
    }
    if (_charcontr) _charcontr->Move(_moveVector * dt);
}

}  // namespace outpost
