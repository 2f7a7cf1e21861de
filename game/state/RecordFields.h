#pragma once
// Designer-field support for the game's record lists: a template's bonus list
// is copied deeply when the template is copied into the scene (each copy owns
// its list and its bonuses), and content files write it as bonus records.
#include "engine/scene/fields.h"
#include "game/state/Records.h"

namespace outpost {

// The bonus lists of item templates, by the members' own names (the save's
// names are old names of them, game/shell/NameAliases.cpp).
inline void DeclareItemBonusFields(ItemBonus& a, engine::Fields& f) {
    f("kind", a.kind)("points", a.points)("upgradable", a.upgradable);
}

}  // namespace outpost

namespace engine {

template <>
struct FieldTraits<outpost::Ref<outpost::List<outpost::ItemBonus>>> {
    static const FieldOps* Ops() {
        return SharedRecordListOps<outpost::ItemBonus, &outpost::DeclareItemBonusFields>("List<ItemBonus>");
    }
};

}  // namespace engine
