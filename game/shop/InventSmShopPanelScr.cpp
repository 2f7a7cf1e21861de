/*
 * Shows one inventory item as a line in the shop and sells it on a press. InfoUpdate turns an
 * index into a weak reference to the item, and SellItem works from that reference, because indexes
 * shift whenever an item leaves the list. A sale adds the gold, erases the entry and then calls
 * the Shop in the scene.
 */
#include "game/shop/InventSmShopPanelScr.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/component_registry.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopUi.h"
#include "game/state/Enums.h"

namespace outpost {

OUTPOST_COMPONENT(InventSmShopPanelScr)

namespace {

const char* RarityName(ExclusiveCategory c) {
    switch (c) {
        case ExclusiveCategory::Bronze: return "Bronze";
        case ExclusiveCategory::Silver: return "Silver";
        case ExclusiveCategory::Gold: return "Gold";
        case ExclusiveCategory::Platinum: return "Platinum";
    }
    // Reached by a value outside the four categories, which leaves the rarity blank.
    return "";
}

}  // namespace

void InventSmShopPanelScr::DeclareFields(engine::Fields& f) {
    f("_iconSprite", _iconSprite)("_nameItem", _nameItem)("_levelItem_exclusiveCategory",
                                                          _levelItem_exclusiveCategory)("_costItem", _costItem)(
        "_sellButton", _sellButton)("_namberItem", _namberItem);
}

void InventSmShopPanelScr::OnStart() {
    if (_sellButton) _sellButton->onClick.Subscribe(this, &InventSmShopPanelScr::SellItem);
}

// An index out of range or an empty slot changes nothing but _namberItem.
void InventSmShopPanelScr::InfoUpdate(int _namber) {
    _namberItem = _namber;
    const auto& items = AllScore::_ItemObgAllInventa;
    if (!items || _namber < 0 || _namber >= static_cast<int>(items->size())) return;
    const Ref<SaveItemObg>& s = (*items)[static_cast<std::size_t>(_namber)];
    if (!s) return;
    _item = s;
    if (_iconSprite && s->_iconName) {
        // Finds the picture by name; when none matches, the image keeps the sprite it had.
        for (const engine::Picture* p : AllScore::_allItemSprite) {
            if (p && p->name == *s->_iconName) {
                _iconSprite->SetSprite(p);
                break;
            }
        }
    }
    shop_ui::SetLabel(_nameItem, Leng_select::TextRetern(ChouseText::_itemName, s->_nameItem).value_or(""));
    shop_ui::SetLabel(_levelItem_exclusiveCategory,
                      "Level: " + std::to_string(s->_levelItem) + " \n " + RarityName(s->_excluCategory));
    shop_ui::SetLabel(_costItem, std::to_string(s->_cost));
}

void InventSmShopPanelScr::SellItem() {
    // The strong reference keeps the item alive until the end of the sale, even after its entry is
    // erased.
    const Ref<SaveItemObg> item = _item.lock();
    auto& items = AllScore::_ItemObgAllInventa;
    if (!item || !items) return;
    // Compares pointers, not contents, so another item with the same name and level is not sold in
    // its place.
    const auto at = std::find(items->begin(), items->end(), item);
    if (at == items->end()) return;
    shop_ui::AddGold(static_cast<float>(item->_cost));
    items->erase(at);
    if (Shop* shop = GetRuntime().FindObjectOfType<Shop>()) shop->InventarAdd();
}

}  // namespace outpost
