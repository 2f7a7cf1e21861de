#pragma once
// Small helpers the equipment panels share: texts by id and label filling.
#include <string>

#include "engine/ui/text_label.h"
#include "game/shell/Language.h"

namespace outpost::equipment_ui {

inline std::string MenuText(int id) { return Language::TextOf(TextTableKind::Menu, id).value_or(""); }
inline std::string ItemName(int id) { return Language::TextOf(TextTableKind::ItemNames, id).value_or(""); }

// "Lv. 2": menu text 1 and the level.
inline std::string LevelText(int level) { return MenuText(1) + " " + std::to_string(level); }

// A label the designer left unset is skipped.
inline void SetLabel(engine::LabelBase* label, const std::string& text) {
    if (label) label->SetText(text);
}

inline void Show(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace outpost::equipment_ui
