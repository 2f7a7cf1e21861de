/*
 * Shows and hides the shop window and fills its single line container with either resources or
 * inventory items. The shopOpen event leads to OpenShop, which starts on the resources tab; the
 * tab buttons switch by clearing the container and building new lines. Each line is told its
 * resource or index right after it is instantiated and handles its own selling from then on. No
 * list is kept between tabs, so calling a tab method again is how the lines are refreshed.
 */
#include "game/shop/Shop.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/actions.h"
#include "game/shell/EventHub.h"
#include "game/shop/ShopItemLine.h"
#include "game/shop/ShopResourceLine.h"
#include "game/shop/ShopStock.h"
#include "game/shell/PanelUi.h"
#include "game/shop/PartialSalePanel.h"

namespace outpost {

OUTPOST_COMPONENT(Shop)

namespace {

// The initialiser runs for its side effect, registering the action by name; the flag itself
// carries no information.
[[maybe_unused]] const bool actionsOfShop = [] {
    engine::ui::Actions::Register("Shop", "CloseShop", &Shop::CloseShop);
    return true;
}();

}  // namespace

void Shop::DeclareFields(engine::Fields& f) {
    f("shopBackground", shopBackground)("itemPanelObject", itemPanelObject)(
        "shopResourceLinePrefab", shopResourceLinePrefab)(
        "shopItemLinePrefab", shopItemLinePrefab)("resourceButton", resourceButton)(
        "inventoryButton", inventoryButton);
}

// Listens only while enabled; OnDisable must name the same object and method as this call.
void Shop::OnEnable() { EventHub::shopOpen.Subscribe(this, &Shop::OpenShop); }
void Shop::OnDisable() { EventHub::shopOpen.Unsubscribe(this, &Shop::OpenShop); }

void Shop::OnStart() {
    if (resourceButton) resourceButton->onClick.Subscribe(this, &Shop::AddResource);
    if (inventoryButton) inventoryButton->onClick.Subscribe(this, &Shop::AddToInventory);
    panel_ui::Show(shopBackground, false);
}

bool Shop::IsOpen() const { return shopBackground && shopBackground->ActiveSelf(); }

void Shop::OpenShop() {
    panel_ui::Show(shopBackground, true);
    AddResource();
}

void Shop::CloseShop() {
    if (PartialSalePanel* sort = GetRuntime().FindObjectOfType<PartialSalePanel>()) {
        panel_ui::Show(sort->partialSaleBackground, false);
    }
    panel_ui::Show(shopBackground, false);
}

void Shop::ClearItemPanelGO() { panel_ui::ClearChildren(itemPanelObject); }

void Shop::AddResource() {
    ClearItemPanelGO();
    // Checked after clearing, so a missing template leaves an empty tab rather than the other
    // tab's lines.
    if (!shopResourceLinePrefab || !itemPanelObject) return;
    for (Resource r : {Resource::Tree, Resource::Stone, Resource::Steel}) {
        // A resource priced at zero or below gets no line; written as a negation, the test also
        // drops a NaN price.
        if (!(shop_stock::UnitPrice(r) > 0.0f)) continue;
        engine::SceneObject* line = GetRuntime().Instantiate(*shopResourceLinePrefab, itemPanelObject);
        if (auto* s = line->GetComponent<ShopResourceLine>()) s->UpdateParameters(r);
    }
}

void Shop::AddToInventory() {
    ClearItemPanelGO();
    if (!shopItemLinePrefab || !itemPanelObject || !GameState::inventory) return;
    for (std::size_t i = 0; i < GameState::inventory->size(); ++i) {
        engine::SceneObject* line = GetRuntime().Instantiate(*shopItemLinePrefab, itemPanelObject);
        if (auto* s = line->GetComponent<ShopItemLine>()) s->InfoUpdate(static_cast<int>(i));
    }
}

}  // namespace outpost
