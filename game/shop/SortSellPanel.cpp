/*
 * Splits one resource's stock into a part that stays and a part chosen for sale, then trades the
 * chosen part for gold. SortPanelInfoOpen reads the stock through AmountAll and resets the step;
 * PlassResurs and MinesResurse move amounts between _amountItem and AmountForSell_float without
 * touching the treasury. SellProdact alone changes the treasury, then reads the stock back as the
 * start of the next split. UpdateInfo has to follow each change, since the labels are drawn
 * nowhere else.
 */
#include "game/shop/SortSellPanel.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/ui/actions.h"
#include "game/shop/Shop.h"
#include "game/shop/ShopUi.h"
#include "game/state/Str.h"

namespace outpost {

OUTPOST_COMPONENT(SortSellPanel)

namespace {

// Runs during static initialisation, so that TugleSelect can be found by its registered name.
[[maybe_unused]] const bool actionsOfSortSellPanel = [] {
    engine::ui::Actions::Register("SortSellPanel", "TugleSelect", &SortSellPanel::TugleSelect);
    return true;
}();

bool IsResource(Resurse r) { return r == Resurse::Tree || r == Resurse::Stone || r == Resurse::Steel; }

}  // namespace

void SortSellPanel::DeclareFields(engine::Fields& f) {
    f("Sort_Sell_Panl_bagr", Sort_Sell_Panl_bagr)("_resurses", _resurses)("_icon", _icon)(
        "_spriteResurse", _spriteResurse)("_totalAmount", _totalAmount)("_totalAmount2", _totalAmount2)(
        "_togle", _togle)("_amountForSell_Text", _amountForSell_Text)("_minesButton", _minesButton)(
        "_palssButton", _palssButton)("_sumGoldTotal_Text", _sumGoldTotal_Text)("_sellButton", _sellButton)(
        "_closeButton", _closeButton);
}

void SortSellPanel::OnEnable() {
    if (_minesButton) _minesButton->onClick.Subscribe(this, &SortSellPanel::MinesResurse);
    if (_palssButton) _palssButton->onClick.Subscribe(this, &SortSellPanel::PlassResurs);
    if (_closeButton) _closeButton->onClick.Subscribe(this, &SortSellPanel::ClosePanel);
    if (_sellButton) _sellButton->onClick.Subscribe(this, &SortSellPanel::SellProdact);
    if (!_togle.empty() && _togle[0]) _togle[0]->SetIsOn(true);
}

// Must mirror OnEnable handler for handler, since OnEnable subscribes again each time it runs.
void SortSellPanel::OnDisable() {
    if (_minesButton) _minesButton->onClick.Unsubscribe(this, &SortSellPanel::MinesResurse);
    if (_palssButton) _palssButton->onClick.Unsubscribe(this, &SortSellPanel::PlassResurs);
    if (_closeButton) _closeButton->onClick.Unsubscribe(this, &SortSellPanel::ClosePanel);
    if (_sellButton) _sellButton->onClick.Unsubscribe(this, &SortSellPanel::SellProdact);
}

void SortSellPanel::OnStart() { shop_ui::Show(Sort_Sell_Panl_bagr, false); }

void SortSellPanel::SortPanelInfoOpen(Resurse _resusre) {
    shop_ui::Show(Sort_Sell_Panl_bagr, true);
    _resurses = _resusre;
    AmountAll();
    // Set directly as well as through the toggle, so the step is 10 even when the toggle list is
    // empty.
    _plassAmontColl = 10.0f;
    if (!_togle.empty() && _togle[0]) _togle[0]->SetIsOn(true);
    UpdateInfo();
}

void SortSellPanel::AmountAll() {
    if (!IsResource(_resurses)) return;
    const float* stock = shop_ui::Stock(_resurses);
    _amountItem = stock ? *stock : 0.0f;
    // A new opening drops the earlier choice, so an amount chosen for one resource is not carried
    // over to another.
    AmountForSell_float = 0.0f;
    _priseCost = shop_ui::UnitPrice(_resurses);
    const auto i = static_cast<std::size_t>(_resurses);
    if (_icon && i < _spriteResurse.size()) _icon->SetSprite(_spriteResurse[i]);
}

void SortSellPanel::TugleSelect(int _tagle) {
    switch (_tagle) {
        case 0: _plassAmontColl = 10.0f; break;
        case 1: _plassAmontColl = 100.0f; break;
        case 2: _plassAmontColl = 1000.0f; break;
        // An unknown index keeps the current step.
        default: break;
    }
}

void SortSellPanel::PlassResurs() {
    if (_amountItem == 0.0f) return;
    // A step larger than the rest takes just the rest: from 250 with step 100, the chosen amount
    // goes 100, 200, 250, and a fourth press returns above.
    if (_amountItem >= _plassAmontColl) {
        AmountForSell_float += _plassAmontColl;
        _amountItem -= _plassAmontColl;
    } else {
        AmountForSell_float += _amountItem;
        _amountItem = 0.0f;
    }
    UpdateInfo();
}

void SortSellPanel::MinesResurse() {
    if (AmountForSell_float == 0.0f) return;
    // The same rule in reverse: with 250 chosen and step 100, presses leave 150, 50, then 0. With
    // step 1000 a single press gives back all 250.
    if (AmountForSell_float >= _plassAmontColl) {
        AmountForSell_float -= _plassAmontColl;
        _amountItem += _plassAmontColl;
    } else {
        _amountItem += AmountForSell_float;
        AmountForSell_float = 0.0f;
    }
    UpdateInfo();
}

void SortSellPanel::UpdateInfo() {
    shop_ui::SetLabel(_totalAmount, FormatDefault(_amountItem));
    shop_ui::SetLabel(_totalAmount2, FormatDefault(_amountItem));
    shop_ui::SetLabel(_amountForSell_Text, FormatDefault(AmountForSell_float));
    shop_ui::SetLabel(_sumGoldTotal_Text, FormatDefault(AmountForSell_float * _priseCost));
}

void SortSellPanel::SellProdact() {
    float* stock = shop_ui::Stock(_resurses);
    if (!stock) return;
    // The stock may have shrunk since the choice was made: with 200 chosen but 150 left, 150 are
    // sold and paid, and the stock ends at 0 instead of below it.
    const float sold = std::min(AmountForSell_float, *stock);
    shop_ui::AddGold(sold * _priseCost);
    *stock -= sold;
    // Takes the live stock and not the old remainder, which picks up deliveries: opened at 250
    // with 200 chosen and 30 delivered, 80 stay, not 50.
    _amountItem = *stock;
    AmountForSell_float = 0.0f;
    UpdateInfo();
}

void SortSellPanel::ClosePanel() {
    shop_ui::Show(Sort_Sell_Panl_bagr, false);
    if (Shop* shop = GetRuntime().FindObjectOfType<Shop>()) shop->ResursAdd();
}

}  // namespace outpost
