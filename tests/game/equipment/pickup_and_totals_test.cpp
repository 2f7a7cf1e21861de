// Items picked up from the world, the characteristic totals they feed, and
// the backpack screen built from the records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/content/content_loader.h"
#include "game/equipment/ItemIconPrefScr.h"
#include "game/flow/ColorGame.h"
#include "game/flow/EventMenu.h"
#include "tests/game/equipment/equipment_fixture.h"

namespace equipment_test {
namespace {

using engine::Vec3;

TEST_F(EquipmentTest, TotalsAreTheBasePlusTheBonusesOfEquippedItemsOnly) {
    struct Case {
        const char* what;
        int characterLevel;
        std::initializer_list<Bonus> equipped;
        std::initializer_list<Bonus> carried;
        float health, armour, damage, moveSpeed;
    };
    const Case cases[] = {
        {"new game, nothing equipped", 0, {}, {}, 40, 0, 5, 2.5f},
        {"character level 2", 2, {}, {}, 57.6f, 0, 7.2f, 3.6f},
        {"gloves worn", 0, {{UpgradeChouse::AtakaDameg, 3}, {UpgradeChouse::Armor, 1}}, {}, 40, 1, 8, 2.5f},
        {"the same gloves carried", 0, {}, {{UpgradeChouse::AtakaDameg, 3}, {UpgradeChouse::Armor, 1}}, 40, 0, 5, 2.5f},
        {"move speed capped at 6", 0, {{UpgradeChouse::SpeedMove, 2}, {UpgradeChouse::SpeedMove, 3}}, {}, 40, 0, 5, 6},
        {"a base above 6 without a move bonus stays", 5, {{UpgradeChouse::HelthPlass, 1}}, {}, 40 * std::pow(1.2f, 5) + 1, 0,
         5 * std::pow(1.2f, 5), 2.5f * std::pow(1.2f, 5)},
        {"a base above 6 with a move bonus is capped", 5, {{UpgradeChouse::SpeedMove, 0.1f}}, {},
         40 * std::pow(1.2f, 5), 0, 5 * std::pow(1.2f, 5), 6},
        {"a kind outside 0-8 adds nothing", 0, {{static_cast<UpgradeChouse>(9), 100}}, {}, 40, 0, 5, 2.5f},
    };
    for (const Case& c : cases) {
        AllScore::NewGame();
        Characteristic& base = *AllScore::_characteristic;
        for (float* f : {&base._chHelth, &base._chSpeedMove, &base._chArmor, &base._chRegen, &base._chAtacaDamade,
                         &base._chSpeedAtaka, &base._chTreesGet, &base._chStoneGet, &base._chlStellGet}) {
            *f *= std::pow(1.2f, static_cast<float>(c.characterLevel));
        }
        if (c.equipped.size()) Equip(Record(SlotItem::Glove, ItemCategory::Clothes, c.equipped));
        if (c.carried.size()) Carry(Record(SlotItem::Glove, ItemCategory::Clothes, c.carried));
        EventMenu::CharPlassItemUpdate();
        EXPECT_NEAR(AllScore::_totaltHelth, c.health, 1e-3f) << c.what;
        EXPECT_NEAR(AllScore::_totalArmor, c.armour, 1e-4f) << c.what;
        EXPECT_NEAR(AllScore::_totalAtacaDamage, c.damage, 1e-4f) << c.what;
        EXPECT_NEAR(AllScore::_totalSpeedMove, c.moveSpeed, 1e-4f) << c.what;
    }
}

TEST_F(EquipmentTest, EachBonusKindFeedsItsOwnTotalAndARecomputationDropsATemporaryBoost) {
    Equip(Record(SlotItem::Tree, ItemCategory::Tool,
                 {{UpgradeChouse::SpeedAtaka, 1}, {UpgradeChouse::Regen, 2}, {UpgradeChouse::treeGet, 3},
                  {UpgradeChouse::stoneGet, 4}, {UpgradeChouse::SteelGet, 5}}));
    EventMenu::CharPlassItemUpdate();
    EXPECT_FLOAT_EQ(AllScore::_totalSpeedAtaka, 2);
    EXPECT_FLOAT_EQ(AllScore::_totalRegen, 3);
    EXPECT_FLOAT_EQ(AllScore::_totalTreesGet, 5);
    EXPECT_FLOAT_EQ(AllScore::_totalStoneGet, 6);
    EXPECT_FLOAT_EQ(AllScore::_totalStellGet, 7);
    AllScore::_totalRegen *= 6;  // the camp zone's boost
    EventMenu::CharPlassItemUpdate();
    EXPECT_FLOAT_EQ(AllScore::_totalRegen, 3);
}

TEST_F(EquipmentTest, APickupFillsAFreeSlotElseGoesToTheEndOfTheInventory) {
    const auto axe = ItemTemplate(SlotItem::Tree, {{UpgradeChouse::treeGet, 2}});
    const auto shirt = ItemTemplate(SlotItem::Close, {{UpgradeChouse::HelthPlass, 5}});
    Carry(Record(SlotItem::Helmet, ItemCategory::Clothes, {}));

    const std::weak_ptr<bool> first = WorldItem(*axe, {0, 0, 0})->LifetimeToken();
    StandAt({0, 0, 0}, "Untagged");
    EXPECT_EQ(AllScore::_SlotsAll->Count(), 0) << "only the player picks items up";
    StandAt({0, 0, 0});
    EXPECT_TRUE(first.expired()) << "the world copy is gone";
    ASSERT_TRUE(AllScore::_SlotsAll->ContainsKey(6));
    EXPECT_EQ(AllScore::_SlotsAll->At(6)->_cost, 30) << "the price starts at the start price";
    EXPECT_FLOAT_EQ(AllScore::_totalTreesGet, 4) << "the totals follow the pickup at once";

    WorldItem(*axe, {3, 0, 0});
    StandAt({3, 0, 0});
    ASSERT_EQ(AllScore::_ItemObgAllInventa->size(), 2u);
    EXPECT_EQ((*AllScore::_ItemObgAllInventa)[1]->_slotItem, SlotItem::Tree) << "appended after the helmet";
    EXPECT_FLOAT_EQ(AllScore::_totalTreesGet, 4);

    WorldItem(*shirt, {6, 0, 0});
    StandAt({6, 0, 0});
    EXPECT_TRUE(AllScore::_SlotsAll->ContainsKey(0)) << "slot Close is key 0, like any other";
    EXPECT_FLOAT_EQ(AllScore::_totaltHelth, 45);
}

// The loader refuses such a template; one made in code is still not lost in
// a slot that no screen shows.
TEST_F(EquipmentTest, APickupWithASlotOutsideTheNineGoesToTheInventory) {
    const auto odd = ItemTemplate(static_cast<SlotItem>(9), {{UpgradeChouse::Armor, 2}});
    odd->SetName("Odd");
    WorldItem(*odd, {0, 0, 0});
    log.Expect("'Odd': slot 9 is not one of the 9 slots (0 to 8): the item goes to the inventory");
    StandAt({0, 0, 0});
    EXPECT_EQ(AllScore::_SlotsAll->Count(), 0);
    ASSERT_EQ(AllScore::_ItemObgAllInventa->size(), 1u);
    EXPECT_EQ(static_cast<int>((*AllScore::_ItemObgAllInventa)[0]->_slotItem), 9);
    EXPECT_FLOAT_EQ(AllScore::_totalArmor, 0) << "not worn";
}

TEST_F(EquipmentTest, TwoCopiesOfOneTemplateGiveTwoRecordsWithTheirOwnBonuses) {
    const auto axe = ItemTemplate(SlotItem::Tree, {{UpgradeChouse::treeGet, 2}});
    engine::SceneObject* a = WorldItem(*axe, {0, 0, 0});
    const Ref<List<Achivka>> worldList = a->GetComponent<ItemGO>()->_achivkaList;
    StandAt({0, 0, 0});
    WorldItem(*axe, {3, 0, 0});
    StandAt({3, 0, 0});

    const Ref<SaveItemObg> worn = AllScore::_SlotsAll->At(6);
    const Ref<SaveItemObg> spare = (*AllScore::_ItemObgAllInventa)[0];
    EXPECT_EQ(worn->_achivkaList, worldList) << "the record takes the world copy's list itself";
    ASSERT_NE(worn->_achivkaList, spare->_achivkaList);
    ASSERT_NE((*worn->_achivkaList)[0], (*spare->_achivkaList)[0]);
    (*worn->_achivkaList)[0]->_point = 9;
    EXPECT_FLOAT_EQ((*spare->_achivkaList)[0]->_point, 2);
    EXPECT_FLOAT_EQ((*axe->GetComponent<ItemGO>()->_achivkaList)[0]->_point, 2) << "the template is untouched";
}

// The backpack screen in code: slot images, category containers and labels.
class BackpackScreen : public EquipmentTest {
protected:
    BackpackScreen() {
        iconTemplate = std::make_unique<engine::SceneObject>("Item Icon");
        auto* scr = iconTemplate->AddComponent<ItemIconPrefScr>();
        scr->_icon_Image = iconTemplate->CreateChild("Icon")->AddComponent<engine::Image>();
        scr->_levelText = iconTemplate->CreateChild("Level")->AddComponent<engine::TextLabel>();
        scr->_upImage = iconTemplate->CreateChild("Up")->AddComponent<engine::Image>();
        inventory->_itemIconPref = iconTemplate.get();
        for (int k = 0; k < 9; ++k) {
            inventory->_slotItemImage.push_back(rt.CreateObject("Slot")->AddComponent<engine::Image>());
        }
        auto panel = [this](engine::SceneObject*& p, engine::SceneObject*& icons, const char* name) {
            p = rt.CreateObject(name);
            p->SetActive(false);
            icons = p->CreateChild("Icons");
        };
        panel(inventory->_clothesPanel, inventory->_clothIconPanel, "Clothes");
        panel(inventory->_WeaponPanel, inventory->_weaponIconPanel, "Weapons");
        panel(inventory->_toolsPanel, inventory->_toolsIconPanel, "Tools");
        inventory->_level_Text = Label("Level");
        inventory->_goldBacPac_text = Label("Gold");
        inventory->_bacPacUpgradeButton = ButtonNamed("Upgrade Backpack");
    }
    ItemIconPrefScr* IconIn(engine::SceneObject* container, std::size_t i = 0) {
        return i < container->ChildCount() ? container->Child(i)->GetComponent<ItemIconPrefScr>() : nullptr;
    }
    std::unique_ptr<engine::SceneObject> iconTemplate;
};

TEST_F(BackpackScreen, ARebuildPlacesEachRecordByItsSlotOrItsCategory) {
    AllScore::_kazna->_LvPers = 2;
    AllScore::_kazna->_dustTotal = 57;
    AllScore::_kazna->_lvPresNeedDust = 400;
    AllScore::_bacPac->_gold = 1250;
    Equip(Record(SlotItem::Helmet, ItemCategory::Clothes, {}, 100, 2));
    Carry(Record(SlotItem::Tree, ItemCategory::Weapon, {}));  // a weapon by category, a tool by slot
    Carry(Record(SlotItem::Still, ItemCategory::Tool, {}, 101));
    Gold(100);
    EventMenu::BackPAcOpen();

    EXPECT_EQ(inventory->_level_Text->Text(), "Lv. 2:  (57<color=yellow>/400</color>)");
    EXPECT_EQ(inventory->_goldBacPac_text->Text(), "1.25K");
    ItemIconPrefScr* helmet = IconIn(&inventory->_slotItemImage[3]->Object());
    ASSERT_NE(helmet, nullptr);
    EXPECT_EQ(helmet->_SlotOrInventar, 0);
    EXPECT_EQ(helmet->_IteMNamber, 3);
    EXPECT_EQ(helmet->_levelText->Text(), "Lv. 2");
    EXPECT_TRUE(helmet->_upImage->Object().ActiveSelf()) << "gold 100, price 100";

    EXPECT_TRUE(inventory->_WeaponPanel->ActiveSelf());
    EXPECT_TRUE(inventory->_toolsPanel->ActiveSelf());
    EXPECT_FALSE(inventory->_clothesPanel->ActiveSelf()) << "no clothes in the inventory";
    ItemIconPrefScr* weapon = IconIn(inventory->_weaponIconPanel);
    ItemIconPrefScr* tool = IconIn(inventory->_toolsIconPanel);
    ASSERT_TRUE(weapon && tool);
    EXPECT_EQ(weapon->_IteMNamber, 0);
    EXPECT_EQ(tool->_IteMNamber, 1);
    EXPECT_FALSE(tool->_upImage->Object().ActiveSelf()) << "gold 100, price 101";
    EXPECT_EQ(inventory->_bacPacUpgradeButton->GetColor(), ColorGame::_greenActiveCol);

    EventMenu::BackPAcOpen();
    rt.RunFrames(1);
    EXPECT_EQ(inventory->_weaponIconPanel->ChildCount(), 1u) << "a rebuild replaces the icons";
    EXPECT_EQ(inventory->_slotItemImage[3]->Object().ChildCount(), 1u);
}

TEST_F(BackpackScreen, ARecordWhoseIconIsMissingShowsNoPictureAndNothingElseFails) {
    engine::Picture axeIcon;
    axeIcon.name = "AxeLX";
    AllScore::_allItemSprite = {&axeIcon};
    const auto named = Record(SlotItem::Tree, ItemCategory::Tool, {});
    named->_iconName = "AxeLX";
    const auto missing = Record(SlotItem::Stone, ItemCategory::Tool, {});
    missing->_iconName = "Gone";
    const auto null = Record(SlotItem::Still, ItemCategory::Tool, {});
    null->_iconName = std::nullopt;
    for (const auto& r : {named, missing, null}) Equip(r);
    EventMenu::BackPAcOpen();
    EXPECT_EQ(IconIn(&inventory->_slotItemImage[6]->Object())->_icon_Image->Sprite(), &axeIcon);
    EXPECT_EQ(IconIn(&inventory->_slotItemImage[7]->Object())->_icon_Image->Sprite(), nullptr);
    EXPECT_EQ(IconIn(&inventory->_slotItemImage[8]->Object())->_icon_Image->Sprite(), nullptr);
    EXPECT_EQ(IconIn(&inventory->_slotItemImage[8]->Object())->_levelText->Text(), "Lv. 1");
}

TEST_F(EquipmentTest, TheBackpackMarkShowsWhenAnyUpgradeIsAffordable) {
    engine::SceneObject* icon = rt.CreateObject("Backpack Icon");
    inventory->_bacPacImage = icon->AddComponent<engine::Image>();
    auto* anim = icon->AddComponent<engine::Animator>();
    struct Case {
        const char* what;
        int wornCost, carriedCost;
        float gold;
        bool marked;
    };
    const Case cases[] = {
        {"an equipped item", 100, 500, 100, true},
        {"an inventory item", 500, 99, 99, true},
        {"the backpack upgrade", 500, 500, 100, true},
        {"nothing", 500, 500, 99, false},
    };
    for (const Case& c : cases) {
        AllScore::NewGame();
        Equip(Record(SlotItem::Helmet, ItemCategory::Clothes, {}, c.wornCost, 4, 4));  // at its highest level
        Carry(Record(SlotItem::Boots, ItemCategory::Clothes, {}, c.carriedCost));
        Gold(c.gold);
        inventory->CheckUpgradeReady();
        EXPECT_EQ(anim->GetBool("ActiveBt"), c.marked) << c.what;
    }
}

TEST_F(EquipmentTest, ItemTemplatesWithoutANameIdOrAnIconAreReportedAtStart) {
    engine::Picture icon;
    icon.name = "Ok";
    const auto good = ItemTemplate(SlotItem::Tree, {}, &icon);
    const auto nameless = ItemTemplate(SlotItem::Tree, {}, &icon);
    nameless->SetName("Nameless");
    nameless->GetComponent<ItemGO>()->_nameItem = 0;
    const auto iconless = ItemTemplate(SlotItem::Tree, {});
    iconless->SetName("Iconless");
    AllScore::_allItemGO = {good.get(), nameless.get(), iconless.get()};
    log.Expect("item template \"Nameless\": no item name id (_nameItem is 0)");
    log.Expect("item template \"Iconless\": no icon (_iconSprite is null)");
    rt.CreateObject("Second Inventory")->AddComponent<InventarUpgrade>();
    rt.RunFrames(1);
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace equipment_test

namespace equipment_test {
namespace {

// A broken item template stops the load of resource folder "ItemGo" with the
// loader's one line naming the file, the field (where one is at fault) and
// the problem.
TEST(ItemTemplateContent, ABadSlotIconOrNameIdIsReportedByTheLoader) {
    struct Case {
        const char* fields;
        const char* field;
        const char* problem;
    };
    const Case cases[] = {
        {R"("_nameItem": 18, "_slotItem": "Hat")", "_slotItem", "Hat"},
        {R"("_nameItem": 18, "_slotItem": 9)", "_slotItem", "9"},
        {R"("_nameItem": 18, "_iconSprite": "pictures/items/Gone.png")", "_iconSprite", "pictures/items/Gone.png: file not found"},
        // What the field types cannot say: the component's own check.
        {R"("_iconSprite": "AxeLX")", "", "no item name id: _nameItem is 0"},
        {R"("_nameItem": 130, "_iconSprite": "AxeLX")", "", "no item name id: _nameItem is 130"},
        {R"("_nameItem": 18)", "", "no icon: _iconSprite is null"},
        {R"("_nameItem": 18, "_iconSprite": "AxeLX", "_levelItem": 31, "_maxLevelItem": 40)", "",
         "_levelItem, _maxLevelItem or _startCost: the highest level 40 is outside 0 to 30"},
        {R"("_nameItem": 18, "_iconSprite": "AxeLX", "_levelItem": 5, "_maxLevelItem": 4)", "",
         "the level 5 is outside 0 to its highest level 4"},
        {R"("_nameItem": 18, "_iconSprite": "AxeLX", "_startCost": -30)", "", "the start cost -30 is outside"},
    };
    for (const Case& c : cases) {
        const auto root = std::filesystem::temp_directory_path() /
                          ("outpost-item-content-" + std::to_string(reinterpret_cast<std::uintptr_t>(&c)));
        std::filesystem::create_directories(root / "resources" / "ItemGo");
        std::ofstream(root / "resources" / "ItemGo" / "Bad.json")
            << R"({"name": "Bad", "components": [{"type": "ItemGO", "fields": {)" << c.fields
            << "}}]}";
        engine::ContentLoader loader(root);
        const auto error = loader.LoadResourceFolder("ItemGo");
        std::filesystem::remove_all(root);
        ASSERT_TRUE(error) << c.fields;
        const std::string line = error->Message();
        EXPECT_NE(line.find("resources/ItemGo/Bad.json:1:"), std::string::npos) << line;
        const std::string where = *c.field ? "component ItemGO, field \"" + std::string(c.field) + "\"" : "component ItemGO: ";
        EXPECT_NE(line.find(where), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace equipment_test
