/*
 * Shows one inventory item and sells it. InfoUpdate turns an index into a record, keeps a weak
 * reference to it and fills the labels. SellItem works from that reference and not from the index,
 * because removing an item shifts the ones behind it. After a sale the shop rebuilds the whole
 * tab, which gives the remaining lines new indices.
 */
#include "game/shop/ShopItemLine.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/component_registry.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopUi.h"
#include "game/state/Enums.h"

namespace outpost {

OUTPOST_COMPONENT(ShopItemLine)

namespace {

const char* RarityName(ExclusiveCategory c) {
    switch (c) {
        case ExclusiveCategory::Bronze: return "Bronze";
        case ExclusiveCategory::Silver: return "Silver";
        case ExclusiveCategory::Gold: return "Gold";
        case ExclusiveCategory::Platinum: return "Platinum";
    }
    // Reached only by a value outside the four categories, which then shows as an empty rarity.
    return "";
}

}  // namespace

void ShopItemLine::DeclareFields(engine::Fields& f) {
    f("iconSprite", iconSprite)("nameId", nameId)("levelAndRarity",
                                                          levelAndRarity)("itemPrice", itemPrice)(
        "sellButton", sellButton)("itemNumber", itemNumber);
}

void ShopItemLine::OnStart() {
    if (sellButton) sellButton->onClick.Subscribe(this, &ShopItemLine::SellItem);
}

void ShopItemLine::InfoUpdate(int number) {
    itemNumber = number;
    const auto& items = GameState::inventory;
    // On a bad index the labels and the held record stay as they were; only itemNumber has
    // changed.
    if (!items || number < 0 || number >= static_cast<int>(items->size())) return;
    const Ref<SavedItem>& s = (*items)[static_cast<std::size_t>(number)];
    if (!s) return;
    itemRecord = s;
    if (iconSprite && s->iconName) {
        // Icons are matched by name and the first match wins; without a match the line keeps its
        // present picture.
        for (const engine::Picture* p : GameState::itemIcons) {
            if (p && p->name == *s->iconName) {
                iconSprite->SetSprite(p);
                break;
            }
        }
    }
    shop_ui::SetLabel(nameId, Language::TextOf(TextTableKind::ItemNames, s->nameId).value_or(""));
    shop_ui::SetLabel(levelAndRarity,
                      "Level: " + std::to_string(s->level) + " \n " + RarityName(s->rarity));
    shop_ui::SetLabel(itemPrice, std::to_string(s->price));
}

void ShopItemLine::SellItem() {
    const Ref<SavedItem> item = itemRecord.lock();
    auto& items = GameState::inventory;
    if (!item || !items) return;
    // Compares pointers, not contents, so of two items with equal values exactly the one shown is
    // sold.
    const auto at = std::find(items->begin(), items->end(), item);
    if (at == items->end()) return;
    shop_ui::GoldPickup(static_cast<float>(item->price));
    items->erase(at);
    // Stays last because the rebuild clears the container this line sits in.
    if (Shop* shop = GetRuntime().FindObjectOfType<Shop>()) shop->AddToInventory();
}

}  // namespace outpost
