/*
 * Moves five amounts out of the shared backpack into this object and adds them back when the
 * player touches it.
 */
#include "game/player/LostBackPac.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/flow/EventMenu.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(LostBackPac)

void LostBackPac::LostAdd() {
    BackPac* b = AllScore::_bacPac.get();
    if (!b) return;
    _bacPacklost._gold = b->_gold;
    _bacPacklost._tree = b->_tree;
    _bacPacklost._stone = b->_stone;
    _bacPacklost._steel = b->_steel;
    _bacPacklost._dust = b->_dust;
    // Cleared after the copies above; clearing first would store zeros and lose the contents.
    b->_gold = b->_tree = b->_stone = b->_steel = b->_dust = 0.0f;
    EventMenu::BackPacGamePanelUpdate();
}

void LostBackPac::OnTriggerEnter(engine::Collider& other) {
    if (taken_ || !other.Object().CompareTag("Player")) return;
    BackPac* b = AllScore::_bacPac.get();
    // Leaving before taken_ is set keeps the contents here for a later contact.
    if (!b) return;
    taken_ = true;
    // Added, not assigned, so whatever was gathered since the loss is kept.
    b->_dust += _bacPacklost._dust;
    b->_gold += _bacPacklost._gold;
    b->_tree += _bacPacklost._tree;
    b->_stone += _bacPacklost._stone;
    b->_steel += _bacPacklost._steel;
    EventMenu::BackPacGamePanelUpdate();
    GetRuntime().Destroy(&Object());
}

}  // namespace outpost
