#pragma once
// The game's enumerations. Their numeric values are stored in the save file
// and used as indices and dictionary keys: never renumber them.

namespace outpost {

enum class Resource : int { Tree = 0, Stone = 1, Steel = 2, Gold = 3 };
enum class Building : int { Sawmill = 0, StoneQuarry = 1, SteelOre = 2, Shop = 3, Bridge = 4 };
enum class SlotItem : int { Close = 0, weapon = 1, Glove = 2, Helmet = 3, Armor = 4, Boots = 5, Tree = 6, Stone = 7, Steel = 8 };
enum class ItemCategory : int { Clothes = 0, Weapon = 1, Tool = 2 };
enum class ExclusiveCategory : int { Bronze = 0, Silver = 1, Gold = 2, Platinum = 3 };
enum class WeaponOrTool : int { Club = 0, Hammer = 1, Pickaxe = 2, axe = 3, Pistol = 4, Rifle = 5 };
enum class BonusKind : int {
    AttackSpeed = 0, MoveSpeed = 1, AttackDamage = 2, Health = 3, Armor = 4, Regen = 5,
    TreeGathering = 6, StoneGathering = 7, SteelGathering = 8,
};
enum class AdvertReward : int { ExtraHealth = 0, Gold = 1, DungeonCooldownSkip = 2, BiggerBackpack = 3, AutoDelivery = 4 };
enum class Character : int { boy = 0, girl = 1 };
enum class EnemyKind : int { Human = 0, Trees = 1, Stone = 2, Steel = 3 };
enum class TextTableKind : int { Menu = 0, ItemNames = 1 };
enum class ButtonLook : int { YellowActive = 0, NotActive = 1, GreenActive = 2 };

}  // namespace outpost
