#pragma once
// Walking: the "Horizontal" and "Vertical" axes and the on-screen joystick
// (whichever is pushed further) move the character controller over the
// ground at AllScore::_startSpeedMove metres per second of game time, with
// gravity, and turn the model to face the way it walks. The axes map to the
// world's x (right) and z (forward).
#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/input/joystick.h"
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"

namespace outpost {

class PlayerMov : public engine::ComponentOf<PlayerMov> {
public:
    engine::Joystick* _joystick = nullptr;  // found by type on start when not set
    engine::SceneObject* _model = nullptr;  // turned to face the walk
    float _gravity = 20.0f;                 // metres per second squared
    float _turnSpeed = 10.0f;               // how quickly the model turns, per second
    // Lent to the attack (PlayerAtaka): walking holds every attack, and the
    // attack turns the model to its target and sets the hit triggers.
    bool _plMove = false;                     // the stick is pushed this frame
    engine::Animator* _anim = nullptr;
    engine::SceneObject* _PlayerGobj = nullptr;  // the model the attack turns

    void OnStart() override;
    void OnUpdate() override;
    void DeclareFields(engine::Fields& f) override {
        f("_joystick", _joystick)("_model", _model)("_gravity", _gravity)("_turnSpeed", _turnSpeed)("_anim", _anim)(
            "_PlayerGobj", _PlayerGobj);
    }

private:
    engine::Vec2 Stick();

    engine::Weak<engine::Joystick> stick_;
    float fallSpeed_ = 0.0f;
};

}  // namespace outpost
