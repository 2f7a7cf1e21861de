#pragma once
// The records of the game state. They are the records of the save file too.
// Records are plain data shared by reference (Ref<T>), never copied.
//
// Each record describes its saved members once, in Describe, by the names
// the file uses and in the order the file writes them:
//
//   template <class Self, class F>
//   static void Describe(Self& r, F& f) { f("_timeWiate", r._timeWiate)("_timeEnter", r._timeEnter); }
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
struct Kazna {
    float _lvPresNeedDust = 100.0f;  // experience needed for the next level
    int _LvPers = 0;                 // character level
    float _dustTotal = 0.0f;         // experience gathered towards the next level
    float _goldTotal = 0.0f;
    float _treeTotal = 0.0f;
    float _stonesTotal = 0.0f;
    float _steelTotal = 0.0f;

    static constexpr std::string_view kRecordName = "Kazna";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f("_lvPresNeedDust", r._lvPresNeedDust)("_LvPers", r._LvPers)("_dustTotal", r._dustTotal)(
            "_goldTotal", r._goldTotal)("_treeTotal", r._treeTotal)("_stonesTotal", r._stonesTotal)(
            "_steelTotal", r._steelTotal);
    }
};

// What the player carries, and the backpack's size. Only wood, stone and iron
// take volume.
struct BackPac {
    int _levelBacPac = 1;
    float _costUpgrade = 100.0f;             // gold price of the next upgrade
    float _gold_Start_cost_Upgrade = 100.0f;  // base of the upgrade prices
    float _dust = 0.0f;
    float _gold = 0.0f;
    float _tree = 0.0f;
    float _stone = 0.0f;
    float _steel = 0.0f;
    float _maxBackAPcTemp = 75.0f;     // free volume left
    float _maxBackPacUpgrade = 75.0f;  // volume

    static constexpr std::string_view kRecordName = "BackPac";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f("_levelBacPac", r._levelBacPac)("_costUpgrade", r._costUpgrade)(
            "_gold_Start_cost_Upgrade", r._gold_Start_cost_Upgrade)("_dust", r._dust)("_gold", r._gold)(
            "_tree", r._tree)("_stone", r._stone)("_steel", r._steel)("_maxBackAPcTemp", r._maxBackAPcTemp)(
            "_maxBackPacUpgrade", r._maxBackPacUpgrade);
    }
};

// The character's own characteristics, without item bonuses.
struct Characteristic {
    float _chHelth = 0.0f;
    float _chSpeedMove = 0.0f;
    float _chArmor = 0.0f;
    float _chRegen = 0.0f;
    float _chAtacaDamade = 0.0f;
    float _chSpeedAtaka = 0.0f;
    float _chTreesGet = 0.0f;
    float _chStoneGet = 0.0f;
    float _chlStellGet = 0.0f;

    static constexpr std::string_view kRecordName = "Characteristic";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f("_chHelth", r._chHelth)("_chSpeedMove", r._chSpeedMove)("_chArmor", r._chArmor)("_chRegen", r._chRegen)(
            "_chAtacaDamade", r._chAtacaDamade)("_chSpeedAtaka", r._chSpeedAtaka)("_chTreesGet", r._chTreesGet)(
            "_chStoneGet", r._chStoneGet)("_chlStellGet", r._chlStellGet);
    }
};

// One bonus characteristic of an item.
struct Achivka {
    UpgradeChouse _upgradeChouse = UpgradeChouse::SpeedAtaka;
    float _point = 0.0f;
    bool _upgrade = false;  // an item upgrade raises this bonus

    static constexpr std::string_view kRecordName = "Achivka";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f("_upgradeChouse", r._upgradeChouse)("_point", r._point)("_upgrade", r._upgrade);
    }
};

// An item the player owns, equipped or in the inventory. The equipment side
// makes one from a world item (ItemGO::ToSaveRecord).
struct SaveItemObg {
    int _nameItem = 0;              // item-name text id
    NullableString _iconName = "";  // name of the icon picture in AllScore::_allItemSprite; null: no icon
    SlotItem _slotItem = SlotItem::Close;
    ItemCategory _itemCategory = ItemCategory::Clothes;
    ExclusiveCategory _excluCategory = ExclusiveCategory::Bronze;
    WeaponToolChouse _weaponToolChouse = WeaponToolChouse::Dubina;
    int _levelItem = 0;
    int _maxLevelItem = 0;
    int _startCost = 0;
    int _cost = 0;
    Ref<List<Achivka>> _achivkaList;

    static constexpr std::string_view kRecordName = "SaveItemObg";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f("_nameItem", r._nameItem)("_iconName", r._iconName)("_slotItem", r._slotItem)(
            "_itemCategory", r._itemCategory)("_excluCategory", r._excluCategory)(
            "_weaponToolChouse", r._weaponToolChouse)("_levelItem", r._levelItem)("_maxLevelItem", r._maxLevelItem)(
            "_startCost", r._startCost)("_cost", r._cost)("_achivkaList", r._achivkaList);
    }
};

// Saved state of one production building. The building component's fields
// of the same names are copied by the purchase.
struct BuildingHomesSave {
    Building _building = Building::Sawmill;
    float _amountProduced = 0.0f;   // product waiting in storage
    float _storegeVolume = 0.0f;    // storage capacity
    float _level = 0.0f;
    float _maxLevel = 0.0f;
    float _miningInSec = 0.0f;      // product per production step
    float _speedProduction = 0.0f;  // seconds of real time per production step
    float _startCostGoldUpgrade = 0.0f;
    float _costGoldUpgrade = 0.0f;  // gold price of the next upgrade
    float _costAutoGet = 0.0f;      // gold price of automatic delivery
    bool _active = false;           // built
    int _identifNamber = 0;         // the building's number within its scene

    static constexpr std::string_view kRecordName = "BuildingHomesSave";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f("_building", r._building)("_amountProduced", r._amountProduced)("_storegeVolume", r._storegeVolume)(
            "_level", r._level)("_maxLevel", r._maxLevel)("_miningInSec", r._miningInSec)(
            "_speedProduction", r._speedProduction)("_startCostGoldUpgrade", r._startCostGoldUpgrade)(
            "_costGoldUpgrade", r._costGoldUpgrade)("_costAutoGet", r._costAutoGet)("_active", r._active)(
            "_identifNamber", r._identifNamber);
    }
};

// Saved state of a building without levels (shop, bridge).
struct BuildingNoUpdateSave {
    Building _building = Building::Shop;
    int _identifNamber = 0;
    bool _active = false;

    static constexpr std::string_view kRecordName = "BuildingNoUpdateSave";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f("_building", r._building)("_identifNamber", r._identifNamber)("_active", r._active);
    }
};

// Cooldown state of one dungeon entrance.
struct DangeEnterSave {
    int _timeWiate = 0;  // whole seconds of cooldown left
    int _timeEnter = 0;  // times the dungeon was entered

    DangeEnterSave() = default;
    DangeEnterSave(int timeWiate, int timeEnter) : _timeWiate(timeWiate), _timeEnter(timeEnter) {}

    static constexpr std::string_view kRecordName = "DangeEnterSave";
    template <class Self, class F>
    static void Describe(Self& r, F& f) {
        f("_timeWiate", r._timeWiate)("_timeEnter", r._timeEnter);
    }
};

}  // namespace outpost
