// The shop: resource lines and sell-all, the partial sale's steps and
// limits, and item sales.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"
#include "game/shell/Language.h"
#include "game/shop/ShopItemLine.h"
#include "game/shop/ShopResourceLine.h"
#include "game/shop/Shop.h"
#include "game/shop/PartialSalePanel.h"
#include "game/state/GameState.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace {

using namespace outpost;

// Builds a shop window in code, without a scene file, and drives it through the calls its buttons
// would make: opening tabs, selling from a line, choosing a partial amount. Shop fills
// itemPanelObject with copies of two line prefabs, PartialSalePanel works on a chosen amount
// beside it, and both settle their sales in the GameState treasury and inventory. The tests
// therefore set the stock first, open a list or the panel, sell, and compare gold and stock with
// the texts and lines shown. Gold is the amount times the price of the resource, or the price of
// the item.
class ShopTest : public testing_support::ProcessStateTest {
protected:
    ShopTest() {
        engine::SceneObject* game = rt.CreateObject("Game");
        game->AddComponent<Language>();
        // The item line's text is compared in English below, so the language is fixed before any
        // line is filled.
        Language::Select("en");
        GameState::NewGame();

        engine::SceneObject* s = rt.CreateObject("Shop Window");
        shop = s->AddComponent<Shop>();
        sort = s->AddComponent<PartialSalePanel>();
        shop->shopBackground = s->CreateChild("Window");
        shop->itemPanelObject = shop->shopBackground->CreateChild("Lines");
        sort->partialSaleBackground = shop->shopBackground->CreateChild("Partial Sale");
        sort->totalAmount = Label("Left", sort->partialSaleBackground);
        sort->amountForSaleText = Label("Chosen", sort->partialSaleBackground);
        sort->goldTotalText = Label("Gold", sort->partialSaleBackground);

        // The two line prefabs live outside the runtime and belong to the fixture. The shop holds
        // plain pointers to them, so they have to exist for as long as lines are created.
        resourceLine_ = std::make_unique<engine::SceneObject>("Resource Line");
        auto* rl = resourceLine_->AddComponent<ShopResourceLine>();
        rl->amountText = resourceLine_->CreateChild("Amount")->AddComponent<engine::TextLabel>();
        rl->priceText = resourceLine_->CreateChild("Price")->AddComponent<engine::TextLabel>();
        rl->sumText = resourceLine_->CreateChild("Value")->AddComponent<engine::TextLabel>();
        shop->shopResourceLinePrefab = resourceLine_.get();
        itemLine_ = std::make_unique<engine::SceneObject>("Item Line");
        auto* il = itemLine_->AddComponent<ShopItemLine>();
        il->itemPrice = itemLine_->CreateChild("Price")->AddComponent<engine::TextLabel>();
        il->levelAndRarity = itemLine_->CreateChild("Level")->AddComponent<engine::TextLabel>();
        shop->shopItemLinePrefab = itemLine_.get();
        // Runs after all references are set, so that the components start with a complete window.
        rt.RunFrames(1);
    }

    engine::TextLabel* Label(const std::string& name, engine::SceneObject* parent) {
        return parent->CreateChild(name)->AddComponent<engine::TextLabel>();
    }
    // Finds the i-th visible line, counting from 0. Inactive children are passed over, so the
    // index follows what the player sees and not the child order. Gives null when fewer lines are
    // visible, or when the line is of another type.
    template <class Line>
    Line* LineAt(std::size_t i) const {
        std::size_t seen = 0;
        for (std::size_t k = 0; k < shop->itemPanelObject->ChildCount(); ++k) {
            engine::SceneObject* o = shop->itemPanelObject->Child(k);
            if (!o->ActiveSelf()) continue;
            if (seen++ == i) return o->GetComponent<Line>();
        }
        return nullptr;
    }
    std::size_t LineCount() const {
        std::size_t n = 0;
        for (std::size_t k = 0; k < shop->itemPanelObject->ChildCount(); ++k) n += shop->itemPanelObject->Child(k)->ActiveSelf();
        return n;
    }
    // Adds the item to the inventory and returns the same shared record, so a test can check by
    // identity which item is left after a sale.
    static Ref<SavedItem> Item(int cost, int level = 1) {
        auto r = std::make_shared<SavedItem>();
        r->nameId = 18;
        r->price = cost;
        r->level = level;
        r->rarity = ExclusiveCategory::Silver;
        r->bonuses = std::make_shared<List<ItemBonus>>();
        GameState::inventory->push_back(r);
        return r;
    }
    static Treasury& Funds() { return *GameState::treasury; }

