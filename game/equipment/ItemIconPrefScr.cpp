/*
 * Passes a press on a backpack icon to InventarUpgrade, which opens the upgrade panel for the item
 * the icon's two numbers identify.
 */
#include "game/equipment/ItemIconPrefScr.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/actions.h"
#include "game/equipment/InventarUpgrade.h"

namespace outpost {

OUTPOST_COMPONENT(ItemIconPrefScr)
OUTPOST_COMPONENT(ItemPanelAllCategorScr)

namespace {

[[maybe_unused]] const bool actionsOfItemIconPrefScr = [] {
    engine::ui::Actions::Register("ItemIconPrefScr", "PressButton", &ItemIconPrefScr::PressButton);
    return true;
}();

}  // namespace

void ItemIconPrefScr::PressButton() {
    // InventarUpgrade writes both numbers when it creates the icon. If no such screen is found,
    // the press has no effect.
    if (auto* inventory = GetRuntime().FindObjectOfType<InventarUpgrade>()) {
        inventory->UpgradePanleOn(_SlotOrInventar, _IteMNamber);
    }
}

void ItemIconPrefScr::DeclareFields(engine::Fields& f) {
    f("_SlotOrInventar", _SlotOrInventar)("_IteMNamber", _IteMNamber)("_icon_Image", _icon_Image)(
        "_levelText", _levelText)("_upImage", _upImage);
}

}  // namespace outpost
