#pragma once
// An alternative movement controller, kept for designers: the same walk as
// PlayerMovement with its designer-set `speed` (no `playerMovement`), the touch stick or
// the axes as `androidOn` says (no fallback between them), a fall step only
// while airborne, and an enemy search of its own.
//
// Search: once per frame the nearest object tagged "Enemy" (ties to the later
// one found) becomes `enemyForShooting`; the first frame with no enemy at all
// clears it and ends the search for good. An enemy entering the own trigger
// volume becomes the target and starts the hand fight: standing, the model
// yaws toward the target and sets trigger "HandFite" every `handAttackInterval`
// seconds while the enemy stays in the volume. `shootReady` says whether the
// line of fire from `weaponPoint` reaches an "Enemy" within `enemyDistance`
// while the model faces the target within `stickAngle` degrees. Nothing
// reads `shootReady` and no damage is dealt here.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/input/joystick.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/component.h"
#include "engine/scene/lifetime.h"

namespace outpost {

class PlayerHealth;

class ButtonPlayerMovement : public engine::ComponentOf<ButtonPlayerMovement> {
public:
    float speed = 6.0f;
    engine::CharacterController* characterController = nullptr;
    engine::Animator* animator = nullptr;
    engine::Vec3 moveVector{0.0f};
    float gravitySpeed = 0.0f;
    engine::SceneObject* playerObject = nullptr;
    engine::Joystick* floatingJoystick = nullptr;
    PlayerHealth* playerHealth = nullptr;
    bool androidOn = false;
    std::vector<engine::SceneObject*> enemy;
    float enemyDistanceI = 0.0f, enemyDistanceE = 0.0f;
    engine::SceneObject* enemyForShooting = nullptr;
    float angle = 0.0f;
    float stickAngle = 50.0f;
    float enemyDistance = 12.0f;
    engine::SceneObject* weaponPoint = nullptr;
    bool shootReady = false;
    bool handFightReady = false;
    float handAttackInterval = 2.0f;
    float handAttackTimer = 0.0f;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override {
        f("speed", speed)("animator", animator)("gravitySpeed", gravitySpeed)("playerObject", playerObject)(
            "androidOn", androidOn)("enemyForShooting", enemyForShooting)("stickAngle", stickAngle)(
            "enemyDistance", enemyDistance)("weaponPoint", weaponPoint)("shootReady", shootReady)(
            "handAttackInterval", handAttackInterval);
    }

private:
    engine::Routine SearchEnemy();
    void RotateAll();
    void LineOfFire();
    engine::SceneObject* Target();  // enemyForShooting, cleared when its object is gone
    engine::Weak<engine::SceneObject> target_;
    engine::Weak<engine::Joystick> joystick_;
};

}  // namespace outpost
