/*
 * Builds one status line from three GameState records: treasury, backpack and characteristics. It
 * only reads them; amounts go through NumberText and the two levels through std::to_string, so the
 * levels do not follow the language's number format.
 */
#include "apps/common/game_line.h"

#include "game/state/GameState.h"
#include "game/state/NumberText.h"

namespace outpost_app {

std::string GameLine() {
    using outpost::GameState;
    using outpost::NumberText;
    // The three records are tested together before the references below are bound, because
    // dereferencing a missing one would be undefined; a partly made state therefore gives an empty
    // line too, not a shorter one.
    if (!GameState::treasury || !GameState::backpack || !GameState::characteristics) return {};
    const auto& k = *GameState::treasury;
    const auto& b = *GameState::backpack;
    const auto& c = *GameState::characteristics;
    // Totals and prices are shown without decimals, characteristics with one.
    return "level " + std::to_string(k.level) + ", experience " + NumberText::FormatOrZero(k.experienceTotal) + " of " +
           NumberText::FormatOrZero(k.experienceForNextLevel) + ", gold " + NumberText::FormatOrZero(k.goldTotal) + "; backpack level " +
           std::to_string(b.backpackLevel) + ", " + NumberText::FormatOrZero(b.freeVolume) + " of " +
           NumberText::FormatOrZero(b.volume) + " free, upgrade " + NumberText::FormatOrZero(b.upgradePrice) +
           "; health " + NumberText::Format(c.health) + ", speed " + NumberText::Format(c.moveSpeed) + ", armor " +
           NumberText::Format(c.armor) + ", regeneration " + NumberText::Format(c.regen) + ", attack " +
           NumberText::Format(c.attackDamage) + ", attack speed " + NumberText::Format(c.attackSpeed) + ", wood " +
           NumberText::Format(c.treeGathering) + ", stone " + NumberText::Format(c.stoneGathering) + ", iron " +
           NumberText::Format(c.steelGathering);
}

}  // namespace outpost_app
