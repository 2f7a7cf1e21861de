// The characteristic totals: the record plus the bonuses of equipped items.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

#include "game/state/CharacteristicTotals.h"
#include "tests/support/process_state.h"

namespace outpost {
namespace {

// Checks how equipped items' bonuses are added to a base record, first through TotalsOf, which
// takes both as arguments, then through RecountTotals, which reads and fills the static GameState.
// Item builds the equipment for both. The base values differ from the expected totals by exactly
// the bonuses, such as health 40 + 10 = 50.
const Characteristic kBase{40, 2.5f, 0, 1, 5, 1, 2, 2, 2};

// Gives each call its own item, list and bonus objects, so slots share nothing. An empty argument
// list would still leave an empty bonus list rather than a null one.
Ref<SavedItem> Item(std::initializer_list<std::pair<BonusKind, float>> bonuses) {
    auto item = std::make_shared<SavedItem>();
    item->bonuses = std::make_shared<List<ItemBonus>>();
    for (const auto& [kind, points] : bonuses) {
        auto b = std::make_shared<ItemBonus>();
        b->kind = kind;
        b->points = points;
        item->bonuses->push_back(b);
    }
    return item;
}

TEST(CharacteristicTotalsTest, EachBonusFeedsItsOwnTotal) {
    SlotsDictionary equipped;
    equipped.Set(0, Item({{BonusKind::AttackSpeed, 1}, {BonusKind::MoveSpeed, 0.5f}, {BonusKind::AttackDamage, 3}}));
    equipped.Set(4, Item({{BonusKind::Health, 10}, {BonusKind::Armor, 4}, {BonusKind::Regen, 2}}));
    // The kind cast from 9 carries 100 points that must reach no total: the other bonuses alone
    // account for every value expected below, for instance steelGathering 2 + 5 = 7.
    equipped.Set(8, Item({{BonusKind::TreeGathering, 3}, {BonusKind::StoneGathering, 4},
                          {BonusKind::SteelGathering, 5}, {static_cast<BonusKind>(9), 100}}));
    equipped.Set(2, nullptr);             // an empty slot
    equipped.Set(3, std::make_shared<SavedItem>());  // an item without bonuses
    const Characteristic t = TotalsOf(kBase, equipped);
    EXPECT_FLOAT_EQ(t.health, 50);
    EXPECT_FLOAT_EQ(t.moveSpeed, 3);
    EXPECT_FLOAT_EQ(t.armor, 4);
    EXPECT_FLOAT_EQ(t.regen, 3);
    EXPECT_FLOAT_EQ(t.attackDamage, 8);
    EXPECT_FLOAT_EQ(t.attackSpeed, 2);
    EXPECT_FLOAT_EQ(t.treeGathering, 5);
    EXPECT_FLOAT_EQ(t.stoneGathering, 6);
    EXPECT_FLOAT_EQ(t.steelGathering, 7);
}

// The cap of 6 applies after each running bonus, not once at the end. With 2.5 + 5 the speed is
// held at 6, and the following -1 gives 5; capping the final sum of 6.5 would give 6. Without a
// running bonus the cap is not applied, so a base of 7 stays 7.
TEST(CharacteristicTotalsTest, RunningSpeedIsCappedAtEachRunningBonus) {
    struct Case {
        const char* what;
        float base;
        std::initializer_list<std::pair<BonusKind, float>> bonuses;
        float moveSpeed;
    };
    const Case cases[] = {
        {"below the cap", 2.5f, {{BonusKind::MoveSpeed, 3.4f}}, 5.9f},
        {"up to the cap", 2.5f, {{BonusKind::MoveSpeed, 2}, {BonusKind::MoveSpeed, 3}}, 6},
        {"capped, then lowered", 2.5f, {{BonusKind::MoveSpeed, 5}, {BonusKind::MoveSpeed, -1}}, 5},
        {"a base above the cap without a running bonus", 7, {{BonusKind::Health, 1}}, 7},
        {"a base above the cap with one", 7, {{BonusKind::MoveSpeed, 0.1f}}, 6},
    };
    for (const Case& c : cases) {
        Characteristic base = kBase;
        base.moveSpeed = c.base;
        SlotsDictionary equipped;
        equipped.Set(1, Item(c.bonuses));
        EXPECT_FLOAT_EQ(TotalsOf(base, equipped).moveSpeed, c.moveSpeed) << c.what;
    }
}

class RecountTotalsTest : public testing_support::ProcessStateTest {};

// The false return must leave the totals as they were, hence the marker 99. After NewGame the same
// call overwrites the totals instead of adding to them.
TEST_F(RecountTotalsTest, FillsTheStateOnceThereAreCharacteristics) {
    GameState::totalHealth = 99;
    EXPECT_FALSE(RecountTotals()) << "before the first new game";
    EXPECT_EQ(GameState::totalHealth, 99);

    GameState::NewGame();
    GameState::equipped->Set(5, Item({{BonusKind::Health, 7}, {BonusKind::SteelGathering, 1}}));
    GameState::totalRegen = 99;  // a boost the recount drops
    EXPECT_TRUE(RecountTotals());
    EXPECT_FLOAT_EQ(GameState::totalHealth, GameState::characteristics->health + 7);
    EXPECT_FLOAT_EQ(GameState::totalSteelGathering, GameState::characteristics->steelGathering + 1);
    EXPECT_FLOAT_EQ(GameState::totalRegen, GameState::characteristics->regen);
}

}  // namespace
}  // namespace outpost
