#include "game/player/PlayerHealth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/flow/EventMenu.h"
#include "game/flow/MenuALL.h"
#include "game/player/LostBackPac.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(PlayerHealth)

namespace {

constexpr const char* kTag = "PlayerHealth";
constexpr const char* kLabelName = "PlayerTextHealth";

engine::SceneObject* FindNamed(engine::SceneObject& o, const std::string& name) {
    if (o.Name() == name) return &o;
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        if (engine::SceneObject* found = FindNamed(*o.Child(i), name)) return found;
    }
    return nullptr;
}

}  // namespace

void PlayerHealth::DeclareFields(engine::Fields& f) {
    f("_currentHealth", _currentHealth)("_anim", _anim)("isDead", isDead)("_damageGet", _damageGet)(
        "_lostBackPacPref", _lostBackPacPref)("_meshOsnova", _meshOsnova)("_girlsMash", _girlsMash)(
        "_boyMesh", _boyMesh)("_aSurse", _aSurse)("_hit_saund", _hit_saund)("_dead_saund", _dead_saund);
}

void PlayerHealth::OnCreate() {
    _charcontroler = GetComponent<engine::CharacterController>();
    if (_charcontroler) _charcontroler->SetEnabled(false);
    _plHelthSlider = Object().GetComponentInChildren<engine::Slider>(true);
    // The label is looked for on the player first: with a second player
    // around (a scene change in progress) each finds its own.
    engine::SceneObject* label = FindNamed(Object(), kLabelName);
    if (!label) label = GetRuntime().Find(kLabelName);
    _playerTexthelth = label ? label->GetComponent<engine::LabelBase>() : nullptr;
    PersMesh();
}

void PlayerHealth::OnEnable() { EventMenu::_playerCharUpdate.Subscribe(this, &PlayerHealth::UpgradeHelth); }

void PlayerHealth::OnDisable() { EventMenu::_playerCharUpdate.Unsubscribe(this, &PlayerHealth::UpgradeHelth); }

void PlayerHealth::OnStart() {
    if (!_aSurse) _aSurse = GetComponent<engine::AudioSource>();
    PersMesh();
}

void PlayerHealth::PersMesh() {
    if (!_meshOsnova) return;
    if (AllScore::_selPers == SelPers::girl && _girlsMash) _meshOsnova->SetLook(_girlsMash->Look());
    if (AllScore::_selPers == SelPers::boy && _boyMesh) _meshOsnova->SetLook(_boyMesh->Look());
}

void PlayerHealth::TakeDamage(float _damag) {
    // A hit of no number would leave the health at no number for good: the
    // player could never die nor heal.
    if (isDead || std::isnan(_damag)) return;
    float effective = _damag - AllScore::_totalArmor;
    if (effective < 0.0f) effective = 2.0f;
    _currentHealth -= effective;
    SliderUpdate();
    if (_currentHealth <= 0.0f) {
        if (_plHelthSlider) _plHelthSlider->Object().SetActive(false);
        Death();
    } else if (!_damageGet) {
        StartRoutine(HelthRecovery());
    }
}

engine::Routine PlayerHealth::HelthRecovery() {
    _damageGet = true;
    while (_currentHealth < AllScore::_totaltHelth) {
        _currentHealth = std::min(_currentHealth + AllScore::_totalRegen, AllScore::_totaltHelth);
        SliderUpdate();
        co_await engine::RealSeconds(1);
    }
    _damageGet = false;
}

void PlayerHealth::SliderUpdate() {
    if (_plHelthSlider) _plHelthSlider->SetValue(_currentHealth);
    if (_playerTexthelth) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(_currentHealth));
        _playerTexthelth->SetText(text);
    }
}

void PlayerHealth::UpgradeHelth() {
    if (_plHelthSlider) _plHelthSlider->SetMaxValue(AllScore::_totaltHelth);
    if (!_damageGet) _currentHealth = AllScore::_totaltHelth;
    SliderUpdate();
}

