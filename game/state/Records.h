#pragma once
// The records of the game state. They are the records of the save file too.
// Records are plain data shared by reference (Ref<T>), never copied.
//
// Each record describes its saved members once, in Describe, in the order
// the file writes them, each by the name the file gives it and, where that
// name is not the member's, by the member's own name too:
//
//   template <class Self, class F>
//   static void Describe(Self& r, F& f) {
//       f({"_timeWiate", "cooldownSeconds"}, r.cooldownSeconds)
//        ({"_timeEnter", "timesEntered"}, r.timesEntered);
//   }
//
// The file's names (the wire names) never change; play scripts and the state
// dump use the members' own names, and take the file's as old names of them.
//
// The wire type of a member follows from its C++ type (SaveSchema.h says
// which is which), so adding a saved member is one entry here: the save's
// writer and reader, the save tool's JSON and the state dump all take their
// members from these descriptions. kRecordName is the record's class name in
// the file.
#include <string_view>

#include "game/state/Collections.h"
#include "game/state/Enums.h"

namespace outpost {

// The camp treasury and the character's level.
struct Treasury {
    float experienceForNextLevel = 100.0f;  // experience needed for the next level
    int level = 0;                 // character level
    float experienceTotal = 0.0f;         // experience gathered towards the next level
    float goldTotal = 0.0f;
    float woodTotal = 0.0f;
    float stoneTotal = 0.0f;
    float steelTotal = 0.0f;

    static constexpr std::string_view kRecordName = "Kazna";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f({"_lvPresNeedDust", "experienceForNextLevel"}, r.experienceForNextLevel)
         ({"_LvPers", "level"}, r.level)
         ({"_dustTotal", "experienceTotal"}, r.experienceTotal)
         ({"_goldTotal", "goldTotal"}, r.goldTotal)
         ({"_treeTotal", "woodTotal"}, r.woodTotal)
         ({"_stonesTotal", "stoneTotal"}, r.stoneTotal)
         ({"_steelTotal", "steelTotal"}, r.steelTotal);
    }
};

// What the player carries, and the backpack's size. Only wood, stone and iron
// take volume.
struct Backpack {
    int backpackLevel = 1;
    float upgradePrice = 100.0f;             // gold price of the next upgrade
    float baseUpgradePrice = 100.0f;  // base of the upgrade prices
    float experience = 0.0f;
    float gold = 0.0f;
    float wood = 0.0f;
    float stone = 0.0f;
    float steel = 0.0f;
    float freeVolume = 75.0f;     // free volume left
    float volume = 75.0f;  // volume

    static constexpr std::string_view kRecordName = "BackPac";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f({"_levelBacPac", "backpackLevel"}, r.backpackLevel)
         ({"_costUpgrade", "upgradePrice"}, r.upgradePrice)
         ({"_gold_Start_cost_Upgrade", "baseUpgradePrice"}, r.baseUpgradePrice)
         ({"_dust", "experience"}, r.experience)
         ({"_gold", "gold"}, r.gold)
         ({"_tree", "wood"}, r.wood)
         ({"_stone", "stone"}, r.stone)
         ({"_steel", "steel"}, r.steel)
         ({"_maxBackAPcTemp", "freeVolume"}, r.freeVolume)
         ({"_maxBackPacUpgrade", "volume"}, r.volume);
    }
};

// The character's own characteristics, without item bonuses.
struct Characteristic {
    float health = 0.0f;
    float moveSpeed = 0.0f;
    float armor = 0.0f;
    float regen = 0.0f;
    float attackDamage = 0.0f;
    float attackSpeed = 0.0f;
    float treeGathering = 0.0f;
    float stoneGathering = 0.0f;
    float steelGathering = 0.0f;

    static constexpr std::string_view kRecordName = "Characteristic";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f({"_chHelth", "health"}, r.health)
         ({"_chSpeedMove", "moveSpeed"}, r.moveSpeed)
         ({"_chArmor", "armor"}, r.armor)
         ({"_chRegen", "regen"}, r.regen)
         ({"_chAtacaDamade", "attackDamage"}, r.attackDamage)
         ({"_chSpeedAtaka", "attackSpeed"}, r.attackSpeed)
         ({"_chTreesGet", "treeGathering"}, r.treeGathering)
         ({"_chStoneGet", "stoneGathering"}, r.stoneGathering)
         ({"_chlStellGet", "steelGathering"}, r.steelGathering);
    }
};

// One bonus characteristic of an item.
struct ItemBonus {
    BonusKind kind = BonusKind::AttackSpeed;
    float points = 0.0f;
    bool upgradable = false;  // an item upgrade raises this bonus

