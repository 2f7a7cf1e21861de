#pragma once
// Designer-field support for the game's record lists: a template's bonus list
// is copied deeply when the template is copied into the scene (each copy owns
// its list and its bonuses), and content files write it as bonus records.
#include "engine/scene/fields.h"
#include "game/state/Records.h"

namespace outpost {

// A bonus's designer fields are its saved members.
inline void DeclareAchivkaFields(Achivka& a, engine::Fields& f) { Achivka::Describe(a, f); }

}  // namespace outpost

namespace engine {

template <>
struct FieldTraits<outpost::Ref<outpost::List<outpost::Achivka>>> {
    static const FieldOps* Ops() {
        return SharedRecordListOps<outpost::Achivka, &outpost::DeclareAchivkaFields>("List<Achivka>");
    }
};

}  // namespace engine
