// Value names of the game's enumerations, so that content files can write
// them by name ("slot": "Helmet"). A renamed value keeps its old name as an
// alias (game/shell/NameAliases.cpp); the save tool's dump shows the values
// of the saved enumerations by their first names, as the save's own
// definitions have them.
#include "game/state/Enums.h"

#include "engine/scene/enum_names.h"

using namespace outpost;

// Each row ties a text to an enumerator by hand, so the two may differ: "Weapon" stands for
// SlotItem::weapon and "Axe" for WeaponOrTool::axe. Renaming an enumerator therefore leaves its
// text alone, and a new enumerator has no text here until a row is added. A text has meaning only
// within its own enumeration: "Steel" is 2 as a Resource, 8 as a SlotItem and 3 as an EnemyKind.
// The STORED_AS tables pass one more string, such as "UpgradeChouse" for BonusKind; it is a
// literal, so it does not follow a rename of the C++ type.
OUTPOST_ENUM_NAMES(Resource, {{"Tree", Resource::Tree}, {"Stone", Resource::Stone}, {"Steel", Resource::Steel},
                             {"Gold", Resource::Gold}})
OUTPOST_ENUM_NAMES(Building, {{"Sawmill", Building::Sawmill}, {"StoneQuarry", Building::StoneQuarry},
                              {"SteelOre", Building::SteelOre}, {"Shop", Building::Shop}, {"Bridge", Building::Bridge}})
OUTPOST_ENUM_NAMES(SlotItem, {{"Close", SlotItem::Close}, {"Weapon", SlotItem::weapon}, {"Glove", SlotItem::Glove},
                              {"Helmet", SlotItem::Helmet}, {"Armor", SlotItem::Armor}, {"Boots", SlotItem::Boots},
                              {"Tree", SlotItem::Tree}, {"Stone", SlotItem::Stone}, {"Steel", SlotItem::Steel}})
OUTPOST_ENUM_NAMES(ItemCategory, {{"Clothes", ItemCategory::Clothes}, {"Weapon", ItemCategory::Weapon},
                                  {"Tool", ItemCategory::Tool}})
OUTPOST_ENUM_NAMES(ExclusiveCategory, {{"Bronze", ExclusiveCategory::Bronze}, {"Silver", ExclusiveCategory::Silver},
                                       {"Gold", ExclusiveCategory::Gold}, {"Platinum", ExclusiveCategory::Platinum}})
OUTPOST_ENUM_NAMES_STORED_AS(WeaponOrTool, "WeaponToolChouse", {{"Club", WeaponOrTool::Club}, {"Hammer", WeaponOrTool::Hammer},
                                      {"Pickaxe", WeaponOrTool::Pickaxe}, {"Axe", WeaponOrTool::axe},
                                      {"Pistol", WeaponOrTool::Pistol}, {"Rifle", WeaponOrTool::Rifle}})
OUTPOST_ENUM_NAMES_STORED_AS(BonusKind, "UpgradeChouse", {{"AttackSpeed", BonusKind::AttackSpeed}, {"MoveSpeed", BonusKind::MoveSpeed},
                                   {"AttackDamage", BonusKind::AttackDamage}, {"Health", BonusKind::Health},
                                   {"Armor", BonusKind::Armor}, {"Regen", BonusKind::Regen},
                                   {"TreeGathering", BonusKind::TreeGathering}, {"StoneGathering", BonusKind::StoneGathering},
                                   {"SteelGathering", BonusKind::SteelGathering}})
OUTPOST_ENUM_NAMES(AdvertReward, {{"ExtraHealth", AdvertReward::ExtraHealth}, {"Gold", AdvertReward::Gold},
                                {"DungeonCooldownSkip", AdvertReward::DungeonCooldownSkip},
                                {"BiggerBackpack", AdvertReward::BiggerBackpack}, {"AutoDelivery", AdvertReward::AutoDelivery}})
OUTPOST_ENUM_NAMES_STORED_AS(Character, "SelPers", {{"boy", Character::boy}, {"girl", Character::girl}})
OUTPOST_ENUM_NAMES(EnemyKind, {{"Human", EnemyKind::Human}, {"Trees", EnemyKind::Trees},
                                {"Stone", EnemyKind::Stone}, {"Steel", EnemyKind::Steel}})
OUTPOST_ENUM_NAMES(TextTableKind, {{"Menu", TextTableKind::Menu}, {"ItemNames", TextTableKind::ItemNames}})
OUTPOST_ENUM_NAMES(ButtonLook, {{"YellowActive", ButtonLook::YellowActive}, {"NotActive", ButtonLook::NotActive},
                              {"GreenActive", ButtonLook::GreenActive}})
