// The camp zone's reminder and the auto-delivery list.
#include <gtest/gtest.h>

#include "game/camp/HomeZone.h"
#include "game/flow/ColorGame.h"
#include "tests/game/camp/camp_fixture.h"

namespace camp_test {
namespace {

class DeliveryTest : public CampTest {
protected:
    ProdactReadyScr* Line(std::size_t i) const {
        return list->_spaunForPref->Child(i)->GetComponent<ProdactReadyScr>();
    }
    std::size_t Lines() const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < list->_spaunForPref->ChildCount(); ++i) {
            n += list->_spaunForPref->Child(i)->ActiveSelf() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(DeliveryTest, TheListShowsEveryFullStorageOfEverySceneAndOpensOnlyWhenOneWasAnnounced) {
    Record(1, 1, 50, 50);
    Record(1, 2, 10, 50, Building::StoneQuarry);  // not full
    Record(3, 1, 80, 80, Building::SteelOre);
    list->OpenPanelAutoget();
    EXPECT_FALSE(AllScore::_autogetPanel) << "nothing announced yet";
    AllScore::_redyAutoget = {1};
    list->OpenPanelAutoget();
    EXPECT_TRUE(AllScore::_autogetPanel);
    ASSERT_EQ(Lines(), 2u);
    EXPECT_EQ(Line(0)->_locationNm, 1);
    EXPECT_EQ(Line(1)->_locationNm, 3);
    EXPECT_FLOAT_EQ(Line(1)->_costGet, 64) << "80 iron x 0.4 x 2";

    // While the list is open no notice shows.
    notice->OpenPanel(58);
    EXPECT_FALSE(notice->_panelFinWark->ActiveSelf());
}

TEST_F(DeliveryTest, GoldPaysTwiceTheShopValueAndTheLastDeliveryClosesTheList) {
    const auto r = Record(1, 1, 50, 50);
    AllScore::_redyAutoget = {1};
    Treasury()._goldTotal = 19;
    list->OpenPanelAutoget();
    ProdactReadyScr* line = Line(0);
    EXPECT_FLOAT_EQ(line->_costGet, 20);
    EXPECT_FALSE(line->_gold_Add_Button->Interactable());
    EXPECT_EQ(line->_gold_Add_Button->GetColor(), ColorGame::_notActiveCol);
    line->PayGoldAutoget();
    EXPECT_FLOAT_EQ(Treasury()._treeTotal, 0) << "too little gold";

    Treasury()._goldTotal = 20;
    list->OpenPanelAutoget();
    Line(list->_spaunForPref->ChildCount() - 1)->PayGoldAutoget();
    EXPECT_FLOAT_EQ(Treasury()._goldTotal, 0);
    EXPECT_FLOAT_EQ(Treasury()._treeTotal, 50);
    EXPECT_FLOAT_EQ(r->_amountProduced, 0);
    EXPECT_TRUE(AllScore::_redyAutoget.empty());
    EXPECT_FALSE(AllScore::_autogetPanel);
    EXPECT_FALSE(list->_autoGetPanel->ActiveSelf());
}

TEST_F(DeliveryTest, ALineWhoseStorageWasEmptiedMeanwhileChargesAndDeliversNothing) {
    const auto r = Record(1, 1, 50, 50);
    AllScore::_redyAutoget = {1, 1};
    Treasury()._goldTotal = 100;
    list->OpenPanelAutoget();
    ProdactReadyScr* line = Line(0);
    r->_amountProduced = 0;  // collected at the building while the list was open
    line->PayGoldAutoget();
    EXPECT_FLOAT_EQ(Treasury()._goldTotal, 100);
    EXPECT_FLOAT_EQ(Treasury()._treeTotal, 0);
    EXPECT_EQ(Lines(), 0u) << "the list is rebuilt without it";
}

TEST_F(DeliveryTest, TheCampZoneRemindsOnceOfFullStoragesAnywhereAndBoostsRegeneration) {
    Record(2, 1, 50, 50);
    Record(5, 1, 80, 80, Building::SteelOre);
    engine::SceneObject* z = rt.CreateObject("Zone");
    auto* box = z->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetSize({10, 4, 10});
    box->SetCenter({0, 2, 0});
    z->AddComponent<HomeZone>();
    AllScore::_totalRegen = 2;
    AllScore::_backPacUp = true;
    rt.RunFrames(1);
    Enter({0, 0, 0});
    EXPECT_TRUE(AllScore::_saveHomeZone);
    EXPECT_FALSE(AllScore::_backPacUp);
    EXPECT_FLOAT_EQ(AllScore::_totalRegen, 12);
    EXPECT_TRUE(notice->_panelFinWark->ActiveSelf());
    EXPECT_EQ(notice->_textInfo->Text(), "Pick up finished products");
}

}  // namespace
}  // namespace camp_test
