#pragma once
// Small helpers of the shop's components: texts, labels, the treasury stock
// and unit price of a resource.
#include <string>

#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_label.h"
#include "game/shell/Language.h"
#include "game/flow/PanelUi.h"
#include "game/state/GameState.h"

namespace outpost::shop_ui {

inline void SetLabel(engine::LabelBase* label, const std::string& text) {
    if (label) label->SetText(text);
}
inline void Show(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The treasury stock of wood, stone or iron; null for any other value.
inline float* Stock(Resource r) {
    if (!GameState::treasury) return nullptr;
    switch (r) {
        case Resource::Tree: return &GameState::treasury->woodTotal;
        case Resource::Stone: return &GameState::treasury->stoneTotal;
        case Resource::Steel: return &GameState::treasury->steelTotal;
        default: return nullptr;
    }
}

// Gold per unit of wood, stone or iron; 0 for any other value.
inline float UnitPrice(Resource r) {
    switch (r) {
        case Resource::Tree: return GameState::woodPrice;
        case Resource::Stone: return GameState::stonePrice;
        case Resource::Steel: return GameState::steelPrice;
        default: return 0.0f;
    }
}

inline void GoldPickup(float gold) {
    if (GameState::treasury) GameState::treasury->goldTotal += gold;
}

using panel_ui::ClearChildren;

}  // namespace outpost::shop_ui
