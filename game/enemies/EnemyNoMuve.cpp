/*
 * Adds linear level scaling, a hit reaction and an immediate swap to the replacement object on top
 * of the shared health, reward and regeneration steps of Enemys.
 */
#include "game/enemies/EnemyNoMuve.h"

#include "engine/scene/component_registry.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(EnemyNoMuve)

void EnemyNoMuve::DeclareFields(engine::Fields& f) {
    Enemys::DeclareFields(f);
    f("_anim", _anim);
}

std::string EnemyNoMuve::CheckFields() const {
    if (std::string problem = Enemys::CheckFields(); !problem.empty()) return problem;
    if (!_anim) return "no animation controller (_anim)";
    if (!_DisableObg) return "no visible body (_DisableObg)";
    return {};
}

void EnemyNoMuve::OnStart() {
    Enemys::OnStart();
    HelthInfo();
}

void EnemyNoMuve::HelthInfo() {
    // Without level scaling the health and _dust set in the scene stand.
    if (!_useLevel) return;
    _enemyHelth = AllScore::_defaltHelthNonMoveEnemy * _levelEnemy;
    _dust = _levelEnemy * AllScore::_dustNonMoveEnemy;
}

void EnemyNoMuve::TakeDamage(float damage) {
    if (_enemyDead) return;
    // Triggered before the base call, so the killing hit sets it too.
    if (_enemyHelth > 0.0f && _anim) _anim->SetTrigger("DamageProps");
    Enemys::TakeDamage(damage);
}

void EnemyNoMuve::Dead() {
    Enemys::Dead();
    if (_DisableObg) _DisableObg->SetActive(false);
    if (_zamenaObg) _zamenaObg->SetActive(true);
    // Must follow Enemys::Dead(), which stops all routines.
    StartRoutine(RegenTime());
}

}  // namespace outpost
