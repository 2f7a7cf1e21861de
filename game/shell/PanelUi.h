#pragma once
// Helpers every panel of the game shares, whatever its folder: texts by id,
// label and object filling (a field the designer left unset is skipped),
// the look of a button that costs something, and clearing a list of lines.
#include <cstddef>
#include <string>

#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/shell/InterfaceColors.h"
#include "game/shell/Language.h"

namespace outpost::panel_ui {

// A text of the current language; empty when the table has none.
inline std::string MenuText(int id) { return Language::TextOf(TextTableKind::Menu, id).value_or(""); }
inline std::string ItemName(int id) { return Language::TextOf(TextTableKind::ItemNames, id).value_or(""); }

// "Lv. 2": menu text 1 and the level.
inline std::string LevelText(int level) { return MenuText(1) + " " + std::to_string(level); }

inline void SetLabel(engine::LabelBase* label, const std::string& text) {
    if (label) label->SetText(text);
}
inline void Show(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Green and pressable when the action can be paid, grey and ignored (but
// still drawn) when not.
inline void SetAffordable(engine::Selectable* button, bool affordable) {
    if (!button) return;
    button->SetColor(affordable ? InterfaceColors::greenActiveColor : InterfaceColors::notActiveColor);
    button->SetInteractable(affordable);
}

// Removes every child of `container`: hidden at once, so that nothing finds
// or presses a line that is only waiting for the end of the frame.
inline void ClearChildren(engine::SceneObject* container) {
    if (!container) return;
    engine::Runtime* rt = container->GetRuntime();
    for (std::size_t i = 0; i < container->ChildCount(); ++i) {
        engine::SceneObject* child = container->Child(i);
        child->SetActive(false);
        if (rt) rt->Destroy(child);
    }
}

}  // namespace outpost::panel_ui
