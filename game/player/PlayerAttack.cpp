/*
 * Drives the player's attacks from the per-frame update: dead or walking players are turned away,
 * then targets are collected, ranked by distance and given to ShootAttack or HandAttack. Those two
 * bring up the matching model and start a coroutine for the hit itself. The coroutines set
 * attackHit, deal the damage at once and clear the flag after the interval, while the update keeps
 * asking for attacks in between. ShowModel is the other place that ends a cooldown, so model
 * changes should go through it.
 */
#include "game/player/PlayerAttack.h"

#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/targets/HitTarget.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(PlayerAttack)

namespace {

constexpr float kSightRay = 10.0f;

struct Candidate {
    engine::Collider* collider;
    HitTarget* enemy;
};

// The nearest candidate; ties keep the earlier one.
const Candidate* Nearest(const std::vector<Candidate>& list, const engine::Vec3& from, float& distance) {
    // The strict comparison below is what keeps the earlier of two equal distances. `distance`
    // receives a value as soon as the list has one entry.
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

Ref<SavedItem> Equipped(SlotItem slot) {
    Ref<SavedItem> item;
    // A missing table and a slot without an item both count as nothing equipped.
    if (GameState::equipped) GameState::equipped->TryGetValue(static_cast<int>(slot), item);
    return item;
}

bool SlotFilled(SlotItem slot) { return Equipped(slot) != nullptr; }

}  // namespace

void PlayerAttack::DeclareFields(engine::Fields& f) {
    f("weaponSightDistance", weaponSightDistance)("handSightDistance", handSightDistance)("rifleShotInterval", rifleShotInterval)(
        "pistolShotInterval", pistolShotInterval)("pistol", pistol)("rifle", rifle)("hammer", hammer)(
        "pickaxe", pickaxe)("knifeAxe", knifeAxe)("defaultWeapon", defaultWeapon)("gunEffect", gunEffect)(
        "layerMask", layerMask);
}

void PlayerAttack::OnStart() {
    playerHealth = GetComponent<PlayerHealth>();
    playerMovement = GetComponent<PlayerMovement>();
    AllWeaponsOff();
}

// Hides the models without touching routines or attackHit; ShowModel adds that part when it
// switches.
void PlayerAttack::AllWeaponsOff() {
    for (engine::SceneObject* m : {pistol, rifle, hammer, pickaxe, knifeAxe, defaultWeapon}) {
        if (m) m->SetActive(false);
    }
}

// Walks the same set as AllWeaponsOff. A new weapon model must be added to both lists, or it would
// stay visible beside another one and not be reported here.
engine::SceneObject* PlayerAttack::ShownModel() const {
    for (engine::SceneObject* m : {pistol, rifle, hammer, pickaxe, knifeAxe, defaultWeapon}) {
        if (m && m->ActiveSelf()) return m;
    }
    return nullptr;
}

void PlayerAttack::SetAnimBool(const char* name, bool value) {
    if (playerMovement && playerMovement->animator) playerMovement->animator->SetBool(name, value);
}

void PlayerAttack::SetAnimTrigger(const char* name) {
    if (playerMovement && playerMovement->animator) playerMovement->animator->SetTrigger(name);
}

void PlayerAttack::OnUpdate() {
    if (playerHealth && playerHealth->isDead) {
        // The cooldown flag does not outlive the death, so the player can strike on the first
        // standing frame after coming back.
        attackHit = false;
        return;
    }
    if (playerMovement && playerMovement->playerMovement) {
        // A trigger set just before the player began to walk could otherwise still fire the hand
        // swing during the movement.
        if (playerMovement->animator) playerMovement->animator->ResetTrigger("HandAtaka");
        return;
    }

    const engine::Vec3 own = Object().Position();
    std::vector<Candidate> fighting;
    std::vector<Candidate> resources;
    // Only what may be hit is tested in full: not the ground and walls, and
    // no resource node beyond the reach of a hand. Only the nearest node is
    // hit, and only within that reach, so dropping the farther ones changes
    // nothing.
    const float reach = handSightDistance;
    const auto targets = [&own, reach](const engine::Collider& c) {
        const HitTarget* e = c.Object().GetComponent<HitTarget>();
        // Fighting enemies pass at any distance the sphere finds, because a gun may reach them; a
        // node with its origin 3.0 away fails against a reach of 2.2.
        return e && (e->enemyKind == EnemyKind::Human || glm::distance(c.Object().Position(), own) <= reach);
    };
    for (engine::Collider* c : engine::Physics::OverlapSphere(own, weaponSightDistance, targets)) {
        HitTarget* e = c->Object().GetComponent<HitTarget>();
        if (!e) continue;
        (e->enemyKind == EnemyKind::Human ? fighting : resources).push_back({c, e});
    }

    if (!fighting.empty()) {
        float d = 0.0f;
        const Candidate* target = Nearest(fighting, own, d);
        // Raising the start by one unit keeps the ray from beginning at the player's origin.
        const engine::Vec3 eye = own + engine::Vec3(0.0f, 1.0f, 0.0f);
        const engine::Vec3 toTarget = target->collider->Object().Position() - eye;
        const auto hit = engine::Physics::Raycast(eye, toTarget, kSightRay, static_cast<std::uint32_t>(layerMask));
        // No hit, or a hit on something without the Enemy tag, counts as a blocked view. The code
        // then goes on to the resource nodes.
        if (hit && hit->collider->Object().CompareTag("Enemy")) {
            // A filled weapon slot takes priority even at arm's length, so the hand attack on
            // fighting enemies is left for players without a gun.
            if (SlotFilled(SlotItem::weapon)) {
                ShootAttack(*target->collider);
                return;
            }
            if (d <= handSightDistance) {
                HandAttack(*target->collider);
                return;
            }
        }
    }
    // Reached when no fighting enemy could be attacked: none near, none in view, or the nearest
    // beyond hand reach with the weapon slot empty.
    if (!resources.empty()) {
        float d = 0.0f;
        const Candidate* target = Nearest(resources, own, d);
        if (d <= handSightDistance) HandAttack(*target->collider);
    }
}

void PlayerAttack::LookAtTarget(const engine::Vec3& target) {
    engine::SceneObject* model = playerMovement ? playerMovement->playerObject : nullptr;
    if (!model) return;
    // The model turns about the vertical only: a target's origin may sit
    // above or below the player's, and the figure should not lean.
    engine::Vec3 flat = target;
    flat.y = model->Position().y;
    // Guards LookAt against a target at the model's own position on the horizontal plane, where
    // there is no direction to turn to.
    if (glm::distance(flat, model->Position()) > 1e-4f) model->LookAt(flat);
}

void PlayerAttack::ShowModel(engine::SceneObject* model) {
    // Returning early for a model already shown is what lets the cooldown run on: without it the
    // flag would be cleared on each request and the player would hit every frame.
    if (!model || model->ActiveSelf()) return;
    AllWeaponsOff();
    model->SetActive(true);
    // The stopped routine can no longer reach its own reset of attackHit, so the reset is done
    // here.
    StopAllRoutines();
    attackHit = false;
}

void PlayerAttack::ShootAttack(engine::Collider& target) {
    if (GameState::pausedForAdvert) return;
    LookAtTarget(target.Object().Position());
    const Ref<SavedItem> item = Equipped(SlotItem::weapon);
    if (!item) return;
    HitTarget* enemy = target.Object().GetComponent<HitTarget>();
    if (item->weaponOrTool == WeaponOrTool::Pistol) {
        if (pistol && !pistol->ActiveSelf()) {
            // Both pose flags are dropped before the switch, and the pose of the new gun is then
            // set below, so the two are not on together.
            SetAnimBool("Aidel_Autogan", false);
            SetAnimBool("Idel_Pistol", false);
            ShowModel(pistol);
            // Null when the pistol model carries no GunEffect; the shot then deals its damage
            // without flash or sound.
            gunEffect = pistol->GetComponentInChildren<GunEffect>();
        }
        SetAnimBool("Idel_Pistol", true);
        // Comes after ShowModel, which would stop a routine started before it. 0 selects the
        // pistol's trigger and interval, 1 the rifle's.
        StartRoutine(ShootAttackNow(enemy, 0));
    } else if (item->weaponOrTool == WeaponOrTool::Rifle) {
        if (rifle && !rifle->ActiveSelf()) {
            SetAnimBool("Aidel_Autogan", false);
            SetAnimBool("Idel_Pistol", false);
            ShowModel(rifle);
            gunEffect = rifle->GetComponentInChildren<GunEffect>();
        }
        SetAnimBool("Aidel_Autogan", true);
        StartRoutine(ShootAttackNow(enemy, 1));
    }
}

engine::Routine PlayerAttack::ShootAttackNow(HitTarget* target, int chooseWeapon) {
    // Turns away the repeated requests of a running cooldown. With an interval of 0.4, a shot at
    // 0.0 blocks those at 0.1 to 0.3, and a request after the flag is cleared fires again.
    if (attackHit || !target) co_return;
    attackHit = true;
    SetAnimTrigger(chooseWeapon == 0 ? "ShootPistol" : "ShootAutogan");
    if (gunEffect) gunEffect->Shoot();
    // Nothing after the wait uses `target`, so it may be destroyed while the cooldown runs.
    target->TakeDamage(GameState::totalAttackDamage);
    co_await engine::RealSeconds(chooseWeapon == 0 ? pistolShotInterval : rifleShotInterval);
    attackHit = false;
}

void PlayerAttack::HandAttack(engine::Collider& target) {
    if (GameState::pausedForAdvert) return;
    SetAnimBool("Aidel_Autogan", false);
    SetAnimBool("Idel_Pistol", false);
    LookAtTarget(target.Object().Position());
    HitTarget* enemy = target.Object().GetComponent<HitTarget>();
    // Tested before the switch because both the kind and the later TakeDamage call need the
    // component; HandHit does not test again.
    if (!enemy) return;
    float damage = GameState::totalAttackDamage;
    switch (enemy->enemyKind) {
        case EnemyKind::Human: DefaultWeapon(); break;
        case EnemyKind::Trees:
            // The slot decides just the model. With an empty Tree slot the default weapon is
            // shown, yet the damage is still totalTreeGathering.
            SlotFilled(SlotItem::Tree) ? ShowModel(knifeAxe) : DefaultWeapon();
            damage = GameState::totalTreeGathering;
            break;
        case EnemyKind::Stone:
            SlotFilled(SlotItem::Stone) ? ShowModel(hammer) : DefaultWeapon();
            damage = GameState::totalStoneGathering;
            break;
        case EnemyKind::Steel:
            SlotFilled(SlotItem::Steel) ? ShowModel(pickaxe) : DefaultWeapon();
            damage = GameState::totalSteelGathering;
            break;
    }
    StartRoutine(HandHit(pistolShotInterval, "HandAtaka", enemy, damage));
}

// Owns a copy of the animation name, so the text stays valid for as long as the coroutine lives.
engine::Routine PlayerAttack::HandHit(float time, std::string animationName, HitTarget* targetEnemy, float damag) {
    if (attackHit) co_return;
    attackHit = true;
    SetAnimTrigger(animationName.c_str());
    targetEnemy->TakeDamage(damag);
    co_await engine::RealSeconds(time);
    attackHit = false;
}

}  // namespace outpost
