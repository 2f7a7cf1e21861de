// The upgrade and equip panel: prices, growing bonuses, put on and take off,
// and the bonus lines.
#include <gtest/gtest.h>

#include <limits>

#include "game/equipment/ItemPanel.h"
#include "game/shell/InterfaceColors.h"
#include "game/shell/EventHub.h"
#include "tests/game/equipment/equipment_fixture.h"

namespace equipment_test {
namespace {

// Adds a fully wired ItemPanel to the fixture's screen. Tests reach it in two ways:
// panel->AddSlotBonuses shows a record directly, while inventory->ItemPanelOn goes through the
// screen and also switches the panel object on. Both take the source, 0 for equipped and 1 for
// inventory, and then the slot key or the index.
class UpgradePanelTest : public EquipmentTest {
protected:
    UpgradePanelTest() {
        engine::SceneObject* o = rt.CreateObject("Upgrade Panel");
        panel = o->AddComponent<ItemPanel>();
        panel->nameId = Label("Name", o);
        panel->rarityText = Label("Rarity", o);
        panel->levelText = Label("Level", o);
        panel->costText = Label("Cost", o);
        panel->upgradeToggleText = Label("Put On Take Off", o);
        panel->upgradeButton = ButtonNamed("Upgrade", o);
        panel->characteristicsUpgradePanel = o->CreateChild("Bonuses");
        // The template for a bonus line stays outside the scene; the panel makes its lines from it
        // through a plain pointer, so the fixture owns it.
        lineTemplate = std::make_unique<engine::SceneObject>("Bonus Line");
        auto* line = lineTemplate->AddComponent<BonusLine>();
        line->upgradeNameText = lineTemplate->CreateChild("Name")->AddComponent<engine::TextLabel>();
        line->upgradeCountText = lineTemplate->CreateChild("Amount")->AddComponent<engine::RichLabel>();
        line->upgradeImage = lineTemplate->CreateChild("Icon")->AddComponent<engine::Image>();
        // Pushed in array order, so position i in the line's list is &bonusIcons[i] and a test can
        // tell the pictures apart by address.
        for (auto& p : bonusIcons) line->iconPicture.push_back(&p);
        panel->bonusLinePrefab = lineTemplate.get();
        // The screen needs both the object, to show and hide it, and the component, to hand it the
        // record.
        inventory->itemPanelObject = o;
        inventory->itemPanel = panel;
    }
    std::string Text(engine::LabelBase* label) const { return label->Text(); }
    bool ButtonGreen() const { return panel->upgradeButton->GetColor() == InterfaceColors::greenActiveColor; }
    // Not just the opposite of ButtonGreen: a button in some third colour fails both, so tests can
    // check the two separately.
    bool ButtonGrey() const { return panel->upgradeButton->GetColor() == InterfaceColors::notActiveColor; }

