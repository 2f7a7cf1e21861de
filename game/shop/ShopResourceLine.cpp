#include "game/shop/ShopResourceLine.h"

#include "engine/scene/component_registry.h"
#include "game/shop/ShopStock.h"
#include "game/shell/PanelUi.h"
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
    const float* stock = shop_stock::Stock(resource);
    amount = stock ? *stock : 0.0f;
    price = shop_stock::UnitPrice(resource);
    const auto i = static_cast<std::size_t>(resource);
    if (icon && i < GameState::resourcePictures.size()) icon->SetSprite(GameState::resourcePictures[i]);
    TextUpdate();
}

void ShopResourceLine::TextUpdate() {
    panel_ui::SetLabel(amountText, FormatDefault(amount));
    panel_ui::SetLabel(priceText, "1 =" + FormatDefault(price));
    panel_ui::SetLabel(sumText, FormatDefault(amount * price));
}

void ShopResourceLine::SellAll() {
    float* stock = shop_stock::Stock(resource);
    if (!stock) return;
    amount = *stock;
    shop_stock::GoldPickup(amount * price);
    amount = 0.0f;
    *stock = 0.0f;
    TextUpdate();
}

void ShopResourceLine::PartialSaleOpen() {
    if (PartialSalePanel* sort = GetRuntime().FindObjectOfType<PartialSalePanel>()) sort->PartialSaleInfoOpen(resource);
}

}  // namespace outpost
