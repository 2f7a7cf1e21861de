/*
 * Keeps the health, reward and regeneration cycle that the enemy classes build on. TakeDamage()
 * lowers the health and calls Dead(), which pays out through PointGet(). Starting RegenTime() is
 * left to the subclasses' Dead() or its routines; it ends in RegenUp() or in destruction.
 * HelthInfo() is the virtual hook for level scaling.
 */
#include "game/enemies/Enemys.h"

#include <cmath>

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/flow/EventMenu.h"
#include "game/resources/BackPacVolume.h"
#include "game/state/AllScore.h"
#include "game/state/Str.h"

namespace outpost {

OUTPOST_COMPONENT(Enemys)

void Enemys::DeclareFields(engine::Fields& f) {
    f("_useLevel", _useLevel)("_levelEnemy", _levelEnemy)("_enemyChous", _enemyChous)("_startHelth", _startHelth)(
        "_enemyHelth", _enemyHelth)("_dust", _dust)("_slider", _slider)("_Point_text", _Point_text)(
        "_timeRegen", _timeRegen)("_DisableObg", _DisableObg)("_zamenaObg", _zamenaObg)(
        "_destroyEnemy", _destroyEnemy)("_hit_saund", _hit_saund);
}

std::string Enemys::CheckFields() const {
    if (!_slider) return "no health bar (_slider)";
    if (!_Point_text) return "no reward label (_Point_text)";
    if (_timeRegen < 0.0f) return "a negative regeneration time (_timeRegen)";
    return {};
}

void Enemys::OnStart() {
    // Comes first, because the full health, the reward and the bar's maximum below are all taken
    // from the scaled value.
    HelthInfo();
    fullHelth_ = _enemyHelth;
    _startTransformPos = Object().Position();
    SliderOFF();
    // A human with 100 health pays 10 gold; a tree with 50 health is worth 50. Regeneration does
    // not recompute this.
    _point = _enemyChous == EnemyChous::Human ? _enemyHelth / 10.0f : _enemyHelth;
    if (_zamenaObg) _zamenaObg->SetActive(false);
    InfoOnstart();
    _collider = GetComponent<engine::Collider>();
}

float Enemys::Stepen(float value) {
    // Level 1 leaves the value unchanged (power 0). With a _levelUpEnemy of 1.5, level 3 turns 10
    // into 22.5.
    return value * std::pow(AllScore::_levelUpEnemy, _levelEnemy - 1.0f);
}

void Enemys::TakeDamage(float damage) {
    // Keeps later hits on a dead enemy from paying the reward again.
    if (_enemyDead) return;
    if (_enemyHelth > 0.0f) {
        if (_slider) _slider->Object().SetActive(true);
        if (_hit_saund) EventMenu::PlayAudioClip(_hit_saund);
        _enemyHelth -= damage;
        SliderUpdate();
    }
    if (_enemyHelth <= 0.0f) Dead();
}

void Enemys::Dead() {
    _enemyDead = true;
    if (_collider) _collider->SetEnabled(false);
    // Subclasses have to start their death routines after this call, or they are stopped here.
    StopAllRoutines();
    PointGet();
    SliderOFF();
}

engine::Routine Enemys::RegenTime() {
    if (_destroyEnemy) {
        // Dead() stopped the other routines; the object's end-of-frame
        // destruction ends this one.
        GetRuntime().Destroy(&Object());
        co_return;
    }
    co_await engine::RealSeconds(_timeRegen);
    RegenUp();
}

void Enemys::RegenUp() {
    // A target without level scaling comes back with the health it started
    // with, not with the zero or less it died at.
    _enemyHelth = fullHelth_;
    // After the restore, so that a class with level scaling can replace the restored value with
    // its own.
    HelthInfo();
    Object().SetPosition(_startTransformPos);
    if (_collider) _collider->SetEnabled(true);
    if (_DisableObg) _DisableObg->SetActive(true);
    if (_zamenaObg) _zamenaObg->SetActive(false);
    _enemyDead = false;
    InfoOnstart();
    SliderOFF();
}

void Enemys::SliderOFF() {
    if (_slider) _slider->Object().SetActive(false);
}

void Enemys::InfoOnstart() {
    // Takes the current health as the maximum, so call it only at full health; after damage the
    // bar would look full again.
    if (_slider) _slider->SetMaxValue(_enemyHelth);
    SliderUpdate();
}

void Enemys::SliderUpdate() {
    if (_slider) {
        _slider->SetEnabled(true);
        _slider->SetValue(_enemyHelth);
    }
    if (_Point_text) _Point_text->SetText(FormatFixed(_point, 1));
}

void Enemys::PointGet() {
    BackPac* bag = AllScore::_bacPac.get();
    // Without a backpack the whole reward is lost, _dust included.
    if (!bag) return;
    switch (_enemyChous) {
        case EnemyChous::Human: bag->_gold += _point; break;
        case EnemyChous::Trees: bag->_tree = BackPacPlass(bag->_tree); break;
        case EnemyChous::Stone: bag->_stone = BackPacPlass(bag->_stone); break;
        case EnemyChous::Still: bag->_steel = BackPacPlass(bag->_steel); break;
    }
    bag->_dust += _dust;
    EventMenu::BackPacGamePanelUpdate();
}

float Enemys::BackPacPlass(float current) {
    if (!AllScore::_bacPac) return current;
    return BackPacVolume::AddAndReact(*AllScore::_bacPac, current, _point);
}

}  // namespace outpost