    ItemPanel* panel = nullptr;
    std::unique_ptr<engine::SceneObject> lineTemplate;
    engine::Picture bonusIcons[7];
};

// Follows one record from level 1 to its limit of 4. Each upgrade charges the current price and
// then doubles it, so 50, 100 and 200 are paid out of 1000 and 400 is left as a price never paid.
TEST_F(UpgradePanelTest, UpgradesDoubleThePriceAndGrowOnlyTheGrowingBonusesUpToTheHighestLevel) {
    const auto gloves = Record(SlotItem::Glove, ItemCategory::Clothes,
                               {{BonusKind::AttackDamage, 3, true}, {BonusKind::Armor, 1, false}}, 50, 1, 4);
    // The event sets the totals with the bonus still at 3. That is the value they must keep while
    // the panel is open.
    Equip(gloves);
    EventHub::ItemBonusesChanged();
    Gold(1000);
    // Slot key 2 is the glove.
    panel->AddSlotBonuses(0, 2);
    const float expectedGold[] = {950, 850, 650};
    // Each upgrade multiplies a growing bonus by 1.2: 3, 3.6, 4.32, 5.184. The armour bonus is
    // marked as not growing and stays at 1.
    const float expectedBonus[] = {3.6f, 4.32f, 5.184f};
    const int expectedCost[] = {100, 200, 400};
    for (int i = 0; i < 3; ++i) {
        panel->UpgradeItem();
        EXPECT_FLOAT_EQ(GameState::treasury->goldTotal, expectedGold[i]) << "upgrade " << i + 1;
        EXPECT_EQ(gloves->level, i + 2);
        EXPECT_EQ(gloves->price, expectedCost[i]);
        EXPECT_NEAR((*gloves->bonuses)[0]->points, expectedBonus[i], 1e-4f);
        EXPECT_FLOAT_EQ((*gloves->bonuses)[1]->points, 1) << "a fixed bonus keeps its amount";
    }
    EXPECT_EQ(Text(panel->levelText), "Lv. 4");
    EXPECT_EQ(Text(panel->costText), "400/650");
    EXPECT_TRUE(ButtonGreen()) << "the colour looks at the price only, not at the highest level";
    // 650 gold would cover the price of 400, so only the level limit can refuse this upgrade.
    panel->UpgradeItem();
    EXPECT_EQ(gloves->level, 4);
    EXPECT_FLOAT_EQ(GameState::treasury->goldTotal, 650) << "nothing is charged at the highest level";
    EXPECT_FLOAT_EQ(GameState::totalAttackDamage, 5 + 3) << "the totals follow only when the panel closes";
    // Closing the panel recomputes the totals, so damage moves from 5 + 3 to 5 + 5.184 in one
    // step.
    panel->OffPanel();
    EXPECT_NEAR(GameState::totalAttackDamage, 5 + 5.184f, 1e-4f);
}

// The price is 50, so 50 gold buys the upgrade and leaves 0, while 49 buys nothing and stays 49.
// The button's colour must agree with that before it is used.
TEST_F(UpgradePanelTest, ThePriceIsPaidWhenTheGoldReachesItAndNotOneShort) {
    struct Case {
        float gold;
        bool upgraded;
        float goldAfter;
    };
    for (const Case& c : {Case{50, true, 0}, Case{49, false, 49}}) {
        GameState::NewGame();
        const auto helmet = Record(SlotItem::Helmet, ItemCategory::Clothes, {{BonusKind::Health, 3}});
        // Carried and not worn, so this also covers upgrading a record straight from the
        // inventory.
        Carry(helmet);
        Gold(c.gold);
        panel->AddSlotBonuses(1, 0);
        EXPECT_EQ(ButtonGreen(), c.upgraded) << "gold " << c.gold;
        EXPECT_EQ(ButtonGrey(), !c.upgraded) << "gold " << c.gold;
        panel->UpgradeItem();
        EXPECT_EQ(helmet->level, c.upgraded ? 2 : 1) << "gold " << c.gold;
        EXPECT_FLOAT_EQ(GameState::treasury->goldTotal, c.goldAfter);
        EXPECT_FLOAT_EQ((*helmet->bonuses)[0]->points, c.upgraded ? 3.6f : 3.0f);
    }
}

TEST_F(UpgradePanelTest, ThePanelShowsTheRecordWithThousandsAsK) {
    const auto gun = Record(SlotItem::weapon, ItemCategory::Weapon, {{BonusKind::AttackDamage, 3}}, 1200);
    gun->nameId = 22;
    gun->rarity = ExclusiveCategory::Platinum;
    Carry(gun);
    Gold(2500);
    panel->AddSlotBonuses(1, 0);
    EXPECT_EQ(Text(panel->nameId), "Gun - SH");
    EXPECT_EQ(Text(panel->rarityText), "Platinum");
    // The price comes first and the treasury's gold second, each with two decimals once shown in
    // thousands. Amounts below 1000 are written plainly, as in "400/650".
    EXPECT_EQ(Text(panel->costText), "1.20K/2.50K");
    // The wording follows the source: a carried record offers to be put on, an equipped one to be
    // taken off.
    EXPECT_EQ(Text(panel->upgradeToggleText), "Put on");
    gun->rarity = static_cast<ExclusiveCategory>(7);
    // Refreshes the panel for the record it already shows, so the changed rarity is read without
    // selecting the record again.
    panel->IconUpdate();
    EXPECT_EQ(Text(panel->rarityText), "") << "an unknown rarity has the empty text";
}

// The inventory starts as boots, better. Putting on index 1 moves `better` to slot 3 and appends
// the worn helmet, giving boots, worn. Taking off then appends `better` as the last of three, so
// no record is lost on the way.
TEST_F(UpgradePanelTest, PuttingOnSwapsTheWornItemToTheEndAndTakingOffEmptiesTheSlot) {
    const auto worn = Record(SlotItem::Helmet, ItemCategory::Clothes, {{BonusKind::Armor, 1}});
    const auto boots = Record(SlotItem::Boots, ItemCategory::Clothes, {});
    const auto better = Record(SlotItem::Helmet, ItemCategory::Clothes, {{BonusKind::Armor, 5}});
    Equip(worn);
    Carry(boots);
    Carry(better);
    inventory->ItemPanelOn(1, 1);
    EXPECT_TRUE(inventory->itemPanelObject->ActiveSelf());
    panel->PutOnOrTakeOff();
    EXPECT_FALSE(inventory->itemPanelObject->ActiveSelf()) << "the panel closes";
    EXPECT_EQ(GameState::equipped->At(3), better);
    ASSERT_EQ(GameState::inventory->size(), 2u);
    EXPECT_EQ((*GameState::inventory)[0], boots);
    EXPECT_EQ((*GameState::inventory)[1], worn);
    // Only the new helmet's 5 counts, without the old one's 1. The test sends no event, so the
    // change of equipment brings the totals up to date by itself.
    EXPECT_FLOAT_EQ(GameState::totalArmor, 5);

    inventory->ItemPanelOn(0, 3);
    EXPECT_EQ(Text(panel->upgradeToggleText), "Take Off");
    panel->PutOnOrTakeOff();
    // The key itself is removed, so the slot counts as free for the next item.
    EXPECT_FALSE(GameState::equipped->ContainsKey(3));
    EXPECT_EQ(GameState::inventory->back(), better);
    EXPECT_FLOAT_EQ(GameState::totalArmor, 0);
}

// A save's records are taken as they are. One whose slot is none of the nine
// stays in the inventory when put on; levels, start costs and prices no
// upgrade can price are never upgraded. Each refusal has its line in the log,
// and no gold is made or lost.
TEST_F(UpgradePanelTest, ARecordWithASlotOutsideTheNineStaysInTheInventory) {
    // The first number past the last slot, one below zero, and the largest int, where arithmetic
    // on the slot number would overflow.
    for (const int slot : {9, -1, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(slot);
        GameState::NewGame();
        auto odd = Record(static_cast<SlotItem>(slot), ItemCategory::Clothes, {{BonusKind::Armor, 2}});
        odd->iconName = "Odd";
        Carry(odd);
        // The record goes through a save and back, so what is tested is a loaded record. The
        // checks read it from the inventory again and do not rely on `odd`.
        ASSERT_TRUE(save_test::ThroughASave());
        ASSERT_EQ(GameState::inventory->size(), 1u);
        EXPECT_EQ(static_cast<int>((*GameState::inventory)[0]->slot), slot) << "loaded as saved";

        log.Expect("item \"Odd\" (name id 18): slot " + std::to_string(slot) +
                   " is not one of the 9 slots (0 to 8): it stays in the inventory");
        inventory->ItemPanelOn(1, 0);
        panel->PutOnOrTakeOff();
        EXPECT_EQ(GameState::inventory->size(), 1u) << "kept";
        EXPECT_EQ(GameState::equipped->Count(), 0u);
        EXPECT_TRUE(log.Contains("is not one of the 9 slots"));
        // Cleared so that the next slot's check cannot be satisfied by this pass's line.
        log.Clear();
    }
}

// Every row breaks one rule for an upgrade, and the gold of 1000 is ample, so a refusal can only
// come from the record's own numbers.
TEST_F(UpgradePanelTest, ARecordWhoseLevelOrPriceIsOutOfRangeIsKeptAndNotUpgraded) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int level, maxLevel, startCost, cost;
        const char* problem;
    };
    // The highest level is judged first: 62 of 62 is reported for its limit, not for its level.
    // The level is then held against that limit, which is why -3 and 5 are both reported with the
    // 4.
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
        GameState::NewGame();
        auto odd = Record(SlotItem::Glove, ItemCategory::Clothes, {{BonusKind::Armor, 2}}, c.startCost, c.level,
                          c.maxLevel);
        odd->iconName = "Odd";
        // Record sets the price to the start cost, so the row's own price has to be written over
        // it.
        odd->price = c.cost;
        Carry(odd);
        Gold(1000);
        ASSERT_TRUE(save_test::ThroughASave());
        // Refers to the loaded record, not to `odd`. It stays valid because a refused upgrade
        // leaves the record in the inventory.
        const SavedItem& loaded = *(*GameState::inventory)[0];
        // Drops whatever was logged up to here, so the count of two below covers the refusals
        // alone.
        log.Clear();

