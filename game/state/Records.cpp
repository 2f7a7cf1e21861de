/*
 * Fills an owned-item record from a world item, field by field; the bonus list is taken by
 * reference, so a change to its bonuses shows in both.
 */
#include "game/state/Records.h"

#include "game/equipment/ItemGO.h"

namespace outpost {

SaveItemObg::SaveItemObg(const ItemGO& item)
    : _nameItem(item._nameItem),
      _iconName(item._iconName),
      _slotItem(item._slotItem),
      _itemCategory(item._itemCategory),
      _excluCategory(item._exclusiveCategory),
      _weaponToolChouse(item._weaponToolChouse),
      _levelItem(item._levelItem),
      _maxLevelItem(item._maxLevelItem),
      _startCost(item._startCost),
      _cost(item._cost),
      _achivkaList(item._achivkaList) {}

}  // namespace outpost
