#pragma once
// The values of a save the game counts with, and whether it can use them.
// A save decodes whatever numbers its file holds; these are the ones whose
// arithmetic leaves its range, or means nothing, outside these bounds:
//   - the character's level (Treasury::level): 0 to kMaxCharacterLevel. A
//     delivery adds one and raises every characteristic by 1.2 (StockPile);
//     from level 487 on the raise alone, 1.2^level, is past the float range,
//     so no played game gets there. A level outside is held at the bound.
//   - the level, highest level, start price and price of each item, of the
//     backpack and of each building: LevelUp::UpgradeProblem. The game keeps
//     such a value as it is and refuses the upgrade it belongs to.
// A dungeon's cooldown and times entered need no bound: an entry's arithmetic
// on them is held at the int range (DungeonEntrance), and a negative value
// only opens the dungeon sooner.
// outpost-save check reports each of these; a load holds the character level
// and logs one line naming every value it finds.
#include <string>
#include <vector>

namespace outpost {

struct SavedGame;

class SaveValues {
public:
    static constexpr int kMaxCharacterLevel = 486;

    // One text per value the game cannot use, naming the record and the
    // value; with `hold`, the values that are held are changed in `data` and
    // their texts say so. Empty when every value can be used.
    static std::vector<std::string> Unusable(SavedGame& data, bool hold);
};

}  // namespace outpost