        inventory->ItemPanelOn(1, 0);
        EXPECT_TRUE(ButtonGrey()) << "the gold would do, but the record cannot be upgraded";
        const std::string line = std::string("item \"Odd\" (name id 18): ") + c.problem + ": the upgrade is refused";
        log.Expect(line);
        // Called twice because each refusal is logged anew, not only the first one for a record.
        panel->UpgradeItem();
        panel->UpgradeItem();
        EXPECT_FLOAT_EQ(GameState::treasury->goldTotal, 1000);
        EXPECT_EQ(loaded.level, c.level);
        EXPECT_EQ(loaded.price, c.cost);
        EXPECT_EQ(GameState::inventory->size(), 1u);
        EXPECT_EQ(log.Lines().size(), 2u) << "one line for each refusal";
        for (const engine::LogLine& l : log.Lines()) EXPECT_EQ(l.text, line);
    }

    // Up to the highest level of all, the price is held at the int range: the
    // level-30 price of a start cost of 50 is 50 * 2^29, which a plain
    // conversion turns into a negative price.
    GameState::NewGame();
    auto top = Record(SlotItem::Glove, ItemCategory::Clothes, {}, 50, 29, 30);
    // A low price is set by hand so that 1000 gold can pay for the step from level 29 to 30,
    // leaving 900.
    top->price = 100;
    Carry(top);
    Gold(1000);
    inventory->ItemPanelOn(1, 0);
    panel->UpgradeItem();
    EXPECT_EQ(top->level, 30);
    // 50 * 2^29 is 26,843,545,600, far above the largest int of 2,147,483,647, so the price stops
    // there.
    EXPECT_EQ(top->price, kMax);
    EXPECT_FLOAT_EQ(GameState::treasury->goldTotal, 900);
    panel->UpgradeItem();
    EXPECT_EQ(top->level, 30) << "the highest level";
    EXPECT_FLOAT_EQ(GameState::treasury->goldTotal, 900);
}

