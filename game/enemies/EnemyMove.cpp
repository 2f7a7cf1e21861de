/*
 * Decides frame by frame whether an enemy stands, chases, fights, pursues blind or walks home.
 * OnUpdate() finds the player and hands over to SerchPlayer(), which measures, chooses, and steers
 * through MoveTarget() and MoveOff(). The pursuit timer links the parts: sight and hits refill it,
 * and while it runs outside the camp zone the enemy stays counted as engaged. _shotOk is shared
 * with the attack routines of the subclasses, so stopping routines and clearing that flag belong
 * together. Death runs from Dead() through DeadAnim() and RegenTime() to RegenUp(), unless the
 * object is destroyed instead.
 */
#include "game/enemies/EnemyMove.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/enemies/DropAfterEnemyDead.h"
#include "game/flow/EventMenu.h"
#include "game/player/PlayerAtaka.h"
#include "game/player/ShootEffect.h"
#include "game/player/PlayerHealth.h"
#include "game/state/AllScore.h"
#include "game/state/LevelUp.h"

namespace outpost {

OUTPOST_COMPONENT(EnemyMove)

namespace {
// Below this remaining path length an enemy counts as arrived.
constexpr float kArrived = 0.2f;
// Pursuit after a hit, in seconds of frame time.
constexpr float kHitPursuit = 3.0f;
// The sight ray starts this far above the enemy's feet.
constexpr float kEyeHeight = 1.0f;
// Turning toward the player in a fight: the share of the turn made per second.
constexpr float kTurnRate = 15.0f;
// The level scaling's cap on the movement speed.
constexpr float kMaxSpeed = 5.0f;
}  // namespace

void EnemyMove::DeclareFields(engine::Fields& f) {
    Enemys::DeclareFields(f);
    f("_agrdistanse", _agrdistanse)("_fitedistane", _fitedistane)("_randomSpeed", _randomSpeed)(
        "_minSpeed", _minSpeed)("_maxSpeed", _maxSpeed)("_speedMove", _speedMove)("_anim", _anim)(
        "_timeLost", _timeLost)("_chousWeapon", _chousWeapon)("_startDamage", _startDamage)(
        "_speedShoot", _speedShoot)("_handAtaka", _handAtaka)("_shootEffect", _shootEffect)("_mask", _mask)(
        "_enemySecurity", _enemySecurity)("_distsndNoMore", _distsndNoMore)(
        "_dropAfterEnemyDead", _dropAfterEnemyDead);
}

void EnemyMove::HelthInfo() {
    // Scaled from the _start values, so repeated calls, at start and at each regeneration, do not
    // compound. _dust follows the scaled health: 130 health gives 10.
    _enemyHelth = LevelUp::CharUp(_startHelth, _levelEnemy);
    _damage = LevelUp::CharUp(_startDamage, _levelEnemy);
    _speedMove = std::min(_speedMove, kMaxSpeed);
    _dust = _enemyHelth / 13.0f;
}

void EnemyMove::OnStart() {
    Enemys::OnStart();
    MoveSetup();
}

void EnemyMove::MoveSetup() {
    HelthInfo();
    if (_randomSpeed) _speedMove = GetRuntime().GetRandom().Range(_minSpeed, _maxSpeed);
    _nav = GetComponent<engine::NavAgent>();
    _timeLostTemp = 0.0f;
    _timeLostBool = false;
}

void EnemyMove::OnEnable() {
    Enemys::OnEnable();
    EventMenu::_playerDead.Subscribe(this, &EnemyMove::EnemUpd);
}

void EnemyMove::OnDisable() {
    EventMenu::_playerDead.Unsubscribe(this, &EnemyMove::EnemUpd);
    // Deactivated, destroyed or unloaded with its scene: an engaged enemy
    // must not keep the interstitial waiting.
    LeaveAtaka();
    Enemys::OnDisable();
}

void EnemyMove::JoinAtaka() {
    // SerchPlayer() calls this on every engaged frame; the flag holds the enemy to one entry.
    if (_enemActiveAtaka) return;
    _enemActiveAtaka = true;
    AllScore::_enemyAtaka.push_back(1);
}

void EnemyMove::LeaveAtaka() {
    if (!_enemActiveAtaka) return;
    _enemActiveAtaka = false;
    // This class adds only 1s, so it does not matter whose entry is at the front: the length is
    // what counts.
    if (!AllScore::_enemyAtaka.empty()) AllScore::_enemyAtaka.pop_front();
}

bool EnemyMove::PlayerDead() const {
    const PlayerHealth* p = Player();
    // A missing player counts as dead, so callers need no null test of their own.
    return !p || p->isDead;
}

engine::Vec3 EnemyMove::PlayerPosition() const {
    engine::SceneObject* p = _player.Get();
    return p ? p->Position() : Object().Position();
}

void EnemyMove::OnUpdate() {
    // The attack component is looked up with the health, but nothing here
    // uses it: a player without one is still seen and fought.
    if (!_player || !_plhelth) {
        engine::Runtime& rt = GetRuntime();
        // The search repeats each frame until a player turns up; decisions start on the frame
        // after that.
        auto* health = rt.FindObjectOfType<PlayerHealth>();
        _plhelth = engine::Weak<PlayerHealth>(health);
        _player = engine::Weak<engine::SceneObject>(health ? &health->Object() : nullptr);
        _plAtaka = engine::Weak<PlayerAtaka>(health ? health->GetComponent<PlayerAtaka>() : nullptr);
        if (!health) return;
        LeaveAtaka();
        return;
    }
    if (AllScore::_pauseAds) return;
    if (!_enemyDead && !PlayerDead()) {
        SerchPlayer();
        return;
    }
    _timeLostTemp = 0.0f;
    _timeLostBool = false;
    MoveOff();
    _seePlayer = false;
    LeaveAtaka();
}

void EnemyMove::SerchPlayer() {
    const engine::Vec3 at = Object().Position();
    const engine::Vec3 target = PlayerPosition();
    _distans = engine::Distance(at, target);
    _enemSecurityDistanse = engine::Distance(at, _startTransformPos);

    // Sight.
    if (_distans < _agrdistanse && !AllScore::_saveHomeZone) {
        _ray.origin = at + engine::Vec3(0.0f, kEyeHeight, 0.0f);
        // Taken between the two positions, not from the raised origin, so the ray passes
        // kEyeHeight above the player's own position rather than sloping down to it.
        _ray.direction = target - at;
        _hit = engine::Physics::Raycast(_ray.origin, _ray.direction, _agrdistanse, static_cast<std::uint32_t>(_mask));
        if (_hit) _seePlayer = _hit->collider && _hit->collider->Object().CompareTag("Player");
    } else {
        _seePlayer = false;
        _shotOk = false;
    }

    // The guard's way home.
    if (_goHome && _distans > _fitedistane && _enemyHelth >= _startHelth) {
        // Set before RemainingDistance() is read, which would otherwise refer to the last chase
        // target.
        if (_nav) _nav->SetDestination(_startTransformPos);
        if (_nav && _nav->RemainingDistance() < kArrived) {
            _goHome = false;
            MoveOff();
            StopAllRoutines();
        } else {
            // The return below bypasses the engagement step at the end, so the timer and the count
            // entry have to be cleared here.
            AllOFF();
            MoveTotarget(_startTransformPos);
        }
        return;
    }
    _goHome = _enemySecurity && _enemSecurityDistanse > _distsndNoMore;

    const float dt = GetRuntime().GetClock().DeltaTime();
    if (_distans < _agrdistanse && _distans > _fitedistane && _seePlayer) {
        StopAllRoutines();
        MoveTopalyer();
        // StopAllRoutines() may have cut off an attack routine during its wait, before it could
        // clear this flag. Left set, it would block every later attack.
        _shotOk = false;
        _timeLostTemp = _timeLost;
        _timeLostBool = true;
    } else if (_distans < _fitedistane && _seePlayer) {
        const engine::Vec3 look = target - at;
        if (glm::length(look) > 1e-6f) {
            const engine::Quat want = engine::LookRotation(look);
            // The share is taken of the turn that remains: a frame of 0.02 s turns 0.3 of it. The
            // cap at 1 keeps a frame longer than 1/15 s from turning past the player.
            Object().SetRotation(glm::slerp(Object().Rotation(), want, std::min(1.0f, dt * kTurnRate)));
        }
        MoveOff();
        // Called on every frame in range; the _shotOk gate in the subclasses' routines sets the
        // actual attack rate.
        Shooting();
        _timeLostTemp = _timeLost;
        _timeLostBool = true;
    } else {
        _shotOk = false;
        if (_timeLostBool) {
            // Blind pursuit steers to where the player is now, not to where he was last seen.
            MoveTopalyer();
            StopAllRoutines();
        } else if (!_nav || _nav->RemainingDistance() < kArrived) {
            MoveOff();
            StopAllRoutines();
        } else {
            MoveTotarget(_startTransformPos);
        }
    }

    // Engagement and the pursuit timer.
    if (_timeLostBool && !AllScore::_saveHomeZone) {
        JoinAtaka();
        // Each seen frame refills the timer above, so it only really runs down once sight is lost.
        // Entering the camp zone ends the pursuit at once, whatever time is left.
        if (_timeLostTemp > 0.0f)
            _timeLostTemp -= dt;
        else
            _timeLostBool = false;
    } else {
        _timeLostBool = false;
        LeaveAtaka();
    }
}

void EnemyMove::MoveTotarget(engine::Vec3 target) {
    if (_anim) _anim->SetBool("Run", true);
    if (!_nav) return;
    // Needed on each move, because MoveOff() stops the agent by setting its speed to 0.
    _nav->SetSpeed(_speedMove);
    _nav->SetDestination(target);
}

void EnemyMove::MoveTopalyer() { MoveTotarget(PlayerPosition()); }

void EnemyMove::MoveOff() {
    if (_anim) _anim->SetBool("Run", false);
    if (_nav) _nav->SetSpeed(0.0f);
}

void EnemyMove::AllOFF() {
    _timeLostTemp = 0.0f;
    _timeLostBool = false;
    _seePlayer = false;
    LeaveAtaka();
}

void EnemyMove::TakeDamage(float _dam) {
    Enemys::TakeDamage(_dam);
    // Set, not added: hits do not stack, and one also shortens a longer pursuit to 3 s until the
    // player is seen again. After a killing hit, the dead branch of OnUpdate() clears it.
    _timeLostTemp = kHitPursuit;
    _timeLostBool = true;
}

void EnemyMove::Dead() {
    // Goes first because it stops all routines, which would include DeadAnim(). OffAnimation() in
    // turn must precede the death flag, since an override may clear that flag as well.
    Enemys::Dead();
    if (_nav) _nav->SetEnabled(false);
    OffAnimation();
    StartRoutine(DeadAnim());
    const float r = GetRuntime().GetRandom().Value();
    if (_anim) _anim->SetBool(r > 0.5f ? "Dead_1" : "Dead_0", true);
}

engine::Routine EnemyMove::DeadAnim() {
    co_await engine::RealSeconds(3);
    if (_DisableObg) _DisableObg->SetActive(false);
    if (_dropAfterEnemyDead) _dropAfterEnemyDead->DropInst();
    if (_zamenaObg) _zamenaObg->SetActive(true);
    OffDeadAnim();
    // Last, because with _destroyEnemy set RegenTime() asks for this object's destruction.
    StartRoutine(RegenTime());
}

void EnemyMove::RegenUp() {
    Enemys::RegenUp();
    // The base call has already moved the object home, so the agent comes back on there and not at
    // the place of death.
    if (_nav) _nav->SetEnabled(true);
    _shotOk = false;
    _timeLostTemp = 0.0f;
    OffAnimation();
}

void EnemyMove::EnemUpd() {
    // Cancels a pending DeadAnim() or RegenTime(), which would otherwise hide the revived body or
    // regenerate it a second time.
    StopAllRoutines();
    RegenUp();
}

}  // namespace outpost
