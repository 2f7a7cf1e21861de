#pragma once
// Designer-field support for the game's record lists: a template's bonus list
// is copied deeply when the template is copied into the scene (each copy owns
// its list and its bonuses), like any designer value.
#include "engine/scene/fields.h"
#include "game/state/Records.h"

namespace engine {

template <>
struct FieldTraits<outpost::Ref<outpost::List<outpost::Achivka>>> {
    using Value = outpost::Ref<outpost::List<outpost::Achivka>>;
    static const FieldOps* Ops() {
        static const FieldOps ops = [] {
            FieldOps o{FieldKind::Custom, "List<Achivka>"};
            o.copy = [](void* dst, const void* src) {
                const Value& from = *static_cast<const Value*>(src);
                Value& to = *static_cast<Value*>(dst);
                if (!from) {
                    to.reset();
                    return;
                }
                to = std::make_shared<outpost::List<outpost::Achivka>>();
                for (const auto& a : *from) to->push_back(a ? std::make_shared<outpost::Achivka>(*a) : nullptr);
            };
            return o;
        }();
        return &ops;
    }
};

}  // namespace engine
