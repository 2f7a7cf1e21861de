/*
 * Adds linear level scaling, a hit animation and the swap to a replacement at death, while the
 * base class keeps the health, reward and respawn work.
 */
#include "game/targets/ResourceNode.h"

#include "engine/scene/component_registry.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(ResourceNode)

void ResourceNode::DeclareFields(engine::Fields& f) {
    HitTarget::DeclareFields(f);
    f("animator", animator);
}

std::string ResourceNode::CheckFields() const {
    if (std::string problem = HitTarget::CheckFields(); !problem.empty()) return problem;
    if (!animator) return "no animation controller (animator)";
    if (!body) return "no visible body (body)";
    return {};
}

void ResourceNode::OnStart() {
    HitTarget::OnStart();
    LevelScaling();
}

void ResourceNode::LevelScaling() {
    if (!useLevel) return;
    // Assigned, not multiplied onto the old value, so repeated calls agree: base health 20 at
    // level 3 gives 60 every time.
    hitPoints = GameState::resourceNodeHealth * enemyLevel;
    experience = enemyLevel * GameState::resourceNodeExperience;
}

void ResourceNode::TakeDamage(float damage) {
    if (dead) return;
    if (hitPoints > 0.0f && animator) animator->SetTrigger("DamageProps");
    HitTarget::TakeDamage(damage);
}

void ResourceNode::Dead() {
    HitTarget::Dead();
    if (body) body->SetActive(false);
    if (replacement) replacement->SetActive(true);
    // Has to follow the base call, whose `StopAllRoutines` would end the countdown.
    StartRoutine(RespawnCountdown());
}

}  // namespace outpost
