#include "game/player/PlayerMov.h"

#include <cmath>

#include "engine/scene/component_registry.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/runtime.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(PlayerMov)

void PlayerMov::OnStart() {
    // The joystick lives in the interface that survives scene loads, the
    // player in the scene: the template cannot point at it.
    stick_ = _joystick ? _joystick : GetRuntime().FindObjectOfType<engine::Joystick>();
}

engine::Vec2 PlayerMov::Stick() {
    auto& input = GetRuntime().Service<engine::Input>();
    engine::Vec2 axes(input.GetAxis("Horizontal"), input.GetAxis("Vertical"));
    if (const engine::Joystick* stick = stick_.Get()) {
        if (glm::length(stick->Direction()) > glm::length(axes)) axes = stick->Direction();
    }
    const float length = glm::length(axes);
    return length > 1.0f ? axes / length : axes;
}

void PlayerMov::OnUpdate() {
    auto* controller = GetComponent<engine::CharacterController>();
    _plMove = false;
    if (!controller || !controller->Enabled()) return;
    const float dt = GetRuntime().GetClock().DeltaTime();
    if (dt <= 0.0f) return;

    const engine::Vec2 stick = Stick();
    _plMove = glm::length(stick) > 0.0f;
    if (_anim) _anim->SetBool("Run", _plMove);
    const engine::Vec3 walk = engine::Vec3(stick.x, 0.0f, stick.y) * AllScore::_startSpeedMove;
    // A grounded character keeps a small push down so it stays on slopes.
    fallSpeed_ = controller->IsGrounded() ? 1.0f : fallSpeed_ + _gravity * dt;
    controller->Move((walk - engine::Vec3(0.0f, fallSpeed_, 0.0f)) * dt);

    if (_model && glm::length(stick) > 0.01f) {
        const float target = std::atan2(stick.x, stick.y);
        const engine::Quat facing = glm::angleAxis(target, engine::Vec3(0.0f, 1.0f, 0.0f));
        const float blend = 1.0f - std::exp(-_turnSpeed * dt);
        _model->SetRotation(glm::slerp(_model->Rotation(), facing, blend));
    }
}

}  // namespace outpost
