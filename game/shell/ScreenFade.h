#pragma once
// The full-screen fade to black and back during scene changes, reached
// through EventHub::fadeInOut. Its steps wait real time, so a fade runs
// while the game-speed factor is 0.
//
//   fade in (true):   opacity 1 at once, a second step 0.01 s later, done
//   fade out (false): from full black, 0.9, 0.8, ... down to just below 0,
//                     one step every 0.01 s (ten steps, at least ten frames)
//
// A new request abandons the fade in progress where it stands: a fade-out
// always starts from full black, a fade-in turns the screen black at once.
// The image sits above every other widget and lets presses through.
#include "engine/scene/component.h"
#include "engine/ui/widgets.h"

namespace outpost {

class ScreenFade : public engine::ComponentOf<ScreenFade> {
public:
    engine::Image* fadeImage = nullptr;

    void FadeInOut(bool OnOff);

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override { f("fadeImage", fadeImage); }

private:
    engine::Routine FadeIn();
    engine::Routine FadeOut();
    // Black with opacity `v`, shown within 0 to 1 (the fade-in's last step
    // reaches 2, the fade-out's just below 0).
    void SetOpacity(float v);
};

}  // namespace outpost
