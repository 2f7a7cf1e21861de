/*
 * Shows a line of text in the hint panel for some seconds: hints come through EventHub::hintText
 * or Tell, both end in ShowText, and the ClosePanel routine hides the panel again.
 */
#include "game/shell/HintLine.h"

#include <string>

#include "engine/scene/component_registry.h"
#include "game/shell/EventHub.h"
#include "game/shell/Language.h"

namespace outpost {

OUTPOST_COMPONENT(HintLine)

void HintLine::OnStart() {
    EventHub::hintText.Subscribe(this, &HintLine::ShowHint);
    if (hintPanel) hintPanel->SetActive(false);
}

void HintLine::ShowHint(TextTableKind kind, int textId, int seconds) {
    // An id without a text leaves just the number in the line.
    ShowText(Language::TextOf(kind, textId).value_or("") + " " + std::to_string(seconds), seconds);
}

void HintLine::ShowText(const std::string& text, int seconds) {
    if (hintPanel) hintPanel->SetActive(true);
    if (hintLabel) hintLabel->SetText(text);
    // One timer runs at a time: a text that arrives while the panel is open replaces the words and
    // keeps the closing time already running.
    if (!panelOpen) StartRoutine(ClosePanel(seconds));
}

void HintLine::Tell(engine::Runtime& runtime, const std::string& text, int seconds) {
    if (HintLine* line = runtime.FindObjectOfType<HintLine>()) line->ShowText(text, seconds);
}

engine::Routine HintLine::ClosePanel(int seconds) {
    panelOpen = true;
    co_await engine::RealSeconds(seconds);
    if (hintPanel) hintPanel->SetActive(false);
    panelOpen = false;
}

}  // namespace outpost
