// The shop: resource lines and sell-all, the partial sale's steps and
// limits, and item sales.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/flow/Leng_select.h"
#include "game/flow/TextUS.h"
#include "game/shop/InventSmShopPanelScr.h"
#include "game/shop/ResursSmShopPanelScr.h"
#include "game/shop/Shop.h"
#include "game/shop/SortSellPanel.h"
#include "game/state/AllScore.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace {

using namespace outpost;

class ShopTest : public testing_support::ProcessStateTest {
protected:
    ShopTest() {
        engine::SceneObject* game = rt.CreateObject("Game");
        game->AddComponent<TextUS>();
        game->AddComponent<Leng_select>()->LangID(10);
        AllScore::NewGame();

        engine::SceneObject* s = rt.CreateObject("Shop Window");
        shop = s->AddComponent<Shop>();
        sort = s->AddComponent<SortSellPanel>();
        shop->SHop_Panl_bagr = s->CreateChild("Window");
        shop->_itemPanl_GO = shop->SHop_Panl_bagr->CreateChild("Lines");
        sort->Sort_Sell_Panl_bagr = shop->SHop_Panl_bagr->CreateChild("Partial Sale");
        sort->_totalAmount = Label("Left", sort->Sort_Sell_Panl_bagr);
        sort->_amountForSell_Text = Label("Chosen", sort->Sort_Sell_Panl_bagr);
        sort->_sumGoldTotal_Text = Label("Gold", sort->Sort_Sell_Panl_bagr);

        resourceLine_ = std::make_unique<engine::SceneObject>("Resource Line");
        auto* rl = resourceLine_->AddComponent<ResursSmShopPanelScr>();
        rl->_amount_Text = resourceLine_->CreateChild("Amount")->AddComponent<engine::TextLabel>();
        rl->_cost_Text = resourceLine_->CreateChild("Price")->AddComponent<engine::TextLabel>();
        rl->_sum_Text = resourceLine_->CreateChild("Value")->AddComponent<engine::TextLabel>();
        shop->_resursSm_shop_panelPrefab = resourceLine_.get();
        itemLine_ = std::make_unique<engine::SceneObject>("Item Line");
        auto* il = itemLine_->AddComponent<InventSmShopPanelScr>();
        il->_costItem = itemLine_->CreateChild("Price")->AddComponent<engine::TextLabel>();
        il->_levelItem_exclusiveCategory = itemLine_->CreateChild("Level")->AddComponent<engine::TextLabel>();
        shop->_inventSm_shop_panelPrefab = itemLine_.get();
        rt.RunFrames(1);
    }

    engine::TextLabel* Label(const std::string& name, engine::SceneObject* parent) {
        return parent->CreateChild(name)->AddComponent<engine::TextLabel>();
    }
    template <class Line>
    Line* LineAt(std::size_t i) const {
        std::size_t seen = 0;
        for (std::size_t k = 0; k < shop->_itemPanl_GO->ChildCount(); ++k) {
            engine::SceneObject* o = shop->_itemPanl_GO->Child(k);
            if (!o->ActiveSelf()) continue;
            if (seen++ == i) return o->GetComponent<Line>();
        }
        return nullptr;
    }
    std::size_t LineCount() const {
        std::size_t n = 0;
        for (std::size_t k = 0; k < shop->_itemPanl_GO->ChildCount(); ++k) n += shop->_itemPanl_GO->Child(k)->ActiveSelf();
        return n;
    }
    static Ref<SaveItemObg> Item(int cost, int level = 1) {
        auto r = std::make_shared<SaveItemObg>();
        r->_nameItem = 18;
        r->_cost = cost;
        r->_levelItem = level;
        r->_excluCategory = ExclusiveCategory::Silver;
        r->_achivkaList = std::make_shared<List<Achivka>>();
        AllScore::_ItemObgAllInventa->push_back(r);
        return r;
    }
    static Kazna& Treasury() { return *AllScore::_kazna; }

    testing_support::LogCapture log;
    engine::Runtime rt;
    Shop* shop = nullptr;
    SortSellPanel* sort = nullptr;

private:
    std::unique_ptr<engine::SceneObject> resourceLine_;
    std::unique_ptr<engine::SceneObject> itemLine_;
};

TEST_F(ShopTest, TheResourcesTabListsEachResourceAndSellAllSellsTheWholeStock) {
    Treasury()._treeTotal = 125;
    Treasury()._stonesTotal = 10;
    shop->OpenShop();
    EXPECT_TRUE(shop->SHop_Panl_bagr->ActiveSelf());
    ASSERT_EQ(LineCount(), 3u);
    auto* wood = LineAt<ResursSmShopPanelScr>(0);
    EXPECT_EQ(wood->_amount_Text->Text(), "125");
    EXPECT_EQ(wood->_cost_Text->Text(), "1 =0.2");
    EXPECT_EQ(wood->_sum_Text->Text(), "25");
    wood->SellAll();
    EXPECT_FLOAT_EQ(Treasury()._goldTotal, 25);
    EXPECT_FLOAT_EQ(Treasury()._treeTotal, 0);
    EXPECT_FLOAT_EQ(Treasury()._stonesTotal, 10);
    EXPECT_EQ(wood->_amount_Text->Text(), "0");
    wood->SellAll();  // a zero stock pays nothing
    EXPECT_FLOAT_EQ(Treasury()._goldTotal, 25);

    // Wood delivered after the line was filled is sold too, never lost.
    Treasury()._treeTotal = 40;
    wood->SellAll();
    EXPECT_FLOAT_EQ(Treasury()._goldTotal, 33);
    EXPECT_FLOAT_EQ(Treasury()._treeTotal, 0);
}

