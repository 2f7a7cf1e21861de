/*
 * Drives a black image's opacity from fade requests raised on the hub. Each request stops the
 * running routine before starting its own, so two fades never write to the image in turn.
 */
#include "game/flow/FadeOnOF.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "game/flow/EventMenu.h"

namespace outpost {

OUTPOST_COMPONENT(FadeOnOF)

namespace {
constexpr double kStepSeconds = 0.01;
}  // namespace

void FadeOnOF::OnStart() {
    EventMenu::_fadeOnOFF.Subscribe(this, &FadeOnOF::FadeOnOFF);
    SetOpacity(0.0f);
}

void FadeOnOF::FadeOnOFF(bool OnOff) {
    StopAllRoutines();
    StartRoutine(OnOff ? FadeIn() : FadeOut());
}

engine::Routine FadeOnOF::FadeIn() {
    float v = 0.0f;
    // v runs 0, 1, 2: the test passes at 0 and at 1, and fails at 2.
    while (v < 1.01f) {
        v += 1.0f;
        SetOpacity(v);
        co_await engine::RealSeconds(kStepSeconds);
    }
}

engine::Routine FadeOnOF::FadeOut() {
    float v = 1.0f;
    do {
        v -= 0.1f;
        SetOpacity(v);
        co_await engine::RealSeconds(kStepSeconds);
    } while (v > 0.0f);
}

void FadeOnOF::SetOpacity(float v) {
    if (_fadeIamg) _fadeIamg->SetColor({0.0f, 0.0f, 0.0f, std::clamp(v, 0.0f, 1.0f)});
}

}  // namespace outpost
