#pragma once
// The player's automatic attack. Whenever the player stands still it looks
// for targets within `weaponSightDistance` around the player, prefers a fighting
// enemy (kind Human) in clear sight over a resource node, shows the model
// the equipped items call for and deals one hit per cooldown. Guns (an item
// in the weapon slot) shoot fighting enemies from anywhere in the search
// radius; hands and tools need `handSightDistance`. Resource nodes are always hit by
// hand, with the tool of their slot when one is equipped (the axe on trees,
// the hammer on stones, the pickaxe on iron ore); the damage is the gathering
// strength of the kind whatever the model. Cooldowns count real seconds:
// `pistolShotInterval` for the pistol and every hand or tool hit,
// `rifleShotInterval` for the automatic gun. A hit's damage lands when it
// starts; switching the shown model cancels the running cooldown, so the
// first hit with the new model comes at once. Walking holds new attacks (a
// running cooldown finishes); nothing starts while an advert offer is open.
#include <cstdint>
#include <string>

#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerMovement.h"
#include "game/player/GunEffect.h"

namespace outpost {

class HitTarget;

class PlayerAttack : public engine::ComponentOf<PlayerAttack> {
public:
    PlayerHealth* playerHealth = nullptr;  // looked up on start
    PlayerMovement* playerMovement = nullptr;       // looked up on start
    float weaponSightDistance = 4.0f;                // search radius
    float handSightDistance = 2.2f;                  // reach of a hand or tool hit
    float rifleShotInterval = 0.4f;        // real seconds between automatic-gun shots
    float pistolShotInterval = 0.8f;         // between pistol shots, and between hand or tool hits
    bool attackHit = false;                 // a hit's cooldown runs
    engine::SceneObject* pistol = nullptr;
    engine::SceneObject* rifle = nullptr;
    engine::SceneObject* hammer = nullptr;   // hammer, on stones
    engine::SceneObject* pickaxe = nullptr;   // pickaxe, on iron ore
    engine::SceneObject* knifeAxe = nullptr;  // axe, on trees
    engine::SceneObject* defaultWeapon = nullptr;  // bare-hand weapon
    GunEffect* gunEffect = nullptr;      // the effect of the gun shown
    int layerMask = -1;  // layer bits the line-of-sight ray can hit (-1: all)

    void OnStart() override;
    void OnUpdate() override;
    void DeclareFields(engine::Fields& f) override;

    void AllWeaponsOff();
    // The model shown now; nullptr before the first attack.
    engine::SceneObject* ShownModel() const;

private:
    void ShootAttack(engine::Collider& target);
    void HandAttack(engine::Collider& target);
    // Shows `model` unless it is already shown; a switch cancels the cooldown.
    void ShowModel(engine::SceneObject* model);
    void DefaultWeapon() { ShowModel(defaultWeapon); }
    void LookAtTarget(const engine::Vec3& target);
    engine::Routine ShootAttackNow(HitTarget* target, int chooseWeapon);
    engine::Routine HandHit(float time, std::string animationName, HitTarget* targetEnemy, float damag);
    void SetAnimBool(const char* name, bool value);
    void SetAnimTrigger(const char* name);
};

}  // namespace outpost
