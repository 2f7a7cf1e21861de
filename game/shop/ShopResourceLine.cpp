/*
 * Draws one resource with its stock, price and value, and turns the whole stock into gold on a
 * press. UpdateParameters takes a snapshot of stock and price, and TextUpdate prints it. SellAll
 * replaces the snapshot's amount with the live stock before paying, but keeps the price read when
 * the line was filled.
 */
#include "game/shop/ShopResourceLine.h"

#include "engine/scene/component_registry.h"
#include "game/shop/ShopUi.h"
#include "game/shop/PartialSalePanel.h"
#include "game/state/NumberText.h"

namespace outpost {

OUTPOST_COMPONENT(ShopResourceLine)

void ShopResourceLine::DeclareFields(engine::Fields& f) {
    f("icon", icon)("amountText", amountText)("priceText", priceText)("sumText", sumText)(
        "partialSalePanel", partialSalePanel)("sellAll", sellAll)("resource", resource)("amount", amount)(
        "price", price);
}

void ShopResourceLine::OnStart() {
    if (sellAll) sellAll->onClick.Subscribe(this, &ShopResourceLine::SellAll);
    if (partialSalePanel) partialSalePanel->onClick.Subscribe(this, &ShopResourceLine::PartialSaleOpen);
}

void ShopResourceLine::UpdateParameters(Resource resources) {
    resource = resources;
    const float* stock = shop_ui::Stock(resource);
    // Without a treasury, or for a value that has no stock, the line shows 0.
    amount = stock ? *stock : 0.0f;
    price = shop_ui::UnitPrice(resource);
    const auto i = static_cast<std::size_t>(resource);
    // The resource's numeric value selects the picture, so the list must follow the enum's order.
    if (icon && i < GameState::resourcePictures.size()) icon->SetSprite(GameState::resourcePictures[i]);
    TextUpdate();
}

void ShopResourceLine::TextUpdate() {
    shop_ui::SetLabel(amountText, FormatDefault(amount));
    shop_ui::SetLabel(priceText, "1 =" + FormatDefault(price));
    shop_ui::SetLabel(sumText, FormatDefault(amount * price));
}

void ShopResourceLine::SellAll() {
    float* stock = shop_ui::Stock(resource);
    if (!stock) return;
    amount = *stock;
    shop_ui::GoldPickup(amount * price);
    // The copy and the treasury both go to zero, so the line shows 0 and a second press adds no
    // gold.
    amount = 0.0f;
    *stock = 0.0f;
    TextUpdate();
}

void ShopResourceLine::PartialSaleOpen() {
    if (PartialSalePanel* sort = GetRuntime().FindObjectOfType<PartialSalePanel>()) sort->PartialSaleInfoOpen(resource);
}

}  // namespace outpost
