#include "game/player/ShootEffect.h"

#include "engine/scene/component_registry.h"

namespace outpost {

OUTPOST_COMPONENT(ShootEffect)

void ShootEffect::Shoot() {
    if (_mazle) _mazle->SetActive(true);
    if (_asurs && _shootClip) _asurs->PlayOneShot(_shootClip);
    // A shot within the flash of the last one keeps the flash for 0.1 s more.
    if (flash_) StopRoutine(flash_);
    flash_ = StartRoutine(MazleOffLater());
}

void ShootEffect::MazleOff() {
    if (_mazle) _mazle->SetActive(false);
}

engine::Routine ShootEffect::MazleOffLater() {
    co_await engine::GameSeconds(0.1);
    MazleOff();
}

}  // namespace outpost
