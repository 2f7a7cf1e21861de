/*
 * Adds an amount to a resource as far as the free volume allows, and reacts when the backpack is
 * full.
 */
#include "game/resources/BackPacVolume.h"

#include "game/flow/EventMenu.h"
#include "game/state/AllScore.h"

namespace outpost {

// With 4 held and 10 free, adding 6 gives 10 and leaves 4 free. Adding 10 gives 14 and reports
// full; adding 25 gives the same, and the other 15 are lost.
BackPacVolume::Added BackPacVolume::Add(BackPac& bag, float current, float amount) {
    float& free = bag._maxBackAPcTemp;
    if (free > 0.0f && amount < free) {
        free -= amount;
        return {current + amount, false};
    }
    if (free > 0.0f) {
        const float fitted = current + free;
        free = 0.0f;
        return {fitted, true};
    }
    return {current, true};
}

float BackPacVolume::AddAndReact(BackPac& bag, float current, float amount) {
    const Added added = Add(bag, current, amount);
    if (added.full) Full();
    return added.amount;
}

void BackPacVolume::Full() {
    if (AllScore::_backPacUp) {
        EventMenu::InfoPanel(kBackpackFullText);
    } else {
        EventMenu::RevVideoManag(AdsSellect::BackPacMore);
    }
}

}  // namespace outpost
