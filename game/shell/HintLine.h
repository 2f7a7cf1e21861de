#pragma once
// The timed hint line, reached through EventHub::hintText: shows a text
// of a text table followed by a number, "{text} {number}", for `seconds`
// seconds of real time.
//
// A hint that comes while the line is open only replaces the text: the line
// still closes when the first hint's time is over (the interstitial countdown
// relies on this: 3, 2, 1 at one-second steps, closed three seconds after
// the first).
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "game/state/Enums.h"

namespace outpost {

class HintLine : public engine::ComponentOf<HintLine> {
public:
    engine::SceneObject* hintPanel = nullptr;
    engine::RichLabel* hintLabel = nullptr;
    bool panelOpen = false;  // a close routine is pending

    void ShowHint(TextTableKind kind, int textId, int seconds);
    // A line of the program's own (not of a text table), with the same
    // timing: for `seconds` of real time unless a hint is already open.
    void ShowText(const std::string& text, int seconds);
    // ShowText on the hint line of `runtime`, when it has one.
    static void Tell(engine::Runtime& runtime, const std::string& text, int seconds);

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override {
        f("hintPanel", hintPanel)("hintLabel", hintLabel);
    }

private:
    engine::Routine ClosePanel(int seconds);
};

}  // namespace outpost
