#pragma once
// One item icon of the backpack screen: an equipped item (in its slot's
// image) or an inventory item (in its category's container).
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"

namespace outpost {

class ItemIcon : public engine::ComponentOf<ItemIcon> {
public:
    int slotOrInventory = 0;  // 0: equipped, 1: in the inventory list
    int itemNumber = 0;      // the slot key, or the index in the inventory list
    engine::Image* iconPicture = nullptr;
    engine::LabelBase* levelLabel = nullptr;
    engine::Image* upgradeImage = nullptr;  // shown when the next upgrade is affordable

    // The icon's button: opens the upgrade and equip panel for this item.
    void PressButton();

    void DeclareFields(engine::Fields& f) override;
};

// Marks a category panel of the backpack screen; nothing more.
class ItemCategoryPanel : public engine::ComponentOf<ItemCategoryPanel> {};

}  // namespace outpost
