/*
 * Turns a button state into one of three fixed colours; the final return catches values outside
 * the enumeration.
 */
#include "game/flow/ColorGame.h"

namespace outpost {

engine::Color ColorGame::ColorRetern(ClInGame _cl) {
    switch (_cl) {
        case ClInGame::YelowActive: return _yelowAactiveColor;
        case ClInGame::NotActive: return _notActiveCol;
        case ClInGame::GreenActive: return _greenActiveCol;
    }
    return engine::kClear;
}

}  // namespace outpost
