// The upgrade and equip panel: prices, growing bonuses, put on and take off,
// and the bonus lines.
#include <gtest/gtest.h>

#include <limits>

#include "game/equipment/UpgradePanel.h"
#include "game/flow/ColorGame.h"
#include "game/flow/EventMenu.h"
#include "tests/game/equipment/equipment_fixture.h"

namespace equipment_test {
namespace {

class UpgradePanelTest : public EquipmentTest {
protected:
    UpgradePanelTest() {
        engine::SceneObject* o = rt.CreateObject("Upgrade Panel");
        panel = o->AddComponent<UpgradePanel>();
        panel->_nameItem = Label("Name", o);
        panel->_excusiveText = Label("Rarity", o);
        panel->_LevelText = Label("Level", o);
        panel->_costText = Label("Cost", o);
        panel->_onOFFUpgr_Pan_Text = Label("Put On Take Off", o);
        panel->_upgradeButton = ButtonNamed("Upgrade", o);
        panel->_upgrade_Harac_panel = o->CreateChild("Bonuses");
        lineTemplate = std::make_unique<engine::SceneObject>("Bonus Line");
        auto* line = lineTemplate->AddComponent<UpgradeSmPrefScr>();
        line->_name_Text_Upgrade = lineTemplate->CreateChild("Name")->AddComponent<engine::TextLabel>();
        line->_coll_upgr_Text = lineTemplate->CreateChild("Amount")->AddComponent<engine::RichLabel>();
        line->_upgradeImage = lineTemplate->CreateChild("Icon")->AddComponent<engine::Image>();
        for (auto& p : bonusIcons) line->_spriteIcon.push_back(&p);
        panel->_upgrade_sm_Prefab = lineTemplate.get();
        inventory->UpGradePanelGo = o;
        inventory->uppanelScr = panel;
    }
    std::string Text(engine::LabelBase* label) const { return label->Text(); }
    bool ButtonGreen() const { return panel->_upgradeButton->GetColor() == ColorGame::_greenActiveCol; }
    bool ButtonGrey() const { return panel->_upgradeButton->GetColor() == ColorGame::_notActiveCol; }

