/*
 * Adds the item bonuses to a copy of the base characteristics, one equipped record at a time, so
 * neither the base nor the items change. RecountTotals runs that sum on the global state and
 * copies the results to its total fields, which keep their old numbers until it is called again.
 */
#include "game/state/CharacteristicTotals.h"

namespace outpost {

namespace {

void AddBonus(Characteristic& t, const ItemBonus& bonus) {
    const float p = bonus.points;
    switch (bonus.kind) {
        case BonusKind::AttackSpeed: t.attackSpeed += p; break;
        case BonusKind::MoveSpeed:
            t.moveSpeed += p;
            // Clamping at each step makes the order of bonuses matter: from 5.5, +1 then -1 gives
            // 6 and then 5, while -1 then +1 gives 4.5 and then 5.5.
            if (t.moveSpeed > kMaxMoveSpeed) t.moveSpeed = kMaxMoveSpeed;
            break;
        case BonusKind::AttackDamage: t.attackDamage += p; break;
        case BonusKind::Health: t.health += p; break;
        case BonusKind::Armor: t.armor += p; break;
        case BonusKind::Regen: t.regen += p; break;
        case BonusKind::TreeGathering: t.treeGathering += p; break;
        case BonusKind::StoneGathering: t.stoneGathering += p; break;
        case BonusKind::SteelGathering: t.steelGathering += p; break;
        default: break;
    }
}

}  // namespace

Characteristic TotalsOf(const Characteristic& c, const SlotsDictionary& equipped) {
    Characteristic t = c;
    equipped.ForEach([&t](int, const Ref<SavedItem>& record) {
        if (!record || !record->bonuses) return;
        for (const Ref<ItemBonus>& bonus : *record->bonuses) {
            if (bonus) AddBonus(t, *bonus);
        }
    });
    return t;
}

bool RecountTotals() {
    // The characteristics alone are tested for null; equipped must point to a dictionary, if an
    // empty one, since the next line dereferences it.
    if (!GameState::characteristics) return false;
    const Characteristic t = TotalsOf(*GameState::characteristics, *GameState::equipped);
    GameState::totalHealth = t.health;
    GameState::totalMoveSpeed = t.moveSpeed;
    GameState::totalArmor = t.armor;
    GameState::totalRegen = t.regen;
    GameState::totalAttackDamage = t.attackDamage;
    GameState::totalAttackSpeed = t.attackSpeed;
    GameState::totalTreeGathering = t.treeGathering;
    GameState::totalStoneGathering = t.stoneGathering;
    GameState::totalSteelGathering = t.steelGathering;
    return true;
}

}  // namespace outpost
