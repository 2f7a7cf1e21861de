#pragma once
// One item icon of the backpack screen: an equipped item (in its slot's
// image) or an inventory item (in its category's container).
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"

namespace outpost {

class ItemIconPrefScr : public engine::ComponentOf<ItemIconPrefScr> {
public:
    int _SlotOrInventar = 0;  // 0: equipped, 1: in the inventory list
    int _IteMNamber = 0;      // the slot key, or the index in the inventory list
    engine::Image* _icon_Image = nullptr;
    engine::LabelBase* _levelText = nullptr;
    engine::Image* _upImage = nullptr;  // shown when the next upgrade is affordable

    // The icon's button: opens the upgrade and equip panel for this item.
    void PressButton();

    void DeclareFields(engine::Fields& f) override;
};

// Marks a category panel of the backpack screen; nothing more.
class ItemPanelAllCategorScr : public engine::ComponentOf<ItemPanelAllCategorScr> {};

}  // namespace outpost
