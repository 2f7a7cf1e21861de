/*
 * Checks the values of one item and copies them into a save record. The icon name and the current
 * price are derived on start, so ToSaveRecord gives a complete record only after OnStart has run.
 */
#include "game/equipment/ItemTemplate.h"

#include "game/shell/Language.h"
#include "game/state/LevelUp.h"

namespace outpost {

std::string ItemTemplate::CheckFields() const {
    // Id 0 counts as not set. With a table of 100 entries, ids 1 to 99 would pass.
    if (nameId <= 0 || nameId >= kTextTableSize) {
        return "no item name id: _nameItem is " + std::to_string(nameId) + ", an id of the item-name table (1 to " +
               std::to_string(kTextTableSize - 1) + ") is needed";
    }
    if (!iconSprite) return "no icon: iconSprite is null";
    // The start price is passed as the current price too, since OnStart makes the two equal.
    if (std::string problem = LevelUp::UpgradeProblem(level, maxLevel, startPrice, startPrice);
        !problem.empty()) {
        return "_levelItem, maxLevel or startPrice: " + problem;
    }
    return {};
}

void ItemTemplate::DeclareFields(engine::Fields& f) {
    f("nameId", nameId)("iconSprite", iconSprite)("iconName", iconName)("slot", slot)(
        "category", category)("rarity", rarity)("weaponOrTool",
                                                                                  weaponOrTool)(
        "level", level)("maxLevel", maxLevel)("startPrice", startPrice)("price", price)(
        "bonuses", bonuses);
}

Ref<SavedItem> ItemTemplate::ToSaveRecord() const {
    auto record = std::make_shared<SavedItem>();
    record->nameId = nameId;
    record->iconName = iconName;
    record->slot = slot;
    record->category = category;
    record->rarity = rarity;
    record->weaponOrTool = weaponOrTool;
    record->level = level;
    record->maxLevel = maxLevel;
    record->startPrice = startPrice;
    record->price = price;
    record->bonuses = bonuses;
    return record;
}

void ItemTemplate::OnStart() {
    iconName = iconSprite ? iconSprite->name : std::string();
    // Overwrites whatever the price field was loaded with, so editing that field alone does not
    // change the first upgrade price.
    price = startPrice;
}

}  // namespace outpost

#include "engine/scene/component_registry.h"
OUTPOST_COMPONENT(outpost::ItemTemplate)
