/*
 * Drives the opacity of a black image from an event: the handler starts one of two routines, which
 * step the opacity and wait between steps.
 */
#include "game/shell/ScreenFade.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "game/shell/EventHub.h"

namespace outpost {

OUTPOST_COMPONENT(ScreenFade)

namespace {
constexpr double kStepSeconds = 0.01;
}  // namespace

void ScreenFade::OnStart() {
    EventHub::fadeInOut.Subscribe(this, &ScreenFade::FadeInOut);
    SetOpacity(0.0f);
}

void ScreenFade::FadeInOut(bool OnOff) {
    // Without this, an unfinished fade would go on writing its own opacity between the new one's
    // steps.
    StopAllRoutines();
    StartRoutine(OnOff ? FadeIn() : FadeOut());
}

engine::Routine ScreenFade::FadeIn() {
    float v = 0.0f;
    // The first pass gives 1, still below 1.01, so a second follows.
    while (v < 1.01f) {
        v += 1.0f;
        SetOpacity(v);
        co_await engine::RealSeconds(kStepSeconds);
    }
}

engine::Routine ScreenFade::FadeOut() {
    float v = 1.0f;
    do {
        v -= 0.1f;
        SetOpacity(v);
        co_await engine::RealSeconds(kStepSeconds);
    } while (v > 0.0f);
}

void ScreenFade::SetOpacity(float v) {
    if (fadeImage) fadeImage->SetColor({0.0f, 0.0f, 0.0f, std::clamp(v, 0.0f, 1.0f)});
}

}  // namespace outpost
