#include "game/player/GunEffect.h"

#include "engine/scene/component_registry.h"

namespace outpost {

OUTPOST_COMPONENT(GunEffect)

void GunEffect::Shoot() {
    if (muzzle) muzzle->SetActive(true);
    if (audioSource && shotClip) audioSource->PlayOneShot(shotClip);
    // A shot within the flash of the last one keeps the flash for 0.1 s more.
    if (flash_) StopRoutine(flash_);
    flash_ = StartRoutine(MuzzleOffLater());
}

void GunEffect::MuzzleOff() {
    if (muzzle) muzzle->SetActive(false);
}

engine::Routine GunEffect::MuzzleOffLater() {
    co_await engine::GameSeconds(0.1);
    MuzzleOff();
}

}  // namespace outpost
