/*
 * Limits what a resource gains to the backpack's free volume and triggers the reaction when none
 * is left.
 */
#include "game/shell/BackpackVolume.h"

#include "game/shell/EventHub.h"
#include "game/state/GameState.h"

namespace outpost {

BackpackVolume::Added BackpackVolume::Add(Backpack& bag, float current, float amount) {
    float& free = bag.freeVolume;
    if (free > 0.0f && amount < free) {
        free -= amount;
        return {current + amount, false};
    }
    if (free > 0.0f) {
        // The sum is taken before free is set to zero, since free refers to the backpack's own
        // field. With 4 held, 10 free and 25 offered, the result is 14.
        const float fitted = current + free;
        free = 0.0f;
        return {fitted, true};
    }
    return {current, true};
}

float BackpackVolume::AddAndReact(Backpack& bag, float current, float amount) {
    const Added added = Add(bag, current, amount);
    if (added.full) Full();
    return added.amount;
}

void BackpackVolume::Full() {
    if (GameState::backpackUpgradeOpen) {
        EventHub::InfoPanel(kBackpackFullText);
    } else {
        EventHub::RewardedVideoManager(AdvertReward::BiggerBackpack);
    }
}

}  // namespace outpost
