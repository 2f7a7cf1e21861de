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
            // In content files the list is written as records of named fields.
            o.size = [](const void* addr) -> std::size_t {
                const Value& v = *static_cast<const Value*>(addr);
                return v ? v->size() : 0;
            };
            o.resize = [](void* addr, std::size_t n) {
                Value& v = *static_cast<Value*>(addr);
                if (!v) v = std::make_shared<outpost::List<outpost::Achivka>>();
                const std::size_t old = v->size();
                v->resize(n);
                for (std::size_t i = old; i < n; ++i) (*v)[i] = std::make_shared<outpost::Achivka>();
            };
            o.recordFields = [](void* addr, std::size_t index, Fields& out) {
                Value& v = *static_cast<Value*>(addr);
                outpost::Achivka& a = *(*v)[index];
                out("_upgradeChouse", a._upgradeChouse)("_point", a._point)("_upgrade", a._upgrade);
            };
            return o;
        }();
        return &ops;
    }
};

}  // namespace engine
