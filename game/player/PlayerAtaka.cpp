/*
 * Each update sorts nearby colliders into fighting enemies and resource nodes, picks the nearest
 * of a group and hands its collider to the gun or the hand attack. Both of these settle the model
 * first and then start a coroutine that deals the damage and waits out the cooldown. An attack is
 * requested again on each frame the player stands with a valid target, so the shared flag
 * _atakaHit is what thins those requests to one hit per interval. Equipment and damage figures
 * come from AllScore when the attack is requested.
 */
#include "game/player/PlayerAtaka.h"

#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/enemies/Enemys.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(PlayerAtaka)

namespace {

constexpr float kSightRay = 10.0f;

struct Candidate {
    engine::Collider* collider;
    Enemys* enemy;
};

// The nearest candidate; ties keep the earlier one.
const Candidate* Nearest(const std::vector<Candidate>& list, const engine::Vec3& from, float& distance) {
    // Testing `best` first means the caller's starting distance does not matter. An empty list
    // gives nullptr and leaves `distance` untouched, so callers check for emptiness beforehand.
    const Candidate* best = nullptr;
    for (const Candidate& c : list) {
        const float d = glm::distance(c.collider->Object().Position(), from);
        if (!best || d < distance) {
            best = &c;
            distance = d;
        }
    }
    return best;
}

Ref<SaveItemObg> Equipped(SlotItem slot) {
    Ref<SaveItemObg> item;
    // With no slot table the Ref stays empty, and SlotFilled then reports the slot as unfilled.
    if (AllScore::_SlotsAll) AllScore::_SlotsAll->TryGetValue(static_cast<int>(slot), item);
    return item;
}

bool SlotFilled(SlotItem slot) { return Equipped(slot) != nullptr; }

}  // namespace

void PlayerAtaka::DeclareFields(engine::Fields& f) {
    f("_weaponAgr", _weaponAgr)("_handAgr", _handAgr)("_autoganSpeedShoot", _autoganSpeedShoot)(
        "_pistolSpeedShoot", _pistolSpeedShoot)("_pistol", _pistol)("_autogan", _autogan)("_molot", _molot)(
        "_kirka", _kirka)("_knifeAxe", _knifeAxe)("_defaltWeaponObg", _defaltWeaponObg)("_shootEfact", _shootEfact)(
        "_mask", _mask);
}

void PlayerAtaka::OnStart() {
    _playerHealth = GetComponent<PlayerHealth>();
    _playerMove = GetComponent<PlayerMov>();
    AllweaponOFF();
}

void PlayerAtaka::AllweaponOFF() {
    for (engine::SceneObject* m : {_pistol, _autogan, _molot, _kirka, _knifeAxe, _defaltWeaponObg}) {
        if (m) m->SetActive(false);
    }
}

// ShowModel hides the whole set before it activates one model, so the first active model found is
// the one on show.
engine::SceneObject* PlayerAtaka::ShownModel() const {
    for (engine::SceneObject* m : {_pistol, _autogan, _molot, _kirka, _knifeAxe, _defaltWeaponObg}) {
        if (m && m->ActiveSelf()) return m;
    }
    return nullptr;
}

void PlayerAtaka::SetAnimBool(const char* name, bool value) {
    if (_playerMove && _playerMove->_anim) _playerMove->_anim->SetBool(name, value);
}

void PlayerAtaka::SetAnimTrigger(const char* name) {
    if (_playerMove && _playerMove->_anim) _playerMove->_anim->SetTrigger(name);
}

