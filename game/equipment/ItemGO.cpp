/*
 * Checks an item template's fields, derives its icon name and price on start, and turns the
 * component into a save record.
 */
#include "game/equipment/ItemGO.h"

#include "game/flow/Leng_select.h"
#include "game/state/LevelUp.h"

namespace outpost {

// Returns the first problem found, or an empty string when the item is usable; later checks are
// not reached after a failure.
std::string ItemGO::CheckFields() const {
    if (_nameItem <= 0 || _nameItem >= kTextTableSize) {
        return "no item name id: _nameItem is " + std::to_string(_nameItem) + ", an id of the item-name table (1 to " +
               std::to_string(kTextTableSize - 1) + ") is needed";
    }
    if (!_iconSprite) return "no icon: _iconSprite is null";
    // The start cost is passed as the current price too, because OnStart sets _cost to that same
    // value.
    if (std::string problem = LevelUp::UpgradeProblem(_levelItem, _maxLevelItem, _startCost, _startCost);
        !problem.empty()) {
        return "_levelItem, _maxLevelItem or _startCost: " + problem;
    }
    return {};
}

void ItemGO::DeclareFields(engine::Fields& f) {
    f("_nameItem", _nameItem)("_iconSprite", _iconSprite)("_iconName", _iconName)("_slotItem", _slotItem)(
        "_itemCategory", _itemCategory)("_exclusiveCategory", _exclusiveCategory)("_weaponToolChouse",
                                                                                  _weaponToolChouse)(
        "_levelItem", _levelItem)("_maxLevelItem", _maxLevelItem)("_startCost", _startCost)("_cost", _cost)(
        "_achivkaList", _achivkaList);
}

Ref<SaveItemObg> ItemGO::ToSaveRecord() const {
    // _iconName and _cost are copied as they stand, so OnStart should have run before this call
    // for them to match the sprite and the start cost.
    auto record = std::make_shared<SaveItemObg>();
    record->_nameItem = _nameItem;
    record->_iconName = _iconName;
    record->_slotItem = _slotItem;
    record->_itemCategory = _itemCategory;
    record->_excluCategory = _exclusiveCategory;
    record->_weaponToolChouse = _weaponToolChouse;
    record->_levelItem = _levelItem;
    record->_maxLevelItem = _maxLevelItem;
    record->_startCost = _startCost;
    record->_cost = _cost;
    record->_achivkaList = _achivkaList;
    return record;
}

// Overwrites whatever the declared fields gave these two. An item without a sprite gets an empty
// icon name.
void ItemGO::OnStart() {
    _iconName = _iconSprite ? _iconSprite->name : std::string();
    _cost = _startCost;
}

}  // namespace outpost

#include "engine/scene/component_registry.h"
OUTPOST_COMPONENT(outpost::ItemGO)
