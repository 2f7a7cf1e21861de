#include "apps/play/play_state.h"

#include "engine/scene/enum_names.h"
#include "game/state/AllScore.h"
#include "game/state/SaveSchema.h"

namespace outpost_play {
namespace {

// One overload per kind of AllScore field; records go through their member
// descriptions, so a member added to a record is seen here without edits.
PlayValue ValueOf(bool& v) { return PlayValue::Bool(v); }
PlayValue ValueOf(int& v) { return PlayValue::Number(v); }
PlayValue ValueOf(float& v) { return PlayValue::Number(v); }
PlayValue ValueOf(engine::Vec3& v) { return PlayValue::Vector({v.x, v.y, v.z}); }
PlayValue ValueOf(outpost::NullableString& v) { return v ? PlayValue::String(*v) : PlayValue::Null(); }

template <class E>
    requires std::is_enum_v<E>
PlayValue ValueOf(E& e) {
    engine::FieldSlot slot{"", &e, engine::FieldTraits<E>::Ops()};
    return FromSlot(slot);
}

template <class R>
PlayValue ValueOf(outpost::Ref<R>& r);

template <class R>
PlayValue ValueOf(std::vector<outpost::Ref<R>>& list) {
    PlayValue out = PlayValue::List();
    for (std::size_t i = 0; i < list.size(); ++i) out.Add(std::to_string(i), ValueOf(list[i]));
    return out;
}

template <class V>
PlayValue ValueOf(outpost::Dictionary<int, V>& map) {
    PlayValue out = PlayValue::Map();
    for (auto& e : map.Entries()) out.Add(std::to_string(e.key), ValueOf(e.value));
    return out;
}

PlayValue ValueOf(outpost::Queue<int>& queue) {
    PlayValue out = PlayValue::List();
    for (std::size_t i = 0; i < queue.size(); ++i) out.Add(std::to_string(i), PlayValue::Number(queue[i]));
    return out;
}

// Templates and pictures by name.
template <class T>
PlayValue ValueOf(std::vector<const T*>& items) {
    PlayValue out = PlayValue::List();
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::string name;
        if (items[i]) {
            if constexpr (std::is_base_of_v<engine::Asset, T>) {
                name = items[i]->name;
            } else {
                name = items[i]->Name();
            }
        }
        out.Add(std::to_string(i), items[i] ? PlayValue::String(name) : PlayValue::Null());
    }
    return out;
}

template <class R>
PlayValue ValueOf(outpost::Ref<R>& r) {
    if (!r) return PlayValue::Null();
    if constexpr (outpost::save::Record<R>) {
        PlayValue record = PlayValue::Record();
        outpost::save::VisitFields(*r, [&record](const char* name, auto& member) { record.Add(name, ValueOf(member)); });
        return record;
    } else {
        return ValueOf(*r);
    }
}

}  // namespace

PlayValue StateValue() {
    PlayValue s = PlayValue::Record();
    outpost::AllScore::EachField([&s](const char* name, auto& field) { s.Add(name, ValueOf(field)); });
    return s;
}

}  // namespace outpost_play