    static constexpr std::string_view kRecordName = "Achivka";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f({"_upgradeChouse", "kind"}, r.kind)
         ({"_point", "points"}, r.points)
         ({"_upgrade", "upgradable"}, r.upgradable);
    }
};

// An item the player owns, equipped or in the inventory. The equipment side
// makes one from a world item (ItemTemplate::ToSaveRecord).
struct SavedItem {
    int nameId = 0;              // item-name text id
    NullableString iconName = "";  // name of the icon picture in GameState::itemIcons; null: no icon
    SlotItem slot = SlotItem::Close;
    ItemCategory category = ItemCategory::Clothes;
    ExclusiveCategory rarity = ExclusiveCategory::Bronze;
    WeaponOrTool weaponOrTool = WeaponOrTool::Club;
    int level = 0;
    int maxLevel = 0;
    int startPrice = 0;
    int price = 0;
    Ref<List<ItemBonus>> bonuses;

    static constexpr std::string_view kRecordName = "SaveItemObg";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f({"_nameItem", "nameId"}, r.nameId)
         ({"_iconName", "iconName"}, r.iconName)
         ({"_slotItem", "slot"}, r.slot)
         ({"_itemCategory", "category"}, r.category)
         ({"_excluCategory", "rarity"}, r.rarity)
         ({"_weaponToolChouse", "weaponOrTool"}, r.weaponOrTool)
         ({"_levelItem", "level"}, r.level)
         ({"_maxLevelItem", "maxLevel"}, r.maxLevel)
         ({"_startCost", "startPrice"}, r.startPrice)
         ({"_cost", "price"}, r.price)
         ({"_achivkaList", "bonuses"}, r.bonuses);
    }
};

// Saved state of one production building. The building component's fields
// of the same names are copied by the purchase.
struct ProductionSiteRecord {
    Building building = Building::Sawmill;
    float amountProduced = 0.0f;   // product waiting in storage
    float storageVolume = 0.0f;    // storage capacity
    float level = 0.0f;
    float maxLevel = 0.0f;
    float amountPerStep = 0.0f;      // product per production step
    float secondsPerStep = 0.0f;  // seconds of real time per production step
    float startUpgradePrice = 0.0f;
    float upgradePriceGold = 0.0f;  // gold price of the next upgrade
    float autoDeliveryPrice = 0.0f;      // gold price of automatic delivery
    bool isActive = false;           // built
    int siteNumber = 0;         // the building's number within its scene

    static constexpr std::string_view kRecordName = "BuildingHomesSave";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f({"_building", "building"}, r.building)
         ({"_amountProduced", "amountProduced"}, r.amountProduced)
         ({"_storegeVolume", "storageVolume"}, r.storageVolume)
         ({"_level", "level"}, r.level)
         ({"_maxLevel", "maxLevel"}, r.maxLevel)
         ({"_miningInSec", "amountPerStep"}, r.amountPerStep)
         ({"_speedProduction", "secondsPerStep"}, r.secondsPerStep)
         ({"_startCostGoldUpgrade", "startUpgradePrice"}, r.startUpgradePrice)
         ({"_costGoldUpgrade", "upgradePriceGold"}, r.upgradePriceGold)
         ({"_costAutoGet", "autoDeliveryPrice"}, r.autoDeliveryPrice)
         ({"_active", "isActive"}, r.isActive)
         ({"_identifNamber", "siteNumber"}, r.siteNumber);
    }
};

// Saved state of a building without levels (shop, bridge).
struct FixedSiteRecord {
    Building building = Building::Shop;
    int siteNumber = 0;
    bool isActive = false;

    static constexpr std::string_view kRecordName = "BuildingNoUpdateSave";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f({"_building", "building"}, r.building)
         ({"_identifNamber", "siteNumber"}, r.siteNumber)
         ({"_active", "isActive"}, r.isActive);
    }
};

// Cooldown state of one dungeon entrance.
struct DungeonEntranceRecord {
    int cooldownSeconds = 0;  // whole seconds of cooldown left
    int timesEntered = 0;  // times the dungeon was entered

    DungeonEntranceRecord() = default;
    DungeonEntranceRecord(int cooldownSeconds, int timesEntered) : cooldownSeconds(cooldownSeconds), timesEntered(timesEntered) {}

    static constexpr std::string_view kRecordName = "DangeEnterSave";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f({"_timeWiate", "cooldownSeconds"}, r.cooldownSeconds)
         ({"_timeEnter", "timesEntered"}, r.timesEntered);
    }
};

}  // namespace outpost