void PlayerAtaka::OnUpdate() {
    if (_playerHealth && _playerHealth->isDead) {
        // Cleared on each dead frame so that no cooldown left from before the death holds back the
        // first attack after a revival.
        _atakaHit = false;
        return;
    }
    if (_playerMove && _playerMove->_plMove) {
        // Drops a hand swing that was triggered but not yet played; otherwise it could start in
        // the middle of the walk.
        if (_playerMove->_anim) _playerMove->_anim->ResetTrigger("HandAtaka");
        return;
    }

    const engine::Vec3 own = Object().Position();
    std::vector<Candidate> fighting;
    std::vector<Candidate> resources;
    // Only what may be hit is tested in full: not the ground and walls, and
    // no resource node beyond the reach of a hand. Only the nearest node is
    // hit, and only within that reach, so dropping the farther ones changes
    // nothing.
    const float reach = _handAgr;
    const auto targets = [&own, reach](const engine::Collider& c) {
        const Enemys* e = c.Object().GetComponent<Enemys>();
        // Distance is taken to the object's position, not to the collider's surface: with a reach
        // of 2.2, a node whose origin is 2.5 away is dropped even if its edge is closer.
        return e && (e->_enemyChous == EnemyChous::Human || glm::distance(c.Object().Position(), own) <= reach);
    };
    for (engine::Collider* c : engine::Physics::OverlapSphere(own, _weaponAgr, targets)) {
        Enemys* e = c->Object().GetComponent<Enemys>();
        if (!e) continue;
        (e->_enemyChous == EnemyChous::Human ? fighting : resources).push_back({c, e});
    }

    if (!fighting.empty()) {
        float d = 0.0f;
        const Candidate* target = Nearest(fighting, own, d);
        // The ray starts one unit above the player's origin and aims at the target's origin, so on
        // level ground it slopes downwards.
        const engine::Vec3 eye = own + engine::Vec3(0.0f, 1.0f, 0.0f);
        const engine::Vec3 toTarget = target->collider->Object().Position() - eye;
        const auto hit = engine::Physics::Raycast(eye, toTarget, kSightRay, static_cast<std::uint32_t>(_mask));
        // The tag is read from the collider the ray hit, which may belong to another enemy than
        // the chosen target; the attack still goes to the target.
        if (hit && hit->collider->Object().CompareTag("Enemy")) {
            if (SlotFilled(SlotItem::weapon)) {
                ShootAtaka(*target->collider);
                return;
            }
            // An enemy out of reach falls through to the resource nodes: with no gun, an enemy at
            // 3.0 is passed over and a node at 1.5 is hit instead.
            if (d <= _handAgr) {
                Handataka(*target->collider);
                return;
            }
        }
    }
    if (!resources.empty()) {
        float d = 0.0f;
        const Candidate* target = Nearest(resources, own, d);
        if (d <= _handAgr) Handataka(*target->collider);
    }
}

void PlayerAtaka::LookAtTarget(const engine::Vec3& target) {
    engine::SceneObject* model = _playerMove ? _playerMove->_PlayerGobj : nullptr;
    if (!model) return;
    // The model turns about the vertical only: a target's origin may sit
    // above or below the player's, and the figure should not lean.
    engine::Vec3 flat = target;
    flat.y = model->Position().y;
    // Directly above or below the model the flattened point coincides with its position and gives
    // no direction to face, so the old facing is kept.
    if (glm::distance(flat, model->Position()) > 1e-4f) model->LookAt(flat);
}

void PlayerAtaka::ShowModel(engine::SceneObject* model) {
    if (!model || model->ActiveSelf()) return;
    AllweaponOFF();
    model->SetActive(true);
    // Stopping the routines also stops the cooldown before it can reset its flag. The flag
    // therefore has to be cleared by hand on the next line, or attacks would stay blocked.
    StopAllRoutines();
    _atakaHit = false;
}

