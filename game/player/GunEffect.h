#pragma once
// On each gun model: the muzzle flash and the shot's sound. Shoot() shows the
// flash, plays the clip once and hides the flash 0.1 s of game time later.
#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"

namespace outpost {

class GunEffect : public engine::ComponentOf<GunEffect> {
public:
    engine::SceneObject* muzzle = nullptr;
    const engine::AudioClip* shotClip = nullptr;
    engine::AudioSource* audioSource = nullptr;

    void Shoot();
    void MuzzleOff();

    void OnEnable() override { MuzzleOff(); }
    void DeclareFields(engine::Fields& f) override {
        f("muzzle", muzzle)("shotClip", shotClip)("audioSource", audioSource);
    }

private:
    engine::Routine MuzzleOffLater();
    engine::RoutineId flash_{};
};

}  // namespace outpost
