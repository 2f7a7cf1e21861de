/*
 * Passes a press on a backpack icon to the BackpackScreen, together with the two numbers that
 * identify the icon's item.
 */
#include "game/equipment/ItemIcon.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "game/equipment/BackpackScreen.h"

namespace outpost {

OUTPOST_COMPONENT(ItemIcon)
OUTPOST_COMPONENT(ItemCategoryPanel)

namespace {

[[maybe_unused]] const bool actionsOfItemIcon = [] {
    engine::ui::Actions::Register("ItemIcon", "PressButton", &ItemIcon::PressButton);
    return true;
}();

}  // namespace

void ItemIcon::PressButton() {
    if (auto* inventory = GetRuntime().FindObjectOfType<BackpackScreen>()) {
        // The pair is needed as a whole: 0 and 3 mean slot 3, while 1 and 3 mean the fourth
        // inventory entry.
        inventory->ItemPanelOn(slotOrInventory, itemNumber);
    }
}

void ItemIcon::DeclareFields(engine::Fields& f) {
    f("slotOrInventory", slotOrInventory)("itemNumber", itemNumber)("iconPicture", iconPicture)(
        "levelLabel", levelLabel)("upgradeImage", upgradeImage);
}

}  // namespace outpost
