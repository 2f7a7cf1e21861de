/*
 * Turns a hub event into a timed hint: ShowDopText builds the line, ShowText displays it, and the
 * ClosePanel routine hides the panel again.
 */
#include "game/flow/DopInfoText.h"

#include <string>

#include "engine/scene/component_registry.h"
#include "game/flow/EventMenu.h"
#include "game/flow/Leng_select.h"

namespace outpost {

OUTPOST_COMPONENT(DopInfoText)

void DopInfoText::OnStart() {
    EventMenu::_dopInfoText.Subscribe(this, &DopInfoText::ShowDopText);
    if (_dop_Info_Panel) _dop_Info_Panel->SetActive(false);
}

void DopInfoText::ShowDopText(ChouseText _chtext, int _txInfo, int _showtime) {
    // A text id without an entry gives an empty text, so the line is then just a space and the
    // number.
    ShowText(Leng_select::TextRetern(_chtext, _txInfo).value_or("") + " " + std::to_string(_showtime), _showtime);
}

void DopInfoText::ShowText(const std::string& text, int seconds) {
    if (_dop_Info_Panel) _dop_Info_Panel->SetActive(true);
    if (_dop_Info_Text) _dop_Info_Text->SetText(text);
    // _panelOpen keeps a second close routine from starting.
    if (!_panelOpen) StartRoutine(ClosePanel(seconds));
}

engine::Routine DopInfoText::ClosePanel(int _showtime) {
    _panelOpen = true;
    co_await engine::RealSeconds(_showtime);
    if (_dop_Info_Panel) _dop_Info_Panel->SetActive(false);
    _panelOpen = false;
}

}  // namespace outpost
