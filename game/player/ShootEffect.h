#pragma once
// On each gun model: the muzzle flash and the shot's sound. Shoot() shows the
// flash, plays the clip once and hides the flash 0.1 s of game time later.
#include "engine/audio/audio_source.h"
#include "engine/routine/routine.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"

namespace outpost {

class ShootEffect : public engine::ComponentOf<ShootEffect> {
public:
    engine::SceneObject* _mazle = nullptr;
    const engine::AudioClip* _shootClip = nullptr;
    engine::AudioSource* _asurs = nullptr;

    void Shoot();
    void MazleOff();

    void OnEnable() override { MazleOff(); }
    void DeclareFields(engine::Fields& f) override {
        f("_mazle", _mazle)("_shootClip", _shootClip)("_asurs", _asurs);
    }

private:
    engine::Routine MazleOffLater();
    engine::RoutineId flash_{};
};

}  // namespace outpost
