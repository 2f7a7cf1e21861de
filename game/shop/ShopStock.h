#pragma once
// What the shop's components read and change in the treasury: the stock and
// unit price of a resource, and the gold a sale brings. The panel helpers
// they use are in game/shell/PanelUi.h.
#include "game/state/GameState.h"

namespace outpost::shop_stock {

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

}  // namespace outpost::shop_stock