void PlayerHealth::Death() {
    isDead = true;
    StopAllRoutines();
    if (_charcontroler) _charcontroler->SetEnabled(false);
    const float r = GetRuntime().GetRandom().Value();
    if (_anim) _anim->SetBool(r > 0.5f ? "Dead_1" : "Dead_0", true);
    for (LostBackPac* earlier : GetRuntime().FindObjectsOfType<LostBackPac>()) GetRuntime().Destroy(&earlier->Object());
    StartRoutine(AdsReturn());
}

engine::Routine PlayerHealth::AdsReturn() {
    co_await engine::RealSeconds(0.5);
    co_await engine::RealSeconds(1.5);
    AllScore::_videoAdsGet = false;
    if (AllScore::_playerDeathsNamber < AllScore::_canDeath) {
        EventMenu::RevVideoManag(AdsSellect::DopHealth);
        while (AllScore::_pauseAds) co_await engine::RealSeconds(0.01);
    }
    if (AllScore::_videoAdsGet) {
        AllScore::_playerDeathsNamber += 1;
        RetGame(AllScore::_dungeonActive ? AllScore::_dangeEnterPosition : Object().Position());
    } else if (AllScore::_dungeonActive) {
        SelectreturnDange();
    } else {
        StartRoutine(ReaturnToGame());
    }
}

void PlayerHealth::SelectreturnDange() {
    if (BackPac* b = AllScore::_bacPac.get()) {
        b->_tree = b->_stone = b->_dust = b->_gold = b->_steel = 0.0f;
    }
    EventMenu::BackPacGamePanelUpdate();
    EventMenu::InterstitionOn();
    if (MenuALL* menu = GetRuntime().FindObjectOfType<MenuALL>()) {
        menu->DangeExit();
    } else {
        engine::Log::Error(kTag, "no MenuALL in the scene: the dead player cannot leave the dungeon");
    }
}

engine::Routine PlayerHealth::ReaturnToGame() {
    co_await engine::RealSeconds(2);
    LostBackpac();
    // The way back is hidden behind the fade: dark while the player is moved.
    EventMenu::FadeOnOFF(true);
    co_await engine::RealSeconds(1.5);
    EventMenu::InterstitionOn();
    RetGame(AllScore::_lastPlayerSavePosition);
    EventMenu::PlayerDead();
    EventMenu::FadeOnOFF(false);
}

void PlayerHealth::LostBackpac() {
    if (!_lostBackPacPref) {
        engine::Log::Error(kTag, "PlayerHealth has no lost-backpack template (_lostBackPacPref): the carried resources stay in the backpack");
        return;
    }
    engine::SceneObject* copy =
        GetRuntime().Instantiate(*_lostBackPacPref, Object().Position() + engine::Vec3(0, 1, 0), engine::IdentityQuat());
    if (LostBackPac* lost = copy->GetComponent<LostBackPac>()) {
        lost->LostAdd();
    } else {
        engine::Log::Error(kTag, "the lost-backpack template has no LostBackPac: nothing is left behind");
    }
}

void PlayerHealth::RetGame(engine::Vec3 _osition) {
    if (_anim) {
        _anim->SetBool("Dead_1", false);
        _anim->SetBool("Dead_0", false);
    }
    if (isDead) Object().SetPosition(_osition);
    if (_charcontroler) _charcontroler->SetEnabled(true);
    if (_plHelthSlider) _plHelthSlider->Object().SetActive(true);
    _damageGet = false;
    UpgradeHelth();
    isDead = false;
}

void PlayerHealth::StartpointMove(engine::Vec3 _vect) {
    Object().SetPosition(_vect);
    if (!_charcontroler) _charcontroler = GetComponent<engine::CharacterController>();
    if (_charcontroler) _charcontroler->SetEnabled(true);
}

void PlayerHealth::PlayerPlass(float _helthPlass) {
    _currentHealth = std::min(_currentHealth + _helthPlass, AllScore::_totaltHelth);
    SliderUpdate();
}

void PlayerHealth::SoundPlay(const engine::AudioClip* clip) {
    if (_aSurse && clip) _aSurse->PlayOneShot(clip);
}

}  // namespace outpost
