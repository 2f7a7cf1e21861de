#pragma once
// An alternative movement controller, kept for designers: the same walk as
// PlayerMov with its designer-set `_speed` (no `_plMove`), the touch stick or
// the axes as `_androidOn` says (no fallback between them), a fall step only
// while airborne, and an enemy search of its own.
//
// Search: once per frame the nearest object tagged "Enemy" (ties to the later
// one found) becomes `_enemForShoot`; the first frame with no enemy at all
// clears it and ends the search for good. An enemy entering the own trigger
// volume becomes the target and starts the hand fight: standing, the model
// yaws toward the target and sets trigger "HandFite" every `_timehendatak`
// seconds while the enemy stays in the volume. `shootOK` says whether the
// line of fire from `WiponPoint` reaches an "Enemy" within `_distansFoEnemy`
// while the model faces the target within `_floatAngle` degrees. Nothing
// reads `shootOK` and no damage is dealt here.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/input/joystick.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"

namespace outpost {

class PlayerHealth;

class PlayerMovFire1Butom : public engine::ComponentOf<PlayerMovFire1Butom> {
public:
    float _speed = 6.0f;
    engine::CharacterController* _charcontr = nullptr;
    engine::Animator* _anim = nullptr;
    engine::Vec3 _moveVector{0.0f};
    float gravitySpeed = 0.0f;
    engine::SceneObject* _PlayerGobj = nullptr;
    engine::Joystick* _floatingJoyst = nullptr;
    PlayerHealth* _plhelth = nullptr;
    bool _androidOn = false;
    std::vector<engine::SceneObject*> _enemy;
    float _enemDistansI = 0.0f, _enemDistansE = 0.0f;
    engine::SceneObject* _enemForShoot = nullptr;
    float angle = 0.0f;
    float _floatAngle = 50.0f;
    float _distansFoEnemy = 12.0f;
    engine::SceneObject* WiponPoint = nullptr;
    bool shootOK = false;
    bool _handFiteOk = false;
    float _timehendatak = 2.0f;
    float _TmhandAtak = 0.0f;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override {
        f("_speed", _speed)("_anim", _anim)("gravitySpeed", gravitySpeed)("_PlayerGobj", _PlayerGobj)(
            "_androidOn", _androidOn)("_enemForShoot", _enemForShoot)("_floatAngle", _floatAngle)(
            "_distansFoEnemy", _distansFoEnemy)("WiponPoint", WiponPoint)("shootOK", shootOK)(
            "_timehendatak", _timehendatak);
    }

private:
    engine::Routine SerchEnemy();
    void VariantAllRotate();
    void LineOfFire();
    engine::SceneObject* Target();  // _enemForShoot, cleared when its object is gone
    engine::Weak<engine::SceneObject> target_;
    engine::Weak<engine::Joystick> joystick_;
};

}  // namespace outpost