    UpgradePanel* panel = nullptr;
    std::unique_ptr<engine::SceneObject> lineTemplate;
    engine::Picture bonusIcons[7];
};

TEST_F(UpgradePanelTest, UpgradesDoubleThePriceAndGrowOnlyTheGrowingBonusesUpToTheHighestLevel) {
    const auto gloves = Record(SlotItem::Glove, ItemCategory::Clothes,
                               {{UpgradeChouse::AtakaDameg, 3, true}, {UpgradeChouse::Armor, 1, false}}, 50, 1, 4);
    Equip(gloves);
    EventMenu::CharPlassItemUpdate();
    Gold(1000);
    panel->PlassSlots(0, 2);
    const float expectedGold[] = {950, 850, 650};
    const float expectedBonus[] = {3.6f, 4.32f, 5.184f};
    const int expectedCost[] = {100, 200, 400};
    for (int i = 0; i < 3; ++i) {
        panel->UpgradeItem();
        EXPECT_FLOAT_EQ(AllScore::_kazna->_goldTotal, expectedGold[i]) << "upgrade " << i + 1;
        EXPECT_EQ(gloves->_levelItem, i + 2);
        EXPECT_EQ(gloves->_cost, expectedCost[i]);
        EXPECT_NEAR((*gloves->_achivkaList)[0]->_point, expectedBonus[i], 1e-4f);
        EXPECT_FLOAT_EQ((*gloves->_achivkaList)[1]->_point, 1) << "a fixed bonus keeps its amount";
    }
    EXPECT_EQ(Text(panel->_LevelText), "Lv. 4");
    EXPECT_EQ(Text(panel->_costText), "400/650");
    EXPECT_TRUE(ButtonGreen()) << "the colour looks at the price only, not at the highest level";
    panel->UpgradeItem();
    EXPECT_EQ(gloves->_levelItem, 4);
    EXPECT_FLOAT_EQ(AllScore::_kazna->_goldTotal, 650) << "nothing is charged at the highest level";
    EXPECT_FLOAT_EQ(AllScore::_totalAtacaDamage, 5 + 3) << "the totals follow only when the panel closes";
    panel->OffPanel();
    EXPECT_NEAR(AllScore::_totalAtacaDamage, 5 + 5.184f, 1e-4f);
}

TEST_F(UpgradePanelTest, ThePriceIsPaidWhenTheGoldReachesItAndNotOneShort) {
    struct Case {
        float gold;
        bool upgraded;
        float goldAfter;
    };
    for (const Case& c : {Case{50, true, 0}, Case{49, false, 49}}) {
        AllScore::NewGame();
        const auto helmet = Record(SlotItem::Helmet, ItemCategory::Clothes, {{UpgradeChouse::HelthPlass, 3}});
        Carry(helmet);
        Gold(c.gold);
        panel->PlassSlots(1, 0);
        EXPECT_EQ(ButtonGreen(), c.upgraded) << "gold " << c.gold;
        EXPECT_EQ(ButtonGrey(), !c.upgraded) << "gold " << c.gold;
        panel->UpgradeItem();
        EXPECT_EQ(helmet->_levelItem, c.upgraded ? 2 : 1) << "gold " << c.gold;
        EXPECT_FLOAT_EQ(AllScore::_kazna->_goldTotal, c.goldAfter);
        EXPECT_FLOAT_EQ((*helmet->_achivkaList)[0]->_point, c.upgraded ? 3.6f : 3.0f);
    }
}

TEST_F(UpgradePanelTest, ThePanelShowsTheRecordWithThousandsAsK) {
    const auto gun = Record(SlotItem::weapon, ItemCategory::Weapon, {{UpgradeChouse::AtakaDameg, 3}}, 1200);
    gun->_nameItem = 22;
    gun->_excluCategory = ExclusiveCategory::Platinum;
    Carry(gun);
    Gold(2500);
    panel->PlassSlots(1, 0);
    EXPECT_EQ(Text(panel->_nameItem), "Gun - SH");
    EXPECT_EQ(Text(panel->_excusiveText), "Platinum");
    EXPECT_EQ(Text(panel->_costText), "1.20K/2.50K");
    EXPECT_EQ(Text(panel->_onOFFUpgr_Pan_Text), "Put on");
    gun->_excluCategory = static_cast<ExclusiveCategory>(7);
    panel->IconUpdate();
    EXPECT_EQ(Text(panel->_excusiveText), "") << "an unknown rarity has the empty text";
}

TEST_F(UpgradePanelTest, PuttingOnSwapsTheWornItemToTheEndAndTakingOffEmptiesTheSlot) {
    const auto worn = Record(SlotItem::Helmet, ItemCategory::Clothes, {{UpgradeChouse::Armor, 1}});
    const auto boots = Record(SlotItem::Boots, ItemCategory::Clothes, {});
    const auto better = Record(SlotItem::Helmet, ItemCategory::Clothes, {{UpgradeChouse::Armor, 5}});
    Equip(worn);
    Carry(boots);
    Carry(better);
    inventory->UpgradePanleOn(1, 1);
    EXPECT_TRUE(inventory->UpGradePanelGo->ActiveSelf());
    panel->PutRemove();
    EXPECT_FALSE(inventory->UpGradePanelGo->ActiveSelf()) << "the panel closes";
    EXPECT_EQ(AllScore::_SlotsAll->At(3), better);
    ASSERT_EQ(AllScore::_ItemObgAllInventa->size(), 2u);
    EXPECT_EQ((*AllScore::_ItemObgAllInventa)[0], boots);
    EXPECT_EQ((*AllScore::_ItemObgAllInventa)[1], worn);
    EXPECT_FLOAT_EQ(AllScore::_totalArmor, 5);

    inventory->UpgradePanleOn(0, 3);
    EXPECT_EQ(Text(panel->_onOFFUpgr_Pan_Text), "Take Off");
    panel->PutRemove();
    EXPECT_FALSE(AllScore::_SlotsAll->ContainsKey(3));
    EXPECT_EQ(AllScore::_ItemObgAllInventa->back(), better);
    EXPECT_FLOAT_EQ(AllScore::_totalArmor, 0);
}

// A save's records are taken as they are. One whose slot is none of the nine
// stays in the inventory when put on; levels, start costs and prices no
// upgrade can price are never upgraded. Each refusal has its line in the log,
// and no gold is made or lost.
TEST_F(UpgradePanelTest, ARecordWithASlotOutsideTheNineStaysInTheInventory) {
    for (const int slot : {9, -1, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(slot);
        AllScore::NewGame();
        auto odd = Record(static_cast<SlotItem>(slot), ItemCategory::Clothes, {{UpgradeChouse::Armor, 2}});
        odd->_iconName = "Odd";
        Carry(odd);
        ASSERT_TRUE(save_test::ThroughASave());
        ASSERT_EQ(AllScore::_ItemObgAllInventa->size(), 1u);
        EXPECT_EQ(static_cast<int>((*AllScore::_ItemObgAllInventa)[0]->_slotItem), slot) << "loaded as saved";

        log.Expect("item \"Odd\" (name id 18): slot " + std::to_string(slot) +
                   " is not one of the 9 slots (0 to 8): it stays in the inventory");
        inventory->UpgradePanleOn(1, 0);
        panel->PutRemove();
        EXPECT_EQ(AllScore::_ItemObgAllInventa->size(), 1u) << "kept";
        EXPECT_EQ(AllScore::_SlotsAll->Count(), 0u);
        EXPECT_TRUE(log.Contains("is not one of the 9 slots"));
        log.Clear();
    }
}

TEST_F(UpgradePanelTest, ARecordWhoseLevelOrPriceIsOutOfRangeIsKeptAndNotUpgraded) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int level, maxLevel, startCost, cost;
        const char* problem;
    };
    const Case cases[] = {
        {31, 40, 50, 50, "the highest level 40 is outside 0 to 30"},
        {62, 62, 1, 1, "the highest level 62 is outside 0 to 30"},
        {kMax, kMax, 50, 50, "the highest level 2147483647 is outside 0 to 30"},
        {-3, 4, 50, 50, "the level -3 is outside 0 to its highest level 4"},
        {5, 4, 50, 50, "the level 5 is outside 0 to its highest level 4"},
        {1, 4, -50, 50, "the start cost -50 is outside 0 to 2147483647"},
        {1, 4, 50, kMin, "the price -2147483648 is not a price"},
        {1, 4, 50, -1, "the price -1 is not a price"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        AllScore::NewGame();
        auto odd = Record(SlotItem::Glove, ItemCategory::Clothes, {{UpgradeChouse::Armor, 2}}, c.startCost, c.level,
                          c.maxLevel);
        odd->_iconName = "Odd";
        odd->_cost = c.cost;
        Carry(odd);
        Gold(1000);
        ASSERT_TRUE(save_test::ThroughASave());
        const SaveItemObg& loaded = *(*AllScore::_ItemObgAllInventa)[0];
        log.Clear();

        inventory->UpgradePanleOn(1, 0);
        EXPECT_TRUE(ButtonGrey()) << "the gold would do, but the record cannot be upgraded";
        const std::string line = std::string("item \"Odd\" (name id 18): ") + c.problem + ": the upgrade is refused";
        log.Expect(line);
        panel->UpgradeItem();
        panel->UpgradeItem();
        EXPECT_FLOAT_EQ(AllScore::_kazna->_goldTotal, 1000);
        EXPECT_EQ(loaded._levelItem, c.level);
        EXPECT_EQ(loaded._cost, c.cost);
        EXPECT_EQ(AllScore::_ItemObgAllInventa->size(), 1u);
        EXPECT_EQ(log.Lines().size(), 2u) << "one line for each refusal";
        for (const engine::LogLine& l : log.Lines()) EXPECT_EQ(l.text, line);
    }

    // Up to the highest level of all, the price is held at the int range: the
    // level-30 price of a start cost of 50 is 50 * 2^29, which a plain
    // conversion turns into a negative price.
    AllScore::NewGame();
    auto top = Record(SlotItem::Glove, ItemCategory::Clothes, {}, 50, 29, 30);
    top->_cost = 100;
    Carry(top);
    Gold(1000);
    inventory->UpgradePanleOn(1, 0);
    panel->UpgradeItem();
    EXPECT_EQ(top->_levelItem, 30);
    EXPECT_EQ(top->_cost, kMax);
    EXPECT_FLOAT_EQ(AllScore::_kazna->_goldTotal, 900);
    panel->UpgradeItem();
    EXPECT_EQ(top->_levelItem, 30) << "the highest level";
    EXPECT_FLOAT_EQ(AllScore::_kazna->_goldTotal, 900);
}

TEST_F(UpgradePanelTest, EachBonusKindHasItsIconAndNameAndGrowingOnesShowTheNextAmount) {
    struct Case {
        UpgradeChouse kind;
        int icon;
        const char* name;
    };
    const Case cases[] = {
        {UpgradeChouse::SpeedAtaka, 0, "Attack Speed"}, {UpgradeChouse::SpeedMove, 1, "Running speed"},
        {UpgradeChouse::AtakaDameg, 2, "Attack"},       {UpgradeChouse::HelthPlass, 3, "Health"},
        {UpgradeChouse::Armor, 4, "Armor"},             {UpgradeChouse::Regen, 6, "Regeneration"},
        {UpgradeChouse::treeGet, 5, "Wood mining."},    {UpgradeChouse::stoneGet, 5, "Stone mining."},
        {UpgradeChouse::SteelGet, 5, "Mining Iron"},
    };
    auto* line = lineTemplate->GetComponent<UpgradeSmPrefScr>();
    for (const Case& c : cases) {
        Achivka a;
        a._upgradeChouse = c.kind;
        a._point = 3;
        a._upgrade = true;
        line->UpgradePIconOP(a, nullptr);
        EXPECT_EQ(line->_upgradeImage->Sprite(), &bonusIcons[c.icon]) << c.name;
        EXPECT_EQ(line->_name_Text_Upgrade->Text(), c.name);
        EXPECT_EQ(line->_coll_upgr_Text->Text(), " + 3.0<color=yellow>(3.6)</color> ");
    }
    line->UpgradePIconOP(2, 11, 3, false);
    EXPECT_EQ(line->_coll_upgr_Text->Text(), " + 3.0");
    line->_coll_upgr_Text->SetText("before");
    Achivka unknown;
    unknown._upgradeChouse = static_cast<UpgradeChouse>(9);
    line->UpgradePIconOP(unknown, nullptr);
    EXPECT_EQ(line->_coll_upgr_Text->Text(), "before") << "an unknown kind leaves the line as it is";
}

TEST_F(UpgradePanelTest, ShowingARecordRebuildsOneLinePerBonus) {
    Equip(Record(SlotItem::Glove, ItemCategory::Clothes, {{UpgradeChouse::AtakaDameg, 3}, {UpgradeChouse::Armor, 1}}));
    Equip(Record(SlotItem::Boots, ItemCategory::Clothes, {{UpgradeChouse::SpeedMove, 1}}));
    panel->PlassSlots(0, 2);
    rt.RunFrames(1);
    EXPECT_EQ(panel->_upgrade_Harac_panel->ChildCount(), 2u);
    panel->PlassSlots(0, 5);
    rt.RunFrames(1);
    EXPECT_EQ(panel->_upgrade_Harac_panel->ChildCount(), 1u);
}

}  // namespace
}  // namespace equipment_test
