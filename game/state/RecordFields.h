#pragma once
// Designer-field support for the game's record lists: a template's bonus list
// is copied deeply when the template is copied into the scene (each copy owns
// its list and its bonuses), and content files write it as bonus records.
#include "engine/scene/fields.h"
#include "game/state/Records.h"

namespace outpost {

// A bonus's designer fields are its saved members.
inline void DeclareItemBonusFields(ItemBonus& a, engine::Fields& f) { ItemBonus::Describe(a, f); }

}  // namespace outpost

namespace engine {

template <>
struct FieldTraits<outpost::Ref<outpost::List<outpost::ItemBonus>>> {
    static const FieldOps* Ops() {
        return SharedRecordListOps<outpost::ItemBonus, &outpost::DeclareItemBonusFields>("List<Achivka>");
    }
};

}  // namespace engine
