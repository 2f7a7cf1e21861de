/*
 * Moves the keyboard focus to a panel's answer as the panel is enabled and releases it on disable.
 */
#include "game/shell/DefaultAnswer.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_system.h"

namespace outpost {

OUTPOST_COMPONENT(DefaultAnswer)

void DefaultAnswer::OnEnable() {
    if (answer) GetRuntime().Service<engine::UiSystem>().SetFocus(answer);
}

void DefaultAnswer::OnDisable() {
    engine::UiSystem& ui = GetRuntime().Service<engine::UiSystem>();
    // If another panel has already taken the focus for its own button, that button keeps it.
    if (answer && ui.Focus() == answer) ui.SetFocus(nullptr);
}

std::string DefaultAnswer::CheckFields() const {
    if (!answer) return "answer is required (the button that Enter presses)";
    return {};
}

}  // namespace outpost