TEST_F(UpgradePanelTest, EachBonusKindHasItsIconAndNameAndGrowingOnesShowTheNextAmount) {
    struct Case {
        BonusKind kind;
        int icon;
        const char* name;
    };
    // The three gathering kinds share picture 5 and differ only by name, while regeneration has
    // picture 6. The icon therefore cannot be taken from the order of the kinds.
    const Case cases[] = {
        {BonusKind::AttackSpeed, 0, "Attack Speed"}, {BonusKind::MoveSpeed, 1, "Running speed"},
        {BonusKind::AttackDamage, 2, "Attack"},       {BonusKind::Health, 3, "Health"},
        {BonusKind::Armor, 4, "Armor"},             {BonusKind::Regen, 6, "Regeneration"},
        {BonusKind::TreeGathering, 5, "Wood mining."},    {BonusKind::StoneGathering, 5, "Stone mining."},
        {BonusKind::SteelGathering, 5, "Mining Iron"},
    };
    // The component is used on the template itself; the calls need no panel and no copy in the
    // scene.
    auto* line = lineTemplate->GetComponent<BonusLine>();
    for (const Case& c : cases) {
        ItemBonus a;
        a.kind = c.kind;
        a.points = 3;
        a.upgradable = true;
        line->UpgradeIconOpen(a, nullptr);
        EXPECT_EQ(line->upgradeImage->Sprite(), &bonusIcons[c.icon]) << c.name;
        EXPECT_EQ(line->upgradeNameText->Text(), c.name);
        // A growing bonus also shows its amount after the next upgrade, 3 * 1.2 = 3.6, in yellow.
        EXPECT_EQ(line->upgradeCountText->Text(), " + 3.0<color=yellow>(3.6)</color> ");
    }
    // This overload takes plain values instead of an ItemBonus. With false at the end, the part in
    // yellow is left out.
    line->UpgradeIconOpen(2, 11, 3, false);
    EXPECT_EQ(line->upgradeCountText->Text(), " + 3.0");
    // A known text is put in first, so that an untouched label can be told from one that was
    // rewritten or emptied.
    line->upgradeCountText->SetText("before");
    ItemBonus unknown;
    unknown.kind = static_cast<BonusKind>(9);
    line->UpgradeIconOpen(unknown, nullptr);
    EXPECT_EQ(line->upgradeCountText->Text(), "before") << "an unknown kind leaves the line as it is";
}

// The gloves have two bonuses and the boots one, so moving from one to the other must end with 1
// line; lines left over from the gloves would make it 3.
TEST_F(UpgradePanelTest, ShowingARecordRebuildsOneLinePerBonus) {
    Equip(Record(SlotItem::Glove, ItemCategory::Clothes, {{BonusKind::AttackDamage, 3}, {BonusKind::Armor, 1}}));
    Equip(Record(SlotItem::Boots, ItemCategory::Clothes, {{BonusKind::MoveSpeed, 1}}));
    panel->AddSlotBonuses(0, 2);
    rt.RunFrames(1);
    EXPECT_EQ(panel->characteristicsUpgradePanel->ChildCount(), 2u);
    panel->AddSlotBonuses(0, 5);
    // The old lines are gone only once a frame has run, so the count has to wait for it.
    rt.RunFrames(1);
    EXPECT_EQ(panel->characteristicsUpgradePanel->ChildCount(), 1u);
}

}  // namespace
}  // namespace equipment_test
