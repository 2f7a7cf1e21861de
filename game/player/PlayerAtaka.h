#pragma once
// The player's automatic attack. Whenever the player stands still it looks
// for targets within `_weaponAgr` around the player, prefers a fighting
// enemy (kind Human) in clear sight over a resource node, shows the model
// the equipped items call for and deals one hit per cooldown. Guns (an item
// in the weapon slot) shoot fighting enemies from anywhere in the search
// radius; hands and tools need `_handAgr`. Resource nodes are always hit by
// hand, with the tool of their slot when one is equipped (the axe on trees,
// the hammer on stones, the pickaxe on iron ore); the damage is the gathering
// strength of the kind whatever the model. Cooldowns count real seconds:
// `_pistolSpeedShoot` for the pistol and every hand or tool hit,
// `_autoganSpeedShoot` for the automatic gun. A hit's damage lands when it
// starts; switching the shown model cancels the running cooldown, so the
// first hit with the new model comes at once. Walking holds new attacks (a
// running cooldown finishes); nothing starts while an advert offer is open.
#include <cstdint>
#include <string>

#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerMov.h"
#include "game/player/ShootEffect.h"

namespace outpost {

class Enemys;

class PlayerAtaka : public engine::ComponentOf<PlayerAtaka> {
public:
    PlayerHealth* _playerHealth = nullptr;  // looked up on start
    PlayerMov* _playerMove = nullptr;       // looked up on start
    float _weaponAgr = 4.0f;                // search radius
    float _handAgr = 2.2f;                  // reach of a hand or tool hit
    float _autoganSpeedShoot = 0.4f;        // real seconds between automatic-gun shots
    float _pistolSpeedShoot = 0.8f;         // between pistol shots, and between hand or tool hits
    bool _atakaHit = false;                 // a hit's cooldown runs
    engine::SceneObject* _pistol = nullptr;
    engine::SceneObject* _autogan = nullptr;
    engine::SceneObject* _molot = nullptr;   // hammer, on stones
    engine::SceneObject* _kirka = nullptr;   // pickaxe, on iron ore
    engine::SceneObject* _knifeAxe = nullptr;  // axe, on trees
    engine::SceneObject* _defaltWeaponObg = nullptr;  // bare-hand weapon
    ShootEffect* _shootEfact = nullptr;      // the effect of the gun shown
    int _mask = -1;  // layer bits the line-of-sight ray can hit (-1: all)

    void OnStart() override;
    void OnUpdate() override;
    void DeclareFields(engine::Fields& f) override;

    void AllweaponOFF();
    // The model shown now; nullptr before the first attack.
    engine::SceneObject* ShownModel() const;

private:
    void ShootAtaka(engine::Collider& target);
    void Handataka(engine::Collider& target);
    // Shows `model` unless it is already shown; a switch cancels the cooldown.
    void ShowModel(engine::SceneObject* model);
    void DeafaltWeapon() { ShowModel(_defaltWeaponObg); }
    void LookAtTarget(const engine::Vec3& target);
    engine::Routine ShootAtakaA(Enemys* target, int chouseWeapon);
    engine::Routine HandAtakaHit(float _time, std::string _animName, Enemys* _enem, float damag);
    void SetAnimBool(const char* name, bool value);
    void SetAnimTrigger(const char* name);
};

}  // namespace outpost
