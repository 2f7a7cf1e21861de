#include "game/equipment/ItemGO.h"

namespace outpost {

void ItemGO::DeclareFields(engine::Fields& f) {
    f("_nameItem", _nameItem)("_iconSprite", _iconSprite)("_iconName", _iconName)("_slotItem", _slotItem)(
        "_itemCategory", _itemCategory)("_exclusiveCategory", _exclusiveCategory)("_weaponToolChouse",
                                                                                  _weaponToolChouse)(
        "_levelItem", _levelItem)("_maxLevelItem", _maxLevelItem)("_startCost", _startCost)("_cost", _cost)(
        "_achivkaList", _achivkaList);
}

void ItemGO::OnStart() {
    _iconName = _iconSprite ? _iconSprite->name : std::string();
    _cost = _startCost;
}

}  // namespace outpost

#include "engine/scene/component_registry.h"
OUTPOST_COMPONENT(outpost::ItemGO)
