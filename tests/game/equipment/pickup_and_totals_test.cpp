// Items picked up from the world, the characteristic totals they feed, and
// the backpack screen built from the records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/content/content_loader.h"
#include "game/equipment/ItemIcon.h"
#include "game/shell/InterfaceColors.h"
#include "game/shell/EventHub.h"
#include "tests/game/equipment/equipment_fixture.h"

namespace equipment_test {
namespace {

using engine::Vec3;

// Each row starts a new game, scales the base values, places at most one record and asks for a
// recomputation. Worn bonuses are added to the base; carried ones are not.
TEST_F(EquipmentTest, TotalsAreTheBasePlusTheBonusesOfEquippedItemsOnly) {
    struct Case {
        const char* what;
        int characterLevel;
        // The lists are brace-initialised inside the array, so their backing storage lives as long
        // as `cases`. A Case copied out of the array would not keep that storage alive.
        std::initializer_list<Bonus> equipped;
        std::initializer_list<Bonus> carried;
        float health, armour, damage, moveSpeed;
    };
    // The base is 40 health, 5 damage and 2.5 move speed, and each character level multiplies it
    // by 1.2: level 2 gives 40 * 1.44 = 57.6. The limit of 6 on move speed acts only where a move
    // bonus is added: 2.5 + 2 + 3 = 7.5 becomes 6, and at level 5 the base 6.22 plus 0.1 becomes
    // 6, yet the same 6.22 without a move bonus is left alone.
    const Case cases[] = {
        {"new game, nothing equipped", 0, {}, {}, 40, 0, 5, 2.5f},
        {"character level 2", 2, {}, {}, 57.6f, 0, 7.2f, 3.6f},
        {"gloves worn", 0, {{BonusKind::AttackDamage, 3}, {BonusKind::Armor, 1}}, {}, 40, 1, 8, 2.5f},
        {"the same gloves carried", 0, {}, {{BonusKind::AttackDamage, 3}, {BonusKind::Armor, 1}}, 40, 0, 5, 2.5f},
        {"move speed capped at 6", 0, {{BonusKind::MoveSpeed, 2}, {BonusKind::MoveSpeed, 3}}, {}, 40, 0, 5, 6},
        {"a base above 6 without a move bonus stays", 5, {{BonusKind::Health, 1}}, {}, 40 * std::pow(1.2f, 5) + 1, 0,
         5 * std::pow(1.2f, 5), 2.5f * std::pow(1.2f, 5)},
        {"a base above 6 with a move bonus is capped", 5, {{BonusKind::MoveSpeed, 0.1f}}, {},
         40 * std::pow(1.2f, 5), 0, 5 * std::pow(1.2f, 5), 6},
        {"a kind outside 0-8 adds nothing", 0, {{static_cast<BonusKind>(9), 100}}, {}, 40, 0, 5, 2.5f},
    };
    for (const Case& c : cases) {
        GameState::NewGame();
        // Taken after NewGame in each pass, so the scaling below works on the characteristics of
        // the game just started and does not build up from row to row.
        Characteristic& base = *GameState::characteristics;
        // All nine base values are scaled, though the rows check only four totals. Armour starts
        // at 0, so it stays 0 at any level.
        for (float* f : {&base.health, &base.moveSpeed, &base.armor, &base.regen, &base.attackDamage,
                         &base.attackSpeed, &base.treeGathering, &base.stoneGathering, &base.steelGathering}) {
            *f *= std::pow(1.2f, static_cast<float>(c.characterLevel));
        }
        // An empty list places no record at all, which keeps the first rows a true new game with
        // an empty slot.
        if (c.equipped.size()) Equip(Record(SlotItem::Glove, ItemCategory::Clothes, c.equipped));
        if (c.carried.size()) Carry(Record(SlotItem::Glove, ItemCategory::Clothes, c.carried));
        // Nothing above touches the totals; this event makes them follow the new base and records.
        EventHub::ItemBonusesChanged();
        // Health has the wider tolerance because its values are the largest, up to about 100.5,
        // and float rounding grows with them.
        EXPECT_NEAR(GameState::totalHealth, c.health, 1e-3f) << c.what;
        EXPECT_NEAR(GameState::totalArmor, c.armour, 1e-4f) << c.what;
        EXPECT_NEAR(GameState::totalAttackDamage, c.damage, 1e-4f) << c.what;
        EXPECT_NEAR(GameState::totalMoveSpeed, c.moveSpeed, 1e-4f) << c.what;
    }
}

TEST_F(EquipmentTest, EachBonusKindFeedsItsOwnTotalAndARecomputationDropsATemporaryBoost) {
    // The five amounts differ, so a bonus added to the wrong total shows up. The bases are 1 for
    // attack speed and regeneration and 2 for each gathering kind, which gives 2, 3, 5, 6 and 7.
    Equip(Record(SlotItem::Tree, ItemCategory::Tool,
                 {{BonusKind::AttackSpeed, 1}, {BonusKind::Regen, 2}, {BonusKind::TreeGathering, 3},
                  {BonusKind::StoneGathering, 4}, {BonusKind::SteelGathering, 5}}));
    EventHub::ItemBonusesChanged();
    EXPECT_FLOAT_EQ(GameState::totalAttackSpeed, 2);
    EXPECT_FLOAT_EQ(GameState::totalRegen, 3);
    EXPECT_FLOAT_EQ(GameState::totalTreeGathering, 5);
    EXPECT_FLOAT_EQ(GameState::totalStoneGathering, 6);
    EXPECT_FLOAT_EQ(GameState::totalSteelGathering, 7);
    // The boost raises the total from 3 to 18 without touching the base. The recomputation starts
    // again from base 1 plus bonus 2, so nothing of the boost is left.
    GameState::totalRegen *= 6;  // the camp zone's boost
    EventHub::ItemBonusesChanged();
    EXPECT_FLOAT_EQ(GameState::totalRegen, 3);
}

// The steps build on one another: the first axe fills the free Tree slot, the second finds it
// taken, and the shirt then goes to a different free slot.
TEST_F(EquipmentTest, APickupFillsAFreeSlotElseGoesToTheEndOfTheInventory) {
    const auto axe = MakeItemTemplate(SlotItem::Tree, {{BonusKind::TreeGathering, 2}});
    const auto shirt = MakeItemTemplate(SlotItem::Close, {{BonusKind::Health, 5}});
    // A record already in the inventory makes the order visible: the spare axe must land at index
    // 1, behind it.
    Carry(Record(SlotItem::Helmet, ItemCategory::Clothes, {}));

    // The token is held weakly and expires with the object, so the test can see that the item is
    // gone without keeping a pointer to it.
    const std::weak_ptr<bool> first = WorldItem(*axe, {0, 0, 0})->LifetimeToken();
    // The untagged walker has to come first, while the item is still there to be refused.
    StandAt({0, 0, 0}, "Untagged");
    EXPECT_EQ(GameState::equipped->Count(), 0) << "only the player picks items up";
    StandAt({0, 0, 0});
    EXPECT_TRUE(first.expired()) << "the world copy is gone";
    // Key 6 is the Tree slot. The check is an assertion because the next line reads the record
    // under that key.
    ASSERT_TRUE(GameState::equipped->ContainsKey(6));
    // The template sets startPrice only, so the pickup itself has to fill in the current price.
    EXPECT_EQ(GameState::equipped->At(6)->price, 30) << "the price starts at the start price";
    // Base 2 plus the bonus 2. The test sends no event here, so the pickup causes the
    // recomputation.
    EXPECT_FLOAT_EQ(GameState::totalTreeGathering, 4) << "the totals follow the pickup at once";

    WorldItem(*axe, {3, 0, 0});
    StandAt({3, 0, 0});
    ASSERT_EQ(GameState::inventory->size(), 2u);
    EXPECT_EQ((*GameState::inventory)[1]->slot, SlotItem::Tree) << "appended after the helmet";
    // Still 4 and not 6: the second axe is carried, so its bonus does not count.
    EXPECT_FLOAT_EQ(GameState::totalTreeGathering, 4);

    WorldItem(*shirt, {6, 0, 0});
    StandAt({6, 0, 0});
    // Code that took key 0 for "no slot" would send the shirt to the inventory, and health would
    // stay at 40 instead of 40 + 5.
    EXPECT_TRUE(GameState::equipped->ContainsKey(0)) << "slot Close is key 0, like any other";
    EXPECT_FLOAT_EQ(GameState::totalHealth, 45);
}

// The loader refuses such a template; one made in code is still not lost in
// a slot that no screen shows.
TEST_F(EquipmentTest, APickupWithASlotOutsideTheNineGoesToTheInventory) {
    // 9 is the first number past the last slot, Steel, which is 8.
    const auto odd = MakeItemTemplate(static_cast<SlotItem>(9), {{BonusKind::Armor, 2}});
    // The log line names the object, so the template gets a name of its own before it is copied
    // into the world.
    odd->SetName("Odd");
    WorldItem(*odd, {0, 0, 0});
    // The expected line is set up before the walk that causes it.
    log.Expect("'Odd': slot 9 is not one of the 9 slots (0 to 8): the item goes to the inventory");
    StandAt({0, 0, 0});
    EXPECT_EQ(GameState::equipped->Count(), 0);
    ASSERT_EQ(GameState::inventory->size(), 1u);
    // The record keeps its odd slot number; it is neither clamped nor replaced by a valid one.
    EXPECT_EQ(static_cast<int>((*GameState::inventory)[0]->slot), 9);
    EXPECT_FLOAT_EQ(GameState::totalArmor, 0) << "not worn";
}

// Bonuses are shared pointers that upgrades change in place, so two records sharing one would grow
// together. The test follows the list from template to world copy to record and checks that each
// copy has its own.
TEST_F(EquipmentTest, TwoCopiesOfOneTemplateGiveTwoRecordsWithTheirOwnBonuses) {
    const auto axe = MakeItemTemplate(SlotItem::Tree, {{BonusKind::TreeGathering, 2}});
    engine::SceneObject* a = WorldItem(*axe, {0, 0, 0});
    // The list is taken before the walk because the pickup destroys the world item. This reference
    // keeps the list alive for the comparison below, while `a` must not be used after StandAt.
    const Ref<List<ItemBonus>> worldList = a->GetComponent<ItemTemplate>()->bonuses;
    StandAt({0, 0, 0});
    WorldItem(*axe, {3, 0, 0});
    StandAt({3, 0, 0});

    const Ref<SavedItem> worn = GameState::equipped->At(6);
    const Ref<SavedItem> spare = (*GameState::inventory)[0];
    // This compares pointers, not contents: picking up hands the list over without copying it
    // again.
    EXPECT_EQ(worn->bonuses, worldList) << "the record takes the world copy's list itself";
    ASSERT_NE(worn->bonuses, spare->bonuses);
    // The elements are compared as well, since a copy of the list alone would still point at the
    // same ItemBonus objects.
    ASSERT_NE((*worn->bonuses)[0], (*spare->bonuses)[0]);
    (*worn->bonuses)[0]->points = 9;
    EXPECT_FLOAT_EQ((*spare->bonuses)[0]->points, 2);
    EXPECT_FLOAT_EQ((*axe->GetComponent<ItemTemplate>()->bonuses)[0]->points, 2) << "the template is untouched";
}

// The backpack screen in code: slot images, category containers and labels.
class BackpackScreenTest : public EquipmentTest {
protected:
    // Wires by hand the references the screen needs for a rebuild. The icon template stays outside
    // the scene and the screen gets a plain pointer to it, so the fixture has to keep it alive
    // while rebuilds run.
    BackpackScreenTest() {
        iconTemplate = std::make_unique<engine::SceneObject>("Item Icon");
        auto* scr = iconTemplate->AddComponent<ItemIcon>();
        scr->iconPicture = iconTemplate->CreateChild("Icon")->AddComponent<engine::Image>();
        scr->levelLabel = iconTemplate->CreateChild("Level")->AddComponent<engine::TextLabel>();
        scr->upgradeImage = iconTemplate->CreateChild("Up")->AddComponent<engine::Image>();
        inventory->itemIconPrefab = iconTemplate.get();
        // The position in slotImage is the slot number, so all nine are needed and their order
        // matters: slotImage[3] is where the helmet is shown.
        for (int k = 0; k < 9; ++k) {
            inventory->slotImage.push_back(rt.CreateObject("Slot")->AddComponent<engine::Image>());
        }
        // Fills two of the screen's pointers through references: the panel and the container for
        // its icons. The panel starts inactive, so one found active later was switched on by the
        // rebuild.
        auto panel = [this](engine::SceneObject*& p, engine::SceneObject*& icons, const char* name) {
            p = rt.CreateObject(name);
            p->SetActive(false);
            icons = p->CreateChild("Icons");
        };
        panel(inventory->clothesPanel, inventory->clothesIconPanel, "Clothes");
        panel(inventory->weaponPanel, inventory->weaponIconPanel, "Weapons");
        panel(inventory->toolsPanel, inventory->toolsIconPanel, "Tools");
        inventory->levelValueText = Label("Level");
        inventory->goldBackpackText = Label("Gold");
        inventory->backpackUpgradeButton = ButtonNamed("Upgrade Backpack");
    }
    // Returns null when the container has fewer children than asked for or the child has no
    // ItemIcon, so a test can assert on a missing icon.
    ItemIcon* IconIn(engine::SceneObject* container, std::size_t i = 0) {
        return i < container->ChildCount() ? container->Child(i)->GetComponent<ItemIcon>() : nullptr;
    }
    std::unique_ptr<engine::SceneObject> iconTemplate;
};

// Worn records are placed by slot and carried ones by category. Each icon also keeps where its
// record came from, which for a carried record is its index in the whole inventory.
TEST_F(BackpackScreenTest, ARebuildPlacesEachRecordByItsSlotOrItsCategory) {
    GameState::treasury->level = 2;
    GameState::treasury->experienceTotal = 57;
    GameState::treasury->experienceForNextLevel = 400;
    // Set apart from the treasury's 100 gold so that the label shows which of the two it reads.
    // 1250 is shown in thousands with two decimals, 1.25K.
    GameState::backpack->gold = 1250;
    Equip(Record(SlotItem::Helmet, ItemCategory::Clothes, {}, 100, 2));
    Carry(Record(SlotItem::Tree, ItemCategory::Weapon, {}));  // a weapon by category, a tool by slot
    Carry(Record(SlotItem::Steel, ItemCategory::Tool, {}, 101));
    Gold(100);
    EventHub::BackpackOpen();

    EXPECT_EQ(inventory->levelValueText->Text(), "Lv. 2:  (57<color=yellow>/400</color>)");
    EXPECT_EQ(inventory->goldBackpackText->Text(), "1.25K");
    ItemIcon* helmet = IconIn(&inventory->slotImage[3]->Object());
    ASSERT_NE(helmet, nullptr);
    // 0 stands for the equipped items, and itemNumber is then the slot key, here 3 for the helmet.
    EXPECT_EQ(helmet->slotOrInventory, 0);
    EXPECT_EQ(helmet->itemNumber, 3);
    EXPECT_EQ(helmet->levelLabel->Text(), "Lv. 2");
    // Having exactly the price is enough; the tool further down costs one more and gets no mark.
    EXPECT_TRUE(helmet->upgradeImage->Object().ActiveSelf()) << "gold 100, price 100";

    EXPECT_TRUE(inventory->weaponPanel->ActiveSelf());
    EXPECT_TRUE(inventory->toolsPanel->ActiveSelf());
    EXPECT_FALSE(inventory->clothesPanel->ActiveSelf()) << "no clothes in the inventory";
    ItemIcon* weapon = IconIn(inventory->weaponIconPanel);
    ItemIcon* tool = IconIn(inventory->toolsIconPanel);
    ASSERT_TRUE(weapon && tool);
    EXPECT_EQ(weapon->itemNumber, 0);
    // The tool is the first icon in its own panel but the second record in the inventory. Its
    // number has to be 1, since an index within the panel would lead to the wrong record.
    EXPECT_EQ(tool->itemNumber, 1);
    EXPECT_FALSE(tool->upgradeImage->Object().ActiveSelf()) << "gold 100, price 101";
    EXPECT_EQ(inventory->backpackUpgradeButton->GetColor(), InterfaceColors::greenActiveColor);

    // Opening again with unchanged records must not pile up icons. The count is taken after a
    // frame, when the old icons have gone; a rebuild that only added would show 2.
    EventHub::BackpackOpen();
    rt.RunFrames(1);
    EXPECT_EQ(inventory->weaponIconPanel->ChildCount(), 1u) << "a rebuild replaces the icons";
    EXPECT_EQ(inventory->slotImage[3]->Object().ChildCount(), 1u);
}

// Three records cover the three outcomes of looking a picture up by name: found, not in the list,
// and no name at all.
TEST_F(BackpackScreenTest, ARecordWhoseIconIsMissingShowsNoPictureAndNothingElseFails) {
    engine::Picture axeIcon;
    axeIcon.name = "AxeLX";
    // The lookup goes through this list by the picture's name, so only "AxeLX" can be found.
    GameState::itemIcons = {&axeIcon};
    const auto named = Record(SlotItem::Tree, ItemCategory::Tool, {});
    named->iconName = "AxeLX";
    const auto missing = Record(SlotItem::Stone, ItemCategory::Tool, {});
    missing->iconName = "Gone";
    const auto null = Record(SlotItem::Steel, ItemCategory::Tool, {});
    null->iconName = std::nullopt;
    // The three go to keys 6, 7 and 8, so each ends up in a slot image of its own.
    for (const auto& r : {named, missing, null}) Equip(r);
    EventHub::BackpackOpen();
    EXPECT_EQ(IconIn(&inventory->slotImage[6]->Object())->iconPicture->Sprite(), &axeIcon);
    EXPECT_EQ(IconIn(&inventory->slotImage[7]->Object())->iconPicture->Sprite(), nullptr);
    EXPECT_EQ(IconIn(&inventory->slotImage[8]->Object())->iconPicture->Sprite(), nullptr);
    // The level on the last icon shows that a missing picture does not stop the rest of that icon
    // from being filled in.
    EXPECT_EQ(IconIn(&inventory->slotImage[8]->Object())->levelLabel->Text(), "Lv. 1");
}

TEST_F(EquipmentTest, TheBackpackMarkShowsWhenAnyUpgradeIsAffordable) {
    engine::SceneObject* icon = rt.CreateObject("Backpack Icon");
    // The screen is given only the image; the Animator whose flag the test reads sits on the same
    // object.
    inventory->backpackImage = icon->AddComponent<engine::Image>();
    auto* anim = icon->AddComponent<engine::Animator>();
    struct Case {
        const char* what;
        int wornCost, carriedCost;
        float gold;
        bool marked;
    };
    // The backpack upgrade is affordable at 100 gold and not at 99. The inventory row therefore
    // uses 99 gold, so that only the carried item can set the mark, and the last two rows price
    // both items at 500 to leave the backpack upgrade alone on either side of its limit.
    const Case cases[] = {
        {"an equipped item", 100, 500, 100, true},
        {"an inventory item", 500, 99, 99, true},
        {"the backpack upgrade", 500, 500, 100, true},
        {"nothing", 500, 500, 99, false},
    };
    for (const Case& c : cases) {
        GameState::NewGame();
        Equip(Record(SlotItem::Helmet, ItemCategory::Clothes, {}, c.wornCost, 4, 4));  // at its highest level
        Carry(Record(SlotItem::Boots, ItemCategory::Clothes, {}, c.carriedCost));
        Gold(c.gold);
        inventory->CheckUpgradeReady();
        EXPECT_EQ(anim->GetBool("ActiveBt"), c.marked) << c.what;
    }
}

// One valid template and two with a single fault each. The valid one must stay silent, which the
// exact count of two lines at the end confirms.
TEST_F(EquipmentTest, ItemTemplatesWithoutANameIdOrAnIconAreReportedAtStart) {
    engine::Picture icon;
    icon.name = "Ok";
    const auto good = MakeItemTemplate(SlotItem::Tree, {}, &icon);
    const auto nameless = MakeItemTemplate(SlotItem::Tree, {}, &icon);
    nameless->SetName("Nameless");
    nameless->GetComponent<ItemTemplate>()->nameId = 0;
    const auto iconless = MakeItemTemplate(SlotItem::Tree, {});
    iconless->SetName("Iconless");
    // The list holds plain pointers, so the three templates must stay alive while a screen reads
    // it.
    GameState::itemTemplates = {good.get(), nameless.get(), iconless.get()};
    log.Expect("item template \"Nameless\": no item name id (_nameItem is 0)");
    log.Expect("item template \"Iconless\": no icon (iconSprite is null)");
    // The fixture's own screen started before this list was set, so a second one is needed to run
    // the start check on it.
    rt.CreateObject("Second Inventory")->AddComponent<BackpackScreen>();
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
        // Left empty when the complaint comes from the component as a whole and not from a single
        // field.
        const char* field;
        // Matched as a part of the message, so a row needs only the wording that tells its fault
        // from the others.
        const char* problem;
    };
    // The faults come from two stages: a value that cannot be read into its field, which names the
    // field, and values that read well but break a rule. The highest level is checked before the
    // level: 31 with a highest level of 40 is reported for the 40, while 5 with a highest level of
    // 4 is reported for the 5.
    const Case cases[] = {
        {R"("_nameItem": 18, "slot": "Hat")", "slot", "Hat"},
        {R"("_nameItem": 18, "slot": 9)", "slot", "9"},
        {R"("_nameItem": 18, "iconSprite": "pictures/items/Gone.png")", "iconSprite", "pictures/items/Gone.png: file not found"},
        // What the field types cannot say: the component's own check.
        {R"("iconSprite": "AxeLX")", "", "no item name id: _nameItem is 0"},
        {R"("_nameItem": 130, "iconSprite": "AxeLX")", "", "no item name id: _nameItem is 130"},
        {R"("_nameItem": 18)", "", "no icon: iconSprite is null"},
        {R"("_nameItem": 18, "iconSprite": "AxeLX", "_levelItem": 31, "maxLevel": 40)", "",
         "_levelItem, maxLevel or startPrice: the highest level 40 is outside 0 to 30"},
        {R"("_nameItem": 18, "iconSprite": "AxeLX", "_levelItem": 5, "maxLevel": 4)", "",
         "the level 5 is outside 0 to its highest level 4"},
        {R"("_nameItem": 18, "iconSprite": "AxeLX", "startPrice": -30)", "", "the start cost -30 is outside"},
    };
    for (const Case& c : cases) {
        // The row's address is part of the name, so each row gets a folder of its own within the
        // run.
        const auto root = std::filesystem::temp_directory_path() /
                          ("outpost-item-content-" + std::to_string(reinterpret_cast<std::uintptr_t>(&c)));
        std::filesystem::create_directories(root / "resources" / "ItemGo");
        std::ofstream(root / "resources" / "ItemGo" / "Bad.json")
            << R"({"name": "Bad", "components": [{"type": "ItemTemplate", "fields": {)" << c.fields
            << "}}]}";
        engine::ContentLoader loader(root);
        const auto error = loader.LoadResourceFolder("ItemGo");
        // Removed before the assertions, since a failing ASSERT_TRUE leaves the function at once
        // and would leave the folder behind.
        std::filesystem::remove_all(root);
        ASSERT_TRUE(error) << c.fields;
        const std::string line = error->Message();
        EXPECT_NE(line.find("resources/ItemGo/Bad.json:1:"), std::string::npos) << line;
        // With a field, the message has to name it after the component. Without one, the colon
        // must follow the component's name directly, which also shows that no field is blamed.
        const std::string where = *c.field ? "component ItemTemplate, field \"" + std::string(c.field) + "\"" : "component ItemTemplate: ";
        EXPECT_NE(line.find(where), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace equipment_test
