#include "apps/play/play_state.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/scene/enum_names.h"
#include "engine/scene/name_aliases.h"
#include "game/shell/Language.h"
#include "game/state/GameState.h"
#include "game/state/SaveSchema.h"

namespace outpost_play {
namespace {

// One overload per kind of GameState field; records go through their member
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
        // By the members' own names; the names the save file stores are old
        // names of them, so scripts written with those still read.
        PlayValue record = PlayValue::Record();
        outpost::save::VisitFieldNames(*r, [&record](const outpost::save::MemberName& name, auto& member) {
            record.Add(name.own, ValueOf(member));
            if (std::string_view(name.wire) != name.own) record.AddOldName(name.wire, name.own);
        });
        return record;
    } else {
        return ValueOf(*r);
    }
}

}  // namespace

namespace {

// Walks down to the member at path[i...] and sets it; `at` names it in messages.
struct Setter {
    const std::vector<std::string>& path;
    const std::string& text;
    std::string* error;

    bool Fail(const std::string& at, const std::string& why) const {
        *error = at + ": " + why;
        return false;
    }
    std::optional<double> Number() const {
        double v = 0.0;
        const char* begin = text.data();
        auto [end, ec] = std::from_chars(begin, begin + text.size(), v);
        if (ec != std::errc() || end != begin + text.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    }

    bool Leaf(bool& v, std::size_t i, const std::string& at) const {
        if (i != path.size()) return Fail(at, "a Boolean has no members");
        if (text != "true" && text != "false") return Fail(at, "expected true or false, got '" + text + "'");
        v = text == "true";
        return true;
    }
    template <class N>
        requires std::is_arithmetic_v<N>
    bool Leaf(N& v, std::size_t i, const std::string& at) const {
        if (i != path.size()) return Fail(at, "a number has no members");
        auto n = Number();
        if (!n) return Fail(at, "'" + text + "' is not a number");
        if constexpr (std::is_integral_v<N>) {
            if (*n != std::floor(*n) || *n < std::numeric_limits<N>::min() || *n > std::numeric_limits<N>::max()) {
                return Fail(at, "'" + text + "' is not a whole number in range");
            }
        }
        v = static_cast<N>(*n);
        return true;
    }
    template <class E>
        requires std::is_enum_v<E>
    bool Leaf(E& v, std::size_t i, const std::string& at) const {
        if (i != path.size()) return Fail(at, "an enumeration has no members");
        if (auto n = Number(); n && *n == std::floor(*n)) {
            v = static_cast<E>(static_cast<std::int64_t>(*n));
            return true;
        }
        if (const auto* table = engine::EnumNames::Global().Find(engine::FieldTraits<E>::Ops())) {
            if (const auto* value = table->ValueOf(text)) {
                v = static_cast<E>(*value);
                return true;
            }
        }
        return Fail(at, "'" + text + "' is not a value of this enumeration");
    }
    bool Leaf(outpost::NullableString& v, std::size_t i, const std::string& at) const {
        if (i != path.size()) return Fail(at, "a text has no members");
        v = text;
        return true;
    }
    template <class T>
    bool Leaf(T&, std::size_t, const std::string& at) const {
        return Fail(at, "only numbers, Booleans, enumerations and texts can be set");
    }

    template <class T>
    bool Set(T& value, std::size_t i, const std::string& at) const {
        if constexpr (outpost::save::IsRef<T>::value) {
            if (!value) return Fail(at, "is null");
            return Set(*value, i, at);
        } else if constexpr (outpost::save::Record<T>) {
            if (i == path.size()) return Fail(at, "a record cannot be set; set one of its members");
            bool found = false, ok = false;
            outpost::save::VisitFieldNames(value, [&](const outpost::save::MemberName& name, auto& member) {
                if (found || (path[i] != name.own && path[i] != name.wire)) return;
                found = true;
                ok = Set(member, i + 1, at + "." + name.own);
            });
            return found ? ok : Fail(at, "has no member '" + path[i] + "'");
        } else if constexpr (outpost::save::IsList<T>::value) {
            if (i == path.size()) return Fail(at, "a list cannot be set; set one of its entries");
            std::size_t index = 0;
            auto [end, ec] = std::from_chars(path[i].data(), path[i].data() + path[i].size(), index);
            if (ec != std::errc() || end != path[i].data() + path[i].size() || index >= value.size()) {
                return Fail(at, "has no entry '" + path[i] + "' (length " + std::to_string(value.size()) + ")");
            }
            return Set(value[index], i + 1, at + "." + path[i]);
        } else if constexpr (outpost::save::IsDictionary<T>::value) {
            if (i == path.size()) return Fail(at, "a dictionary cannot be set; set one of its entries");
            int key = 0;
            auto [end, ec] = std::from_chars(path[i].data(), path[i].data() + path[i].size(), key);
            if (ec != std::errc() || end != path[i].data() + path[i].size() || !value.ContainsKey(key)) {
                return Fail(at, "has no entry '" + path[i] + "'");
            }
            return Set(value.At(key), i + 1, at + "." + path[i]);
        } else {
            return Leaf(value, i, at);
        }
    }
};

}  // namespace

bool SetState(const std::vector<std::string>& path, const std::string& text, std::string* error) {
    if (path.empty()) {
        *error = "no field to set";
        return false;
    }
    Setter setter{path, text, error};
    bool found = false, ok = false;
    const std::string field =
        engine::NameAliases::Global().Resolve(engine::NameRegistry::StateField, "", path[0]);
    outpost::GameState::EachField([&](const char* name, auto& value) {
        if (found || (path[0] != name && field != name)) return;
        found = true;
        ok = setter.Set(value, 1, std::string("state.") + name);
    });
    if (!found) *error = "state has no field '" + path[0] + "'";
    return found && ok;
}

PlayValue StateValue() {
    PlayValue s = PlayValue::Record();
    outpost::GameState::EachField([&s](const char* name, auto& field) { s.Add(name, ValueOf(field)); });
    // The language is the shell's (outpost::Language), shown here in the
    // number form scripts have always queried.
    s.Add("languageId", PlayValue::Number(outpost::Language::NumberOf(outpost::Language::Current())));
    return s;
}

}  // namespace outpost_play
