/*
 * Pays gold into the backpack on the player's contact, refreshes the panel and destroys the
 * object.
 */
#include "game/resources/AddGold.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/flow/EventMenu.h"
#include "game/state/AllScore.h"

namespace outpost {

OUTPOST_COMPONENT(AddGold)
OUTPOST_COMPONENT(RegenItem)
OUTPOST_COMPONENT(StoneTreesGet)

void AddGold::OnTriggerEnter(engine::Collider& other) {
    // Without a backpack the contact leaves taken_ false, so a later entry can still pay.
    if (taken_ || !other.Object().CompareTag("Player") || !AllScore::_bacPac) return;
    taken_ = true;
    AllScore::_bacPac->_gold += _goldPoint;
    EventMenu::BackPacGamePanelUpdate();
    GetRuntime().Destroy(&Object());
}

}  // namespace outpost