void PlayerAtaka::ShootAtaka(engine::Collider& target) {
    if (AllScore::_pauseAds) return;
    LookAtTarget(target.Object().Position());
    const Ref<SaveItemObg> item = Equipped(SlotItem::weapon);
    if (!item) return;
    Enemys* enemy = target.Object().GetComponent<Enemys>();
    if (item->_weaponToolChouse == WeaponToolChouse::Pistolet) {
        if (_pistol && !_pistol->ActiveSelf()) {
            SetAnimBool("Aidel_Autogan", false);
            SetAnimBool("Idel_Pistol", false);
            ShowModel(_pistol);
            // Looked up after the switch, and just on a switch, so later shots with the same gun
            // reuse the stored effect.
            _shootEfact = _pistol->GetComponentInChildren<ShootEffect>();
        }
        SetAnimBool("Idel_Pistol", true);
        // Started on each frame with a target; while a cooldown runs the new routine ends at its
        // first test. The second argument is 0 for the pistol and 1 for the automatic gun.
        StartRoutine(ShootAtakaA(enemy, 0));
    } else if (item->_weaponToolChouse == WeaponToolChouse::Automat) {
        if (_autogan && !_autogan->ActiveSelf()) {
            SetAnimBool("Aidel_Autogan", false);
            SetAnimBool("Idel_Pistol", false);
            ShowModel(_autogan);
            _shootEfact = _autogan->GetComponentInChildren<ShootEffect>();
        }
        SetAnimBool("Aidel_Autogan", true);
        StartRoutine(ShootAtakaA(enemy, 1));
    }
}

engine::Routine PlayerAtaka::ShootAtakaA(Enemys* target, int chouseWeapon) {
    if (_atakaHit || !target) co_return;
    _atakaHit = true;
    SetAnimTrigger(chouseWeapon == 0 ? "ShootPistol" : "ShootAutogan");
    if (_shootEfact) _shootEfact->Shoot();
    // The target is used before the wait and not after it, so an enemy destroyed during the
    // cooldown is not touched by this routine.
    target->TakeDamage(AllScore::_totalAtacaDamage);
    co_await engine::RealSeconds(chouseWeapon == 0 ? _pistolSpeedShoot : _autoganSpeedShoot);
    _atakaHit = false;
}

void PlayerAtaka::Handataka(engine::Collider& target) {
    if (AllScore::_pauseAds) return;
    // Both gun poses are ended here because the hand attack may follow directly on a gun attack.
    SetAnimBool("Aidel_Autogan", false);
    SetAnimBool("Idel_Pistol", false);
    LookAtTarget(target.Object().Position());
    Enemys* enemy = target.Object().GetComponent<Enemys>();
    if (!enemy) return;
    // This value stands for the Human case; the resource kinds below replace it with their own
    // gathering figure.
    float damage = AllScore::_totalAtacaDamage;
    switch (enemy->_enemyChous) {
        case EnemyChous::Human: DeafaltWeapon(); break;
        case EnemyChous::Trees:
            SlotFilled(SlotItem::Tree) ? ShowModel(_knifeAxe) : DeafaltWeapon();
            damage = AllScore::_totalTreesGet;
            break;
        case EnemyChous::Stone:
            SlotFilled(SlotItem::Stone) ? ShowModel(_molot) : DeafaltWeapon();
            damage = AllScore::_totalStoneGet;
            break;
        case EnemyChous::Still:
            SlotFilled(SlotItem::Still) ? ShowModel(_kirka) : DeafaltWeapon();
            damage = AllScore::_totalStellGet;
            break;
    }
    // Has to follow the model choice: ShowModel stops all routines on a switch and would cancel a
    // hit started earlier.
    StartRoutine(HandAtakaHit(_pistolSpeedShoot, "HandAtaka", enemy, damage));
}

// The name is taken by value so that the coroutine owns its text. `_enem` must not be null, which
// Handataka checks before starting the routine.
engine::Routine PlayerAtaka::HandAtakaHit(float _time, std::string _animName, Enemys* _enem, float damag) {
    if (_atakaHit) co_return;
    _atakaHit = true;
    SetAnimTrigger(_animName.c_str());
    _enem->TakeDamage(damag);
    co_await engine::RealSeconds(_time);
    _atakaHit = false;
}

}  // namespace outpost
