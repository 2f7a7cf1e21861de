/*
 * Moves the player by one chosen input source while tracking an enemy to face and strike. The
 * routine SerchEnemy picks the nearest enemy, and the trigger callbacks can name another and
 * switch the hand fight on or off. They share _enemForShoot, which is read through Target() so
 * that a destroyed enemy is dropped before use. VariantAllRotate does the frame's work: line of
 * fire first, then walking, or turning and striking while standing, and last the fall.
 */
#include "game/player/PlayerMovFire1Butom.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerMov.h"

namespace outpost {

OUTPOST_COMPONENT(PlayerMovFire1Butom)

namespace {

// The angle in degrees between two rotations.
float AngleBetween(const engine::Quat& a, const engine::Quat& b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped. A dot of 0.7071 gives 2 * 45 = 90 degrees.
    const float dot = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    // Angles below about 0.16 degrees count as 0.
    if (dot > 0.999999f) return 0.0f;
    return 2.0f * std::acos(std::min(dot, 1.0f)) * 57.29578f;
}

}  // namespace

void PlayerMovFire1Butom::OnStart() {
    _charcontr = GetComponent<engine::CharacterController>();
    _floatingJoyst = FindTouchStick(GetRuntime());
    joystick_ = _floatingJoyst;
    _plhelth = GetComponent<PlayerHealth>();
    StartRoutine(SerchEnemy());
}

// The raw pointer can be set from outside, so it is compared with the weak one by address, without
// touching the object. A different address means a new target, which the weak pointer then takes
// over; the same address with nothing behind it means the target was destroyed, and the raw
// pointer is cleared.
engine::SceneObject* PlayerMovFire1Butom::Target() {
    if (_enemForShoot && (target_.Address() != _enemForShoot || !target_.Get())) {
        if (target_.Address() == _enemForShoot) {
            _enemForShoot = nullptr;  // destroyed
        } else {
            target_ = _enemForShoot;
        }
    }
    return _enemForShoot;
}

engine::Routine PlayerMovFire1Butom::SerchEnemy() {
    while (true) {
        _enemy = GetRuntime().FindAllWithTag("Enemy");
        if (_enemy.empty()) {
            _enemForShoot = nullptr;
            co_return;
        }
        const engine::Vec3 own = Object().Position();
        engine::SceneObject* nearest = nullptr;
        _enemDistansE = 0.0f;
        for (engine::SceneObject* e : _enemy) {
            _enemDistansI = engine::Distance(own, e->Position());
            // The first enemy is taken whatever its distance, since _enemDistansE is still 0 then.
            // With distances 5, 3 and 3 the third one wins.
            if (!nearest || _enemDistansI <= _enemDistansE) {
                nearest = e;
                _enemDistansE = _enemDistansI;
            }
        }
        _enemForShoot = nearest;
        target_ = nearest;
        co_await engine::NextFrame();
    }
}

void PlayerMovFire1Butom::OnUpdate() {
    if (_plhelth && _plhelth->isDead) return;
    VariantAllRotate();
}

void PlayerMovFire1Butom::LineOfFire() {
    engine::SceneObject* t = Target();
    if (!t || !_PlayerGobj) {
        shootOK = false;
        return;
    }
    // The model's facing is the one left by the last turn, because LineOfFire runs before this
    // frame's turning. With _floatAngle at 50, an angle of 49 passes and 50 does not.
    const engine::Quat toward = engine::LookRotation(t->Position() - _PlayerGobj->Position());
    angle = AngleBetween(toward, _PlayerGobj->Rotation());
    if (angle >= _floatAngle) {
        shootOK = false;
        return;
    }
    const engine::Vec3 from = WiponPoint ? WiponPoint->Position() : Object().Position();
    // Aims 1 unit above the target's own position.
    const engine::Vec3 aim = t->Position() + engine::Vec3(0.0f, 1.0f, 0.0f);
    auto hit = GetRuntime().Service<engine::PhysicsWorld>().Raycast(from, aim - from, _distansFoEnemy);
    if (!hit) {
        shootOK = false;
    } else if (hit->collider->Object().CompareTag("Enemy") && !_handFiteOk) {
        shootOK = true;
    }
}

void PlayerMovFire1Butom::VariantAllRotate() {
    _moveVector = engine::Vec3(0.0f);
    LineOfFire();
    float h = 0.0f, v = 0.0f;
    if (_androidOn) {
        _floatingJoyst = joystick_.Get();
        if (_floatingJoyst) {
            h = _floatingJoyst->Horizontal();
            v = _floatingJoyst->Vertical();
        }
    } else {
        auto& input = GetRuntime().Service<engine::Input>();
        h = input.GetAxis("Horizontal");
        v = input.GetAxis("Vertical");
    }
    const float dt = GetRuntime().GetClock().DeltaTime();
    _moveVector = engine::Vec3(h, 0.0f, v);
    const float m = glm::length(_moveVector);
    if (m > 0.0f) {
        const engine::Vec3 d = m > 0.00001f ? _moveVector / m : engine::Vec3(0.0f);
        if (_charcontr) _charcontr->Move(d * _speed * dt);
        if (_anim) _anim->SetBool("Run", true);
        if (_PlayerGobj) _PlayerGobj->LookAt(Object().Position() + _moveVector);
    } else {
        if (_anim) _anim->SetBool("Run", false);
        engine::SceneObject* t = Target();
        if (t && _PlayerGobj) {
            engine::Quat q = engine::LookRotation(t->Position() - _PlayerGobj->Position());
            // Without x and z only the turn about the vertical axis is left, so the model does not
            // lean toward a higher or lower enemy. (0.1, 0.7, 0.1, 0.7) becomes (0, 0.707, 0,
            // 0.707), a yaw of 90 degrees. The length test avoids normalizing a quaternion with
            // nothing left.
            q.x = 0.0f;
            q.z = 0.0f;
            if (glm::length(q) > 1e-6f) _PlayerGobj->SetRotation(glm::normalize(q));
        }
        if (_handFiteOk) {
            // The countdown starts at 0, so the first strike comes at once. It runs only while
            // standing; walking holds it where it is.
            if (_TmhandAtak <= 0.0f) {
                if (_anim) _anim->SetTrigger("HandFite");
                _TmhandAtak = _timehendatak;
            }
            _TmhandAtak -= dt;
        }
    }
    if (_charcontr && !_charcontr->IsGrounded()) {
        // The vector still holds the input, so full deflection with _speed 6 gives 6 units a
        // second on the ground and 7 across in the air.
        _moveVector += engine::Physics::Gravity() * gravitySpeed * dt;
        _charcontr->Move(_moveVector * dt);
    }
}

void PlayerMovFire1Butom::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Enemy")) return;
    _handFiteOk = true;
    // While SerchEnemy runs, its next pass puts the nearest enemy here again.
    _enemForShoot = &other.Object();
    target_ = _enemForShoot;
}

void PlayerMovFire1Butom::OnTriggerExit(engine::Collider& other) {
    if (!other.Object().CompareTag("Enemy")) return;
    _handFiteOk = false;
    // Lets the next hand fight open with a strike instead of waiting out the old countdown.
    _TmhandAtak = 0.0f;
}

}  // namespace outpost
