#include "game/resources/GoldPickup.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/shell/EventHub.h"
#include "game/shell/FloatingGains.h"
#include "game/state/GameState.h"

namespace outpost {

OUTPOST_COMPONENT(GoldPickup)

void GoldPickup::OnTriggerEnter(engine::Collider& other) {
    if (taken_ || !other.Object().CompareTag("Player") || !GameState::backpack) return;
    taken_ = true;
    GameState::backpack->gold += goldAmount;
    // Over the player: the pickup goes at the end of this frame.
    FloatingGains::Show(other.Object(), GainKind::Gold, goldAmount);
    EventHub::BackpackLineUpdate();
    GetRuntime().Destroy(&Object());
}

}  // namespace outpost
