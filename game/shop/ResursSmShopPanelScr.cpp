/*
 * Fills one resource row and sells its whole stock. UPdateParametr copies stock and unit price
 * into the row and TextUpdate draws the labels from those copies, so they can lag behind the
 * treasury until the row is filled again or sold. SellAll reads the treasury afresh, while
 * SortPanelOpen passes on just the resource.
 */
#include "game/shop/ResursSmShopPanelScr.h"

#include "engine/scene/component_registry.h"
#include "game/shop/ShopUi.h"
#include "game/shop/SortSellPanel.h"
#include "game/state/Str.h"

namespace outpost {

OUTPOST_COMPONENT(ResursSmShopPanelScr)

void ResursSmShopPanelScr::DeclareFields(engine::Fields& f) {
    f("_icon", _icon)("_amount_Text", _amount_Text)("_cost_Text", _cost_Text)("_sum_Text", _sum_Text)(
        "_SellSelect_Panel", _SellSelect_Panel)("_sellAll", _sellAll)("_resurse", _resurse)("_amount", _amount)(
        "_cost", _cost);
}

void ResursSmShopPanelScr::OnStart() {
    if (_sellAll) _sellAll->onClick.Subscribe(this, &ResursSmShopPanelScr::SellAll);
    if (_SellSelect_Panel) _SellSelect_Panel->onClick.Subscribe(this, &ResursSmShopPanelScr::SortPanelOpen);
}

void ResursSmShopPanelScr::UPdateParametr(Resurse _resurses) {
    _resurse = _resurses;
    const float* stock = shop_ui::Stock(_resurse);
    _amount = stock ? *stock : 0.0f;
    _cost = shop_ui::UnitPrice(_resurse);
    // The enum value doubles as the picture index; one past the end of the list keeps the previous
    // picture.
    const auto i = static_cast<std::size_t>(_resurse);
    if (_icon && i < AllScore::_sprResurs.size()) _icon->SetSprite(AllScore::_sprResurs[i]);
    TextUpdate();
}

void ResursSmShopPanelScr::TextUpdate() {
    shop_ui::SetLabel(_amount_Text, FormatDefault(_amount));
    shop_ui::SetLabel(_cost_Text, "1 =" + FormatDefault(_cost));
    shop_ui::SetLabel(_sum_Text, FormatDefault(_amount * _cost));
}

void ResursSmShopPanelScr::SellAll() {
    float* stock = shop_ui::Stock(_resurse);
    if (!stock) return;
    // Replaces the copy, which may be old: filled at 50 with 30 delivered since, the sale covers
    // 80.
    _amount = *stock;
    shop_ui::AddGold(_amount * _cost);
    _amount = 0.0f;
    *stock = 0.0f;
    TextUpdate();
}

void ResursSmShopPanelScr::SortPanelOpen() {
    if (SortSellPanel* sort = GetRuntime().FindObjectOfType<SortSellPanel>()) sort->SortPanelInfoOpen(_resurse);
}

}  // namespace outpost
