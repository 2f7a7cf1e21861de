#pragma once
// A periodic trap. Each time its object becomes active it waits 0 or 1 real
// second, then switches for ever between an active phase (activeTimer real
// seconds: animator flag "Hit_on", navigation obstacle on, harmful to the
// player) and an inactive one (inactiveTimer real seconds).
//
// Hits, at physics steps:
// - the player entering while active is hit at once (t = delay);
// - the player staying inside is hit whenever the trap is active and t has
//   run down to 0; t runs down in both phases, so a player standing in the
//   trap when it turns active is hit at once if the last hit is old enough;
// - an enemy ("Enemy" tag) is hurt on entry only, in either phase;
// - any collider leaving makes the trap harmless to the player until the
//   next active phase begins.
// A hit plays damageClip (when set) on audioSource. colliderON()/colliderOFF()
// serve designer bindings. spikes, when set, is shown in the active phase
// only: what the player sees of the phase.
#include "engine/scene/component.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Collider;
class NavObstacle;
}  // namespace engine

namespace outpost {

class PlayerHealth;

class SpikeTrap : public engine::ComponentOf<SpikeTrap> {
public:
    float activeTimer = 2.0f;
    float inactiveTimer = 2.0f;
    engine::Animator* animator = nullptr;
    bool isActive = false;
    engine::NavObstacle* navObstacle = nullptr;
    float damage = 60.0f;
    float delay = 2.0f;
    engine::Collider* collider = nullptr;
    const engine::AudioClip* damageClip = nullptr;
    engine::AudioSource* audioSource = nullptr;
    float t = 0.0f;
    engine::Weak<PlayerHealth> playerHealth;
    engine::SceneObject* spikes = nullptr;

    void colliderON();
    void colliderOFF();

    void OnEnable() override;
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void DeclareFields(engine::Fields& f) override;
    // isActive (harmful to the player now), t (time to the next hit of a
    // player who stays).
    void DeclareState(engine::Fields& f) override { f("isActive", isActive)("t", t); }
    std::string CheckFields() const override;

private:
    engine::Routine StartDamage();
    void Phase(bool active);
    void HitPlayer(engine::Collider& other);
};

}  // namespace outpost
