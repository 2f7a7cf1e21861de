/*
 * Holds the carried resources between a death and the player's return, with GameState::backpack as
 * source and destination.
 */
#include "game/player/LostBackpack.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/shell/EventHub.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(LostBackpack)

void LostBackpack::AddLostBackpack() {
    Backpack* b = GameState::backpack.get();
    // Without a backpack the stored amounts stay as they were and the panel is not refreshed.
    if (!b) return;
    lostBackpack.gold = b->gold;
    lostBackpack.wood = b->wood;
    lostBackpack.stone = b->stone;
    lostBackpack.steel = b->steel;
    lostBackpack.experience = b->experience;
    b->gold = b->wood = b->stone = b->steel = b->experience = 0.0f;
    EventHub::BackpackLineUpdate();
}

void LostBackpack::OnTriggerEnter(engine::Collider& other) {
    if (taken_ || !other.Object().CompareTag("Player")) return;
    Backpack* b = GameState::backpack.get();
    // This test comes before taken_ is set, so a contact without a backpack does not use up the
    // pickup.
    if (!b) return;
    taken_ = true;
    // Sums: 5 gold gathered since plus 20 stored here makes 25.
    b->experience += lostBackpack.experience;
    b->gold += lostBackpack.gold;
    b->wood += lostBackpack.wood;
    b->stone += lostBackpack.stone;
    b->steel += lostBackpack.steel;
    EventHub::BackpackLineUpdate();
    GetRuntime().Destroy(&Object());
}

}  // namespace outpost