    testing_support::LogCapture log;
    engine::Runtime rt;
    Shop* shop = nullptr;
    PartialSalePanel* sort = nullptr;

private:
    std::unique_ptr<engine::SceneObject> resourceLine_;
    std::unique_ptr<engine::SceneObject> itemLine_;
};

TEST_F(ShopTest, TheResourcesTabListsEachResourceAndSellAllSellsTheWholeStock) {
    Funds().woodTotal = 125;
    Funds().stoneTotal = 10;
    shop->OpenShop();
    EXPECT_TRUE(shop->shopBackground->ActiveSelf());
    // Steel has a line too, although its stock is 0.
    ASSERT_EQ(LineCount(), 3u);
    auto* wood = LineAt<ShopResourceLine>(0);
    EXPECT_EQ(wood->amountText->Text(), "125");
    EXPECT_EQ(wood->priceText->Text(), "1 =0.2");
    EXPECT_EQ(wood->sumText->Text(), "25");
    wood->SellAll();
    // 125 wood at 0.2 gold each.
    EXPECT_FLOAT_EQ(Funds().goldTotal, 25);
    EXPECT_FLOAT_EQ(Funds().woodTotal, 0);
    EXPECT_FLOAT_EQ(Funds().stoneTotal, 10);
    EXPECT_EQ(wood->amountText->Text(), "0");
    wood->SellAll();  // a zero stock pays nothing
    EXPECT_FLOAT_EQ(Funds().goldTotal, 25);

    // Wood delivered after the line was filled is sold too, never lost.
    Funds().woodTotal = 40;
    // The line last showed 0, yet the sale takes the treasury's present stock: 40 * 0.2 = 8, which
    // brings the gold from 25 to 33.
    wood->SellAll();
    EXPECT_FLOAT_EQ(Funds().goldTotal, 33);
    EXPECT_FLOAT_EQ(Funds().woodTotal, 0);
}

TEST_F(ShopTest, ThePartialSaleMovesStepsWithinTheStockAndSellsTheChosenAmount) {
    Funds().stoneTotal = 235;
    sort->PartialSaleInfoOpen(Resource::Stone);
    sort->SelectStep(1);  // step 100
    struct Step {
        bool plus;  // else minus
        float chosen, left;
    };
    // Starting from 235 with a step of 100, the third plus moves just the 35 left and the fourth
    // moves nothing. A minus then returns a full step: 235 - 100 = 135 chosen and 100 left.
    const Step steps[] = {{true, 100, 135}, {true, 200, 35}, {true, 235, 0}, {true, 235, 0}, {false, 135, 100}};
    for (const Step& s : steps) {
        if (s.plus) {
            sort->IncreaseAmount();
        } else {
            sort->DecreaseAmount();
        }
        EXPECT_FLOAT_EQ(sort->AmountForSale, s.chosen);
        EXPECT_FLOAT_EQ(sort->itemAmount, s.left);
        // Chosen and left always add up to the stock at opening; a step moves an amount from one
        // to the other and creates or loses none.
        EXPECT_FLOAT_EQ(sort->AmountForSale + sort->itemAmount, 235);
    }
    // 135 stone at 0.3 gold each.
    EXPECT_EQ(sort->goldTotalText->Text(), "40.5");
    sort->SellProduct();
    EXPECT_FLOAT_EQ(Funds().goldTotal, 40.5f);
    EXPECT_FLOAT_EQ(Funds().stoneTotal, 100);
    EXPECT_FLOAT_EQ(sort->AmountForSale, 0);
    EXPECT_TRUE(sort->partialSaleBackground->ActiveSelf()) << "the panel stays open";

    // Minus below zero does nothing; an unknown step index keeps the step.
    sort->SelectStep(0);
    sort->SelectStep(7);
    sort->DecreaseAmount();
    EXPECT_FLOAT_EQ(sort->itemAmount, 100);
    sort->IncreaseAmount();
    // A choice of 10 shows that index 0 means a step of 10 and that the unknown index 7 did not
    // replace it.
    EXPECT_FLOAT_EQ(sort->AmountForSale, 10);
}

