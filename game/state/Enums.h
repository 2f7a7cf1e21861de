#pragma once
// The game's enumerations. Their numeric values are stored in the save file
// and used as indices and dictionary keys: never renumber them.

namespace outpost {

enum class Resurse : int { Tree = 0, Stone = 1, Steel = 2, Goold = 3 };
enum class Building : int { Sawmill = 0, StoneQuarry = 1, SteelOre = 2, Shop = 3, Bridge = 4 };
enum class SlotItem : int { Close = 0, weapon = 1, Glove = 2, Helmet = 3, Armor = 4, Boots = 5, Tree = 6, Stone = 7, Still = 8 };
enum class ItemCategory : int { Clothes = 0, Weapon = 1, Tool = 2 };
enum class ExclusiveCategory : int { Bronze = 0, Silver = 1, Gold = 2, Platinum = 3 };
enum class WeaponToolChouse : int { Dubina = 0, molot = 1, kirka = 2, axe = 3, Pistolet = 4, Automat = 5 };
enum class UpgradeChouse : int {
    SpeedAtaka = 0, SpeedMove = 1, AtakaDameg = 2, HelthPlass = 3, Armor = 4, Regen = 5,
    treeGet = 6, stoneGet = 7, SteelGet = 8,
};
enum class AdsSellect : int { DopHealth = 0, Gold = 1, DangeonTimerOff = 2, BackPacMore = 3, AutoGet = 4 };
enum class SelPers : int { boy = 0, girl = 1 };
enum class EnemyChous : int { Human = 0, Trees = 1, Stone = 2, Still = 3 };
enum class ChouseText : int { _menuText = 0, _itemName = 1 };
enum class ClInGame : int { YelowActive = 0, NotActive = 1, GreenActive = 2 };

}  // namespace outpost
