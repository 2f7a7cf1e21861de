#pragma once
// The player's characteristic totals: the characteristics record plus the
// bonuses of every equipped item. Inventory items add nothing.
//
// Running speed is capped at kMaxMoveSpeed each time a running-speed bonus is
// added, so a base above the cap stays where it is until an item adds to it,
// and a later negative bonus lowers the capped value. A bonus kind outside
// the nine adds to nothing; empty slots and items without bonuses are skipped.
#include "game/state/GameState.h"

namespace outpost {

struct CharacteristicTotals {
    float health = 0.0f;
    float moveSpeed = 0.0f;
    float armor = 0.0f;
    float regen = 0.0f;
    float attackDamage = 0.0f;
    float attackSpeed = 0.0f;
    float treeGathering = 0.0f;
    float stoneGathering = 0.0f;
    float steelGathering = 0.0f;
};

inline constexpr float kMaxMoveSpeed = 6.0f;

// The bonuses are added in the slots' order, as the dictionary walks them.
CharacteristicTotals TotalsOf(const Characteristic& characteristics, const SlotsDictionary& equipped);

// GameState's total* fields from GameState::characteristics and
// GameState::equipped; false (nothing changed) before the first new game,
// while there are no characteristics.
bool RecountTotals();

}  // namespace outpost
