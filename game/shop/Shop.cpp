#include "game/shop/Shop.h"

#include "engine/scene/component_registry.h"
#include "engine/ui/actions.h"
#include "game/flow/EventMenu.h"
#include "game/shop/InventSmShopPanelScr.h"
#include "game/shop/ResursSmShopPanelScr.h"
#include "game/shop/ShopUi.h"
#include "game/shop/SortSellPanel.h"

namespace outpost {

OUTPOST_COMPONENT(Shop)

namespace {

[[maybe_unused]] const bool actionsOfShop = [] {
    engine::ui::Actions::Register("Shop", "CloseShop", &Shop::CloseShop);
    return true;
}();

}  // namespace

void Shop::DeclareFields(engine::Fields& f) {
    f("SHop_Panl_bagr", SHop_Panl_bagr)("_itemPanl_GO", _itemPanl_GO)(
        "_resursSm_shop_panelPrefab", _resursSm_shop_panelPrefab)(
        "_inventSm_shop_panelPrefab", _inventSm_shop_panelPrefab)("_resurs_Button", _resurs_Button)(
        "_invent_Button", _invent_Button);
}

void Shop::OnEnable() { EventMenu::_shopOpen.Subscribe(this, &Shop::OpenShop); }
void Shop::OnDisable() { EventMenu::_shopOpen.Unsubscribe(this, &Shop::OpenShop); }

void Shop::OnStart() {
    if (_resurs_Button) _resurs_Button->onClick.Subscribe(this, &Shop::ResursAdd);
    if (_invent_Button) _invent_Button->onClick.Subscribe(this, &Shop::InventarAdd);
    shop_ui::Show(SHop_Panl_bagr, false);
}

bool Shop::IsOpen() const { return SHop_Panl_bagr && SHop_Panl_bagr->ActiveSelf(); }

void Shop::OpenShop() {
    shop_ui::Show(SHop_Panl_bagr, true);
    ResursAdd();
}

void Shop::CloseShop() {
    if (SortSellPanel* sort = GetRuntime().FindObjectOfType<SortSellPanel>()) {
        shop_ui::Show(sort->Sort_Sell_Panl_bagr, false);
    }
    shop_ui::Show(SHop_Panl_bagr, false);
}

void Shop::ClearItemPanelGO() { shop_ui::ClearChildren(_itemPanl_GO); }

void Shop::ResursAdd() {
    ClearItemPanelGO();
    if (!_resursSm_shop_panelPrefab || !_itemPanl_GO) return;
    for (Resurse r : {Resurse::Tree, Resurse::Stone, Resurse::Steel}) {
        if (!(shop_ui::UnitPrice(r) > 0.0f)) continue;
        engine::SceneObject* line = GetRuntime().Instantiate(*_resursSm_shop_panelPrefab, _itemPanl_GO);
        if (auto* s = line->GetComponent<ResursSmShopPanelScr>()) s->UPdateParametr(r);
    }
}

void Shop::InventarAdd() {
    ClearItemPanelGO();
    if (!_inventSm_shop_panelPrefab || !_itemPanl_GO || !AllScore::_ItemObgAllInventa) return;
    for (std::size_t i = 0; i < AllScore::_ItemObgAllInventa->size(); ++i) {
        engine::SceneObject* line = GetRuntime().Instantiate(*_inventSm_shop_panelPrefab, _itemPanl_GO);
        if (auto* s = line->GetComponent<InventSmShopPanelScr>()) s->InfoUpdate(static_cast<int>(i));
    }
}

}  // namespace outpost