TEST_F(ShopTest, ClosingThePartialSaleKeepsTheStockAndReopeningStartsFromNothingChosen) {
    Funds().woodTotal = 80;
    shop->OpenShop();
    sort->PartialSaleInfoOpen(Resource::Tree);
    for (int i = 0; i < 5; ++i) sort->IncreaseAmount();
    // Five presses at the step of 10 that the panel opens with. The treasury is untouched until
    // SellProduct, so closing has nothing to give back.
    EXPECT_FLOAT_EQ(sort->AmountForSale, 50);
    sort->ClosePanel();
    EXPECT_FALSE(sort->partialSaleBackground->ActiveSelf());
    EXPECT_FLOAT_EQ(Funds().woodTotal, 80);
    EXPECT_EQ(LineCount(), 3u) << "the resource lines are rebuilt";
    sort->PartialSaleInfoOpen(Resource::Tree);
    EXPECT_FLOAT_EQ(sort->AmountForSale, 0);
    EXPECT_FLOAT_EQ(sort->itemAmount, 80);
    EXPECT_FLOAT_EQ(sort->plusAmount, 10);
}

TEST_F(ShopTest, ResourcesArrivingWhileThePartialSaleIsOpenStayInTheTreasury) {
    Funds().woodTotal = 100;
    sort->PartialSaleInfoOpen(Resource::Tree);
    sort->SelectStep(1);
    sort->IncreaseAmount();
    Funds().woodTotal += 60;  // a delivery while the panel is open
    sort->SellProduct();
    // The panel works with the 100 wood it saw on opening. The sale pays 100 * 0.2 = 20 and takes
    // 100 off the present 160, leaving the 60 delivered meanwhile.
    EXPECT_FLOAT_EQ(Funds().goldTotal, 20);
    EXPECT_FLOAT_EQ(Funds().woodTotal, 60);
}

TEST_F(ShopTest, SellingAnItemPaysItsPriceAndRemovesExactlyThatItem) {
    const auto a = Item(30), b = Item(120, 3), c = Item(55);
    shop->OpenShop();
    // Switches the list to the inventory items, one line per item in inventory order.
    shop->AddToInventory();
    ASSERT_EQ(LineCount(), 3u);
    EXPECT_EQ(LineAt<ShopItemLine>(1)->itemPrice->Text(), "120");
    EXPECT_EQ(LineAt<ShopItemLine>(1)->levelAndRarity->Text(), "Level: 3 \n Silver");
    LineAt<ShopItemLine>(0)->SellItem();
    EXPECT_FLOAT_EQ(Funds().goldTotal, 30);
    ASSERT_EQ(GameState::inventory->size(), 2u);
    EXPECT_EQ((*GameState::inventory)[0], b);
    ASSERT_EQ(LineCount(), 2u);
    // The remaining lines are numbered from 0 again after a sale, to match the shortened
    // inventory.
    EXPECT_EQ(LineAt<ShopItemLine>(0)->itemNumber, 0);
    EXPECT_EQ(LineAt<ShopItemLine>(1)->itemNumber, 1);

    // The inventory changes under an open list (an item worn meanwhile): the
    // line of c still sells c, and the line of the worn b sells nothing.
    ShopItemLine* lineB = LineAt<ShopItemLine>(0);
    // Both lines are taken before the inventory changes, since LineAt may not find them after the
    // next sale redraws the list.
    ShopItemLine* lineC = LineAt<ShopItemLine>(1);
    // Removes b, so c moves to index 0 while its line still carries number 1. The sale must go by
    // the item itself: c pays 55, 30 + 55 = 85, and b's line finds nothing to sell.
    GameState::inventory->erase(GameState::inventory->begin());
    lineC->SellItem();
    EXPECT_FLOAT_EQ(Funds().goldTotal, 85);
    EXPECT_TRUE(GameState::inventory->empty());
    lineB->SellItem();
    EXPECT_FLOAT_EQ(Funds().goldTotal, 85);
}

}  // namespace
