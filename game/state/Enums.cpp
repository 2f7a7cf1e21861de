// Value names of the game's enumerations, so that content files can write
// them by name ("_slotItem": "Helmet").
#include "game/state/Enums.h"

#include "engine/scene/enum_names.h"

using namespace outpost;

// Each table belongs to one enumeration, so the same text can appear in several: "Stone" is a
// Resurse, a SlotItem and an EnemyChous, each with its own value. The texts are plain strings that
// the compiler does not compare with the enumerators, so renaming an enumerator leaves its text as
// it was, and content that uses the text depends on that spelling. Spellings also differ between
// tables: Resurse has "Steel" where SlotItem and EnemyChous have "Still". A new enumerator needs
// its own row here to have a name. The type names stand unqualified because of the using directive
// above.
OUTPOST_ENUM_NAMES(Resurse, {{"Tree", Resurse::Tree}, {"Stone", Resurse::Stone}, {"Steel", Resurse::Steel},
                             {"Goold", Resurse::Goold}})
OUTPOST_ENUM_NAMES(Building, {{"Sawmill", Building::Sawmill}, {"StoneQuarry", Building::StoneQuarry},
                              {"SteelOre", Building::SteelOre}, {"Shop", Building::Shop}, {"Bridge", Building::Bridge}})
OUTPOST_ENUM_NAMES(SlotItem, {{"Close", SlotItem::Close}, {"weapon", SlotItem::weapon}, {"Glove", SlotItem::Glove},
                              {"Helmet", SlotItem::Helmet}, {"Armor", SlotItem::Armor}, {"Boots", SlotItem::Boots},
                              {"Tree", SlotItem::Tree}, {"Stone", SlotItem::Stone}, {"Still", SlotItem::Still}})
OUTPOST_ENUM_NAMES(ItemCategory, {{"Clothes", ItemCategory::Clothes}, {"Weapon", ItemCategory::Weapon},
                                  {"Tool", ItemCategory::Tool}})
OUTPOST_ENUM_NAMES(ExclusiveCategory, {{"Bronze", ExclusiveCategory::Bronze}, {"Silver", ExclusiveCategory::Silver},
                                       {"Gold", ExclusiveCategory::Gold}, {"Platinum", ExclusiveCategory::Platinum}})
OUTPOST_ENUM_NAMES(WeaponToolChouse, {{"Dubina", WeaponToolChouse::Dubina}, {"molot", WeaponToolChouse::molot},
                                      {"kirka", WeaponToolChouse::kirka}, {"axe", WeaponToolChouse::axe},
                                      {"Pistolet", WeaponToolChouse::Pistolet}, {"Automat", WeaponToolChouse::Automat}})
OUTPOST_ENUM_NAMES(UpgradeChouse, {{"SpeedAtaka", UpgradeChouse::SpeedAtaka}, {"SpeedMove", UpgradeChouse::SpeedMove},
                                   {"AtakaDameg", UpgradeChouse::AtakaDameg}, {"HelthPlass", UpgradeChouse::HelthPlass},
                                   {"Armor", UpgradeChouse::Armor}, {"Regen", UpgradeChouse::Regen},
                                   {"treeGet", UpgradeChouse::treeGet}, {"stoneGet", UpgradeChouse::stoneGet},
                                   {"SteelGet", UpgradeChouse::SteelGet}})
OUTPOST_ENUM_NAMES(AdsSellect, {{"DopHealth", AdsSellect::DopHealth}, {"Gold", AdsSellect::Gold},
                                {"DangeonTimerOff", AdsSellect::DangeonTimerOff},
                                {"BackPacMore", AdsSellect::BackPacMore}, {"AutoGet", AdsSellect::AutoGet}})
OUTPOST_ENUM_NAMES(SelPers, {{"boy", SelPers::boy}, {"girl", SelPers::girl}})
OUTPOST_ENUM_NAMES(EnemyChous, {{"Human", EnemyChous::Human}, {"Trees", EnemyChous::Trees},
                                {"Stone", EnemyChous::Stone}, {"Still", EnemyChous::Still}})
OUTPOST_ENUM_NAMES(ChouseText, {{"_menuText", ChouseText::_menuText}, {"_itemName", ChouseText::_itemName}})
OUTPOST_ENUM_NAMES(ClInGame, {{"YelowActive", ClInGame::YelowActive}, {"NotActive", ClInGame::NotActive},
                              {"GreenActive", ClInGame::GreenActive}})
