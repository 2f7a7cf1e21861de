#pragma once
// The timed hint line, reached through EventMenu::_dopInfoText: shows a text
// of a text table followed by a number, "{text} {number}", for `_showtime`
// seconds of real time.
//
// A hint that comes while the line is open only replaces the text: the line
// still closes when the first hint's time is over (the interstitial countdown
// relies on this: 3, 2, 1 at one-second steps, closed three seconds after
// the first).
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "game/state/Enums.h"

namespace outpost {

class DopInfoText : public engine::ComponentOf<DopInfoText> {
public:
    engine::SceneObject* _dop_Info_Panel = nullptr;
    engine::RichLabel* _dop_Info_Text = nullptr;
    bool _panelOpen = false;  // a close routine is pending

    void ShowDopText(ChouseText _chtext, int _txInfo, int _showtime);
    // A line of the program's own (not of a text table), with the same
    // timing: for `seconds` of real time unless a hint is already open.
    void ShowText(const std::string& text, int seconds);

    void OnStart() override;
    void DeclareFields(engine::Fields& f) override {
        f("_dop_Info_Panel", _dop_Info_Panel)("_dop_Info_Text", _dop_Info_Text);
    }

private:
    engine::Routine ClosePanel(int _showtime);
};

}  // namespace outpost
