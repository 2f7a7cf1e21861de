/*
 * Lets the player choose how much of a resource to sell and sells it for gold. Opening the panel
 * copies the stock into itemAmount and clears AmountForSale; plus and minus then move amounts
 * between these two, so their sum stays the same. The real stock is written only in SellProduct,
 * which takes the sold part out and reads the remainder back. Changes to the amounts end in
 * UpdateInfo, which redraws the labels.
 */
#include "game/shop/PartialSalePanel.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/ui/actions.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopStock.h"
#include "game/shell/PanelUi.h"
#include "game/state/NumberText.h"

namespace outpost {

OUTPOST_COMPONENT(PartialSalePanel)

namespace {

// The lambda runs during static initialisation and registers SelectStep under its class and method
// names; the bool exists only to make that call happen.
[[maybe_unused]] const bool actionsOfPartialSalePanel = [] {
    engine::ui::Actions::Register("PartialSalePanel", "SelectStep", &PartialSalePanel::SelectStep);
    return true;
}();

bool IsResource(Resource r) { return r == Resource::Tree || r == Resource::Stone || r == Resource::Steel; }

}  // namespace

void PartialSalePanel::DeclareFields(engine::Fields& f) {
    f("partialSaleBackground", partialSaleBackground)("resources", resources)("icon", icon)(
        "resourcePicture", resourcePicture)("totalAmount", totalAmount)("totalAmountText", totalAmountText)(
        "steps", steps)("amountForSaleText", amountForSaleText)("minusButton", minusButton)(
        "plusButton", plusButton)("goldTotalText", goldTotalText)("sellButton", sellButton)(
        "closeButton", closeButton);
}

// Subscribes on each activation, and OnDisable undoes exactly these four, so that switching the
// panel off and on does not pile up handlers. A button added here needs its line there too.
void PartialSalePanel::OnEnable() {
    if (minusButton) minusButton->onClick.Subscribe(this, &PartialSalePanel::DecreaseAmount);
    if (plusButton) plusButton->onClick.Subscribe(this, &PartialSalePanel::IncreaseAmount);
    if (closeButton) closeButton->onClick.Subscribe(this, &PartialSalePanel::ClosePanel);
    if (sellButton) sellButton->onClick.Subscribe(this, &PartialSalePanel::SellProduct);
    if (!steps.empty() && steps[0]) steps[0]->SetIsOn(true);
}

void PartialSalePanel::OnDisable() {
    if (minusButton) minusButton->onClick.Unsubscribe(this, &PartialSalePanel::DecreaseAmount);
    if (plusButton) plusButton->onClick.Unsubscribe(this, &PartialSalePanel::IncreaseAmount);
    if (closeButton) closeButton->onClick.Unsubscribe(this, &PartialSalePanel::ClosePanel);
    if (sellButton) sellButton->onClick.Unsubscribe(this, &PartialSalePanel::SellProduct);
}

void PartialSalePanel::OnStart() { panel_ui::Show(partialSaleBackground, false); }

// The resource must be set before TotalAmount, which loads stock, price and picture for it, and
// UpdateInfo comes last to show the result.
void PartialSalePanel::PartialSaleInfoOpen(Resource resource) {
    panel_ui::Show(partialSaleBackground, true);
    resources = resource;
    TotalAmount();
    plusAmount = 10.0f;
    // Marks the first step, the one for which SelectStep sets the same 10 as above.
    if (!steps.empty() && steps[0]) steps[0]->SetIsOn(true);
    UpdateInfo();
}

void PartialSalePanel::TotalAmount() {
    if (!IsResource(resources)) return;
    const float* stock = shop_stock::Stock(resources);
    // A resource without a stock counts as 0, which makes IncreaseAmount return at once.
    itemAmount = stock ? *stock : 0.0f;
    AmountForSale = 0.0f;
    unitPrice = shop_stock::UnitPrice(resources);
    // The enum value is the index, so resourcePicture has to follow the order of Resource; a list
    // that is too short leaves the icon as it was.
    const auto i = static_cast<std::size_t>(resources);
    if (icon && i < resourcePicture.size()) icon->SetSprite(resourcePicture[i]);
}

// Affects later presses only: the amount already chosen stays, and an unknown step keeps the
// current size.
void PartialSalePanel::SelectStep(int step) {
    switch (step) {
        case 0: plusAmount = 10.0f; break;
        case 1: plusAmount = 100.0f; break;
        case 2: plusAmount = 1000.0f; break;
        default: break;
    }
}

// Moves one step, or whatever is left when that is less: with 250 in stock and a step of 100, the
// chosen amount goes 100, 200, 250, and a fourth press does nothing.
void PartialSalePanel::IncreaseAmount() {
    if (itemAmount == 0.0f) return;
    if (itemAmount >= plusAmount) {
        AmountForSale += plusAmount;
        itemAmount -= plusAmount;
    } else {
        AmountForSale += itemAmount;
        itemAmount = 0.0f;
    }
    UpdateInfo();
}

// The reverse of IncreaseAmount, stopping at 0: from 250 with a step of 100 it goes 150, 50, 0.
void PartialSalePanel::DecreaseAmount() {
    if (AmountForSale == 0.0f) return;
    if (AmountForSale >= plusAmount) {
        AmountForSale -= plusAmount;
        itemAmount += plusAmount;
    } else {
        itemAmount += AmountForSale;
        AmountForSale = 0.0f;
    }
    UpdateInfo();
}

void PartialSalePanel::UpdateInfo() {
    // Both total labels show what remains after the chosen amount, not the full stock.
    panel_ui::SetLabel(totalAmount, FormatDefault(itemAmount));
    panel_ui::SetLabel(totalAmountText, FormatDefault(itemAmount));
    panel_ui::SetLabel(amountForSaleText, FormatDefault(AmountForSale));
    panel_ui::SetLabel(goldTotalText, FormatDefault(AmountForSale * unitPrice));
}

void PartialSalePanel::SellProduct() {
    float* stock = shop_stock::Stock(resources);
    if (!stock) return;
    // The stock may have shrunk since the panel was opened, so the sale is capped at what is there
    // now: with 200 chosen and 150 left, 150 are sold and paid for.
    const float sold = std::min(AmountForSale, *stock);
    shop_stock::GoldPickup(sold * unitPrice);
    *stock -= sold;
    itemAmount = *stock;
    AmountForSale = 0.0f;
    UpdateInfo();
}

// An amount chosen but not sold needs no return, since the stock was never reduced for it.
void PartialSalePanel::ClosePanel() {
    panel_ui::Show(partialSaleBackground, false);
    if (Shop* shop = GetRuntime().FindObjectOfType<Shop>()) shop->AddResource();
}

}  // namespace outpost