TEST_F(ShopTest, ThePartialSaleMovesStepsWithinTheStockAndSellsTheChosenAmount) {
    Treasury()._stonesTotal = 235;
    sort->SortPanelInfoOpen(Resurse::Stone);
    sort->TugleSelect(1);  // step 100
    struct Step {
        bool plus;  // else minus
        float chosen, left;
    };
    const Step steps[] = {{true, 100, 135}, {true, 200, 35}, {true, 235, 0}, {true, 235, 0}, {false, 135, 100}};
    for (const Step& s : steps) {
        if (s.plus) {
            sort->PlassResurs();
        } else {
            sort->MinesResurse();
        }
        EXPECT_FLOAT_EQ(sort->AmountForSell_float, s.chosen);
        EXPECT_FLOAT_EQ(sort->_amountItem, s.left);
        EXPECT_FLOAT_EQ(sort->AmountForSell_float + sort->_amountItem, 235);
    }
    EXPECT_EQ(sort->_sumGoldTotal_Text->Text(), "40.5");
    sort->SellProdact();
    EXPECT_FLOAT_EQ(Treasury()._goldTotal, 40.5f);
    EXPECT_FLOAT_EQ(Treasury()._stonesTotal, 100);
    EXPECT_FLOAT_EQ(sort->AmountForSell_float, 0);
    EXPECT_TRUE(sort->Sort_Sell_Panl_bagr->ActiveSelf()) << "the panel stays open";

    // Minus below zero does nothing; an unknown step index keeps the step.
    sort->TugleSelect(0);
    sort->TugleSelect(7);
    sort->MinesResurse();
    EXPECT_FLOAT_EQ(sort->_amountItem, 100);
    sort->PlassResurs();
    EXPECT_FLOAT_EQ(sort->AmountForSell_float, 10);
}

TEST_F(ShopTest, ClosingThePartialSaleKeepsTheStockAndReopeningStartsFromNothingChosen) {
    Treasury()._treeTotal = 80;
    shop->OpenShop();
    sort->SortPanelInfoOpen(Resurse::Tree);
    for (int i = 0; i < 5; ++i) sort->PlassResurs();
    EXPECT_FLOAT_EQ(sort->AmountForSell_float, 50);
    sort->ClosePanel();
    EXPECT_FALSE(sort->Sort_Sell_Panl_bagr->ActiveSelf());
    EXPECT_FLOAT_EQ(Treasury()._treeTotal, 80);
    EXPECT_EQ(LineCount(), 3u) << "the resource lines are rebuilt";
    sort->SortPanelInfoOpen(Resurse::Tree);
    EXPECT_FLOAT_EQ(sort->AmountForSell_float, 0);
    EXPECT_FLOAT_EQ(sort->_amountItem, 80);
    EXPECT_FLOAT_EQ(sort->_plassAmontColl, 10);
}

TEST_F(ShopTest, ResourcesArrivingWhileThePartialSaleIsOpenStayInTheTreasury) {
    Treasury()._treeTotal = 100;
    sort->SortPanelInfoOpen(Resurse::Tree);
    sort->TugleSelect(1);
    sort->PlassResurs();
    Treasury()._treeTotal += 60;  // a delivery while the panel is open
    sort->SellProdact();
    EXPECT_FLOAT_EQ(Treasury()._goldTotal, 20);
    EXPECT_FLOAT_EQ(Treasury()._treeTotal, 60);
}

TEST_F(ShopTest, SellingAnItemPaysItsPriceAndRemovesExactlyThatItem) {
    const auto a = Item(30), b = Item(120, 3), c = Item(55);
    shop->OpenShop();
    shop->InventarAdd();
    ASSERT_EQ(LineCount(), 3u);
    EXPECT_EQ(LineAt<InventSmShopPanelScr>(1)->_costItem->Text(), "120");
    EXPECT_EQ(LineAt<InventSmShopPanelScr>(1)->_levelItem_exclusiveCategory->Text(), "Level: 3 \n Silver");
    LineAt<InventSmShopPanelScr>(0)->SellItem();
    EXPECT_FLOAT_EQ(Treasury()._goldTotal, 30);
    ASSERT_EQ(AllScore::_ItemObgAllInventa->size(), 2u);
    EXPECT_EQ((*AllScore::_ItemObgAllInventa)[0], b);
    ASSERT_EQ(LineCount(), 2u);
    EXPECT_EQ(LineAt<InventSmShopPanelScr>(0)->_namberItem, 0);
    EXPECT_EQ(LineAt<InventSmShopPanelScr>(1)->_namberItem, 1);

    // The inventory changes under an open list (an item worn meanwhile): the
    // line of c still sells c, and the line of the worn b sells nothing.
    InventSmShopPanelScr* lineB = LineAt<InventSmShopPanelScr>(0);
    InventSmShopPanelScr* lineC = LineAt<InventSmShopPanelScr>(1);
    AllScore::_ItemObgAllInventa->erase(AllScore::_ItemObgAllInventa->begin());
    lineC->SellItem();
    EXPECT_FLOAT_EQ(Treasury()._goldTotal, 85);
    EXPECT_TRUE(AllScore::_ItemObgAllInventa->empty());
    lineB->SellItem();
    EXPECT_FLOAT_EQ(Treasury()._goldTotal, 85);
}

}  // namespace
