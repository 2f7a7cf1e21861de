#pragma once
// The records of the game state. They are the records of the save file too:
// the member order below is the order the save file writes. Records are plain
// data shared by reference (Ref<T>), never copied.
#include <string>

#include "game/state/Collections.h"
#include "game/state/Enums.h"

namespace outpost {

class ItemGO;

// The camp treasury and the character's level.
struct Kazna {
    float _lvPresNeedDust = 100.0f;  // experience needed for the next level
    int _LvPers = 0;                 // character level
    float _dustTotal = 0.0f;         // experience gathered towards the next level
    float _goldTotal = 0.0f;
    float _treeTotal = 0.0f;
    float _stonesTotal = 0.0f;
    float _steelTotal = 0.0f;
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
};

// One bonus characteristic of an item.
struct Achivka {
    UpgradeChouse _upgradeChouse = UpgradeChouse::SpeedAtaka;
    float _point = 0.0f;
    bool _upgrade = false;  // an item upgrade raises this bonus
};

// An item the player owns, equipped or in the inventory.
struct SaveItemObg {
    int _nameItem = 0;         // item-name text id
    std::string _iconName;     // name of the icon picture in AllScore::_allItemSprite
    SlotItem _slotItem = SlotItem::Close;
    ItemCategory _itemCategory = ItemCategory::Clothes;
    ExclusiveCategory _excluCategory = ExclusiveCategory::Bronze;
    WeaponToolChouse _weaponToolChouse = WeaponToolChouse::Dubina;
    int _levelItem = 0;
    int _maxLevelItem = 0;
    int _startCost = 0;
    int _cost = 0;
    Ref<List<Achivka>> _achivkaList;

    SaveItemObg() = default;
    // A record of a world item: copies its values and takes over its bonus
    // list itself (the same list and bonuses, not copies).
    explicit SaveItemObg(const ItemGO& item);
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
};

// Saved state of a building without levels (shop, bridge).
struct BuildingNoUpdateSave {
    Building _building = Building::Shop;
    int _identifNamber = 0;
    bool _active = false;
};

// Cooldown state of one dungeon entrance.
struct DangeEnterSave {
    int _timeWiate = 0;  // whole seconds of cooldown left
    int _timeEnter = 0;  // times the dungeon was entered

    DangeEnterSave() = default;
    DangeEnterSave(int timeWiate, int timeEnter) : _timeWiate(timeWiate), _timeEnter(timeEnter) {}
};

}  // namespace outpost
