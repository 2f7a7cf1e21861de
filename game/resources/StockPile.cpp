/*
 * Handles a delivery at the camp: amounts are shown and moved from the backpack to the treasury, a
 * level may be gained, and the respawn point is stored. All of it works on records shared through
 * GameState. The upgrade check comes last because it depends on the totals the delivery has just
 * changed.
 */
#include "game/resources/StockPile.h"

#include <utility>

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "game/shell/EventHub.h"
#include "game/shell/FloatingGains.h"
#include "game/state/GameState.h"
#include "game/state/LevelUp.h"
#include "game/state/SaveValues.h"

namespace outpost {

OUTPOST_COMPONENT(StockPile)

std::string StockPile::CheckFields() const {
    if (!campSavePosition) return "no respawn point (campSavePosition)";
    return {};
}

void StockPile::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    GameState::playerDeaths = 0;
    AddToInventory();
    SavePosition();
    // Searched for only while unset; a screen that is found is kept for later entries, and one
    // that is not is looked for again next time.
    if (!backpackScreen) backpackScreen = GetRuntime().FindObjectOfType<BackpackScreen>();
    if (backpackScreen) backpackScreen->CheckUpgradeReady();
}

void StockPile::AddToInventory() {
    if (!GameState::backpack || !GameState::treasury) return;
    Backpack& bag = *GameState::backpack;
    Treasury& kazna = *GameState::treasury;
    // What the delivery pays into the treasury, one label over another.
    int row = 0;
    // The amounts are read here before the backpack is emptied below. One under 0.01 gets no label
    // and uses no row: with gold 50, wood 0 and stone 20, gold takes row 0 and stone row 1.
    for (const auto& [kind, amount] : {std::pair{GainKind::Gold, bag.gold}, std::pair{GainKind::Wood, bag.wood},
                                       std::pair{GainKind::Stone, bag.stone}, std::pair{GainKind::Iron, bag.steel},
                                       std::pair{GainKind::Experience, bag.experience}}) {
        if (amount < 0.01f) continue;
        FloatingGains::Show(Object(), kind, amount, row++);
    }
    kazna.steelTotal += bag.steel;
    kazna.experienceTotal += bag.experience;
    kazna.goldTotal += bag.gold;
    kazna.woodTotal += bag.wood;
    kazna.stoneTotal += bag.stone;
    bag.gold = bag.wood = bag.stone = bag.steel = bag.experience = 0.0f;
    bag.freeVolume = bag.volume;
    // At the highest level (SaveValues::kMaxCharacterLevel) experience keeps
    // gathering and the level stays; a level outside 0 to it came from a
    // save and is held there.
    if (kazna.level < 0 || kazna.level > SaveValues::kMaxCharacterLevel) {
        kazna.level = kazna.level < 0 ? 0 : SaveValues::kMaxCharacterLevel;
    }
    // The level was brought into range above, so adding one cannot pass the maximum. The
    // requirement is subtracted before it grows: with 500 experience, a requirement of 200 and a
    // factor of 1.5, 300 stays and the next requirement is 300, which the next entry meets.
    if (kazna.experienceTotal >= kazna.experienceForNextLevel && kazna.level < SaveValues::kMaxCharacterLevel) {
        kazna.level += 1;
        RaiseLevel();
        kazna.experienceTotal -= kazna.experienceForNextLevel;
        kazna.experienceForNextLevel *= GameState::levelFactor;
    }
    EventHub::BackpackLineUpdate();
}

void StockPile::SavePosition() {
    // Without a respawn point the position stored earlier stays in force.
    if (campSavePosition) GameState::lastSavedPosition = campSavePosition->Position();
}

void StockPile::RaiseLevel() {
    if (!GameState::characteristics) return;
    Characteristic& c = *GameState::characteristics;
    const float up = LevelUp::StandardLevelUp();
    // Pointers let the loop change the record itself, so levels compound: health 100 becomes 120,
    // then 144.
    for (float* v : {&c.health, &c.moveSpeed, &c.armor, &c.regen, &c.attackDamage, &c.attackSpeed,
                     &c.treeGathering, &c.stoneGathering, &c.steelGathering}) {
        *v *= up;
    }
}

}  // namespace outpost
