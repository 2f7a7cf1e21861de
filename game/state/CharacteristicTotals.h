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

inline constexpr float kMaxMoveSpeed = 6.0f;

// The totals have the shape of the characteristics themselves. The bonuses
// are added in the slots' order, as the dictionary walks them.
Characteristic TotalsOf(const Characteristic& characteristics, const SlotsDictionary& equipped);

// GameState's total* fields from GameState::characteristics and
// GameState::equipped; false (nothing changed) before the first new game,
// while there are no characteristics.
bool RecountTotals();

}  // namespace outpost
