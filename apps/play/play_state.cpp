/*
 * Turns the live game state into a PlayValue tree that scripts can query, and turns the words of a
 * script's set line into a change of that state. StateValue goes through the fields of GameState
 * and converts them with the ValueOf overloads. A change passes through two calls: ReadStateChange
 * parses the words and checks path and value against the state's types, and ApplyStateChange later
 * walks the same path through the live values and writes. Both run Change, which hands the named
 * field to a Changer, and the Changer uses Reader to build typed values from JSON. A null value
 * pointer is what tells the check from the real change, so both follow the same code.
 */
#include "apps/play/play_state.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/printable.h"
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
// The parameters are non-const references, which allow no implicit conversion: a bool cannot end
// up in the int overload, nor an int in the float one. A field of a type without an overload fails
// to compile instead of being shown as something else.
PlayValue ValueOf(int& v) { return PlayValue::Number(v); }
PlayValue ValueOf(float& v) { return PlayValue::Number(v); }
PlayValue ValueOf(engine::Vec3& v) { return PlayValue::Vector({v.x, v.y, v.z}); }
PlayValue ValueOf(outpost::NullableString& v) { return v ? PlayValue::String(*v) : PlayValue::Null(); }

template <class E>
    requires std::is_enum_v<E>
PlayValue ValueOf(E& e) {
    // The slot holds only an untyped address, and the Ops of the enumeration's traits tell
    // FromSlot what lies there. Reader looks up its name table by the same Ops.
    engine::FieldSlot slot{"", &e, engine::FieldTraits<E>::Ops()};
    return FromSlot(slot);
}

// Declared ahead because the list overload below calls it for its entries, while its own
// definition calls back into the overloads for a record's members.
template <class R>
PlayValue ValueOf(outpost::Ref<R>& r);

template <class R>
PlayValue ValueOf(std::vector<outpost::Ref<R>>& list) {
    // Entries are named by their index, so a query path such as state.LIST.2 reaches the third
    // one.
    PlayValue out = PlayValue::List();
    for (std::size_t i = 0; i < list.size(); ++i) out.Add(std::to_string(i), ValueOf(list[i]));
    return out;
}

template <class V>
PlayValue ValueOf(outpost::Dictionary<int, V>& map) {
    // Keys are written in decimal, the same form that Reader::Key reads back from a set path.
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
    // An empty pointer stays in the list as null, so the entries after it keep their index: with
    // the second of three empty, the third is still entry 2.
    PlayValue out = PlayValue::List();
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::string name;
        if (items[i]) {
            // Assets carry their name as a data member and the other types through a Name()
            // method; the branch is chosen at compile time, so each type needs only its own form.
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

// Stands after the other overloads on purpose. A template's unqualified call finds, apart from
// lookup through the argument's own namespaces, only what was declared before it, so an overload
// for a new kind of member belongs above this point.
template <class R>
PlayValue ValueOf(outpost::Ref<R>& r) {
    if (!r) return PlayValue::Null();
    if constexpr (outpost::save::Record<R>) {
        // By the members' own names; the names the save file stores are old
        // names of them, so scripts written with those still read.
        PlayValue record = PlayValue::Record();
        // The visitor is called once for each described member, and ValueOf(member) recurses, so
        // nested records and lists are expanded to their full depth.
        outpost::save::VisitFieldNames(*r, [&record](const outpost::save::MemberName& name, auto& member) {
            record.Add(name.own, ValueOf(member));
            // The string_view makes this a comparison of characters, not of pointers. A member
            // whose two names are equal needs no old name.
            if (std::string_view(name.wire) != name.own) record.AddOldName(name.wire, name.own);
        });
        return record;
    } else {
        // A reference to something other than a record, a list for instance, is shown as its
        // target, with no extra level in the query path.
        return ValueOf(*r);
    }
}

}  // namespace

namespace {

using Json = nlohmann::json;

// Reads a JSON value into a fresh value of the state's type T, as the
// record descriptions shape it: records as objects of their members (by own
// or save-file name; members left out keep the record's defaults),
// references as their target or null, lists as arrays, dictionaries as
// objects keyed by whole numbers, enumerations by number or name.
struct Reader {
    // Has to point to a string, since Fail writes to it without a check. It is written only on
    // failure.
    std::string* error;

    // Returns false so that a caller can report and leave in one statement. The message starts
    // with the full path, as in "state.FIELD.5.MEMBER: expected a number, got true".
    bool Fail(const std::string& at, const std::string& why) const {
        *error = at + ": " + why;
        return false;
    }
    static std::string Shown(const Json& j) { return engine::Clipped(j.dump()); }

    bool Read(bool& v, const Json& j, const std::string& at) const {
        if (!j.is_boolean()) return Fail(at, "expected true or false, got " + Shown(j));
        v = j.get<bool>();
        return true;
    }
    template <class N>
        requires std::is_arithmetic_v<N>
    bool Read(N& v, const Json& j, const std::string& at) const {
        if (!j.is_number()) return Fail(at, "expected a number, got " + Shown(j));
        // Going through double lets 60 and 60.0 both fill an int, while 2.5 is refused by the
        // floor test. The range is tested before the cast below, because converting a double that
        // does not fit the integer type is undefined behaviour.
        const double n = j.get<double>();
        if constexpr (std::is_integral_v<N>) {
            if (n != std::floor(n) || n < std::numeric_limits<N>::min() || n > std::numeric_limits<N>::max()) {
                return Fail(at, Shown(j) + " is not a whole number in range");
            }
        } else {
            // Tested after narrowing: 1e300 is finite as a double but not as a float.
            if (!std::isfinite(static_cast<N>(n))) return Fail(at, Shown(j) + " is out of range");
        }
        v = static_cast<N>(n);
        return true;
    }
    template <class E>
        requires std::is_enum_v<E>
    bool Read(E& v, const Json& j, const std::string& at) const {
        // Only a JSON integer is taken as a number here, which is why ReadStateChange stores whole
        // numbers as integers and not as doubles.
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<std::int64_t>());
            return true;
        }
        if (j.is_string()) {
            // Without a registered table, or with a name the table does not know, control falls
            // through to the common error below.
            if (const auto* table = engine::EnumNames::Global().Find(engine::FieldTraits<E>::Ops())) {
                if (const auto* value = table->ValueOf(j.get<std::string>())) {
                    v = static_cast<E>(*value);
                    return true;
                }
            }
        }
        return Fail(at, Shown(j) + " is not a value of this enumeration");
    }
    bool Read(outpost::NullableString& v, const Json& j, const std::string& at) const {
        if (j.is_null()) {
            v.reset();
        } else if (j.is_string()) {
            v = j.get<std::string>();
        } else {
            return Fail(at, "expected a text or null, got " + Shown(j));
        }
        return true;
    }
    bool Read(engine::Vec3& v, const Json& j, const std::string& at) const {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
            return Fail(at, "expected three numbers, got " + Shown(j));
        }
        v = engine::Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
        return true;
    }
    bool Read(outpost::Queue<int>& v, const Json& j, const std::string& at) const {
        if (!j.is_array()) return Fail(at, "expected a list, got " + Shown(j));
        // Filled apart from v and moved over at the end, so a bad entry halfway leaves the old
        // queue as it was. The list, dictionary and record branches below do the same.
        outpost::Queue<int> out;
        for (std::size_t i = 0; i < j.size(); ++i) {
            int n = 0;
            if (!Read(n, j[i], at + "." + std::to_string(i))) return false;
            out.push_back(n);
        }
        v = std::move(out);
        return true;
    }
    template <class T>
    bool Read(outpost::Ref<T>& v, const Json& j, const std::string& at) const {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        // Makes a new target instead of writing into the old one, so other holders of the old
        // target see no change. Where sharing has to be kept, Changer::End assigns to the target
        // itself.
        auto made = std::make_shared<T>();
        if (!Read(*made, j, at)) return false;
        v = std::move(made);
        return true;
    }
    // Takes the types that no overload above fits better. The kind is chosen at compile time, so
    // only the matching branch is compiled for a given T.
    template <class T>
    bool Read(T& v, const Json& j, const std::string& at) const {
        if constexpr (outpost::save::Record<T>) {
            if (!j.is_object()) return Fail(at, "expected a record {...}, got " + Shown(j));
            // Starts from the record's defaults and not from the current values: setting a whole
            // record with one member given resets the others. To change a single member, the path
            // has to name it.
            T out{};
            for (const auto& [key, member] : j.items()) {
                bool found = false, ok = false;
                outpost::save::VisitFieldNames(out, [&](const outpost::save::MemberName& name, auto& m) {
                    // The visit cannot be stopped early, so found makes the remaining members pass
                    // by. It is kept apart from ok to tell an unknown name from a known one whose
                    // value was refused, as the latter has already written its own message.
                    if (found || (key != name.own && key != name.wire)) return;
                    found = true;
                    ok = Read(m, member, at + "." + name.own);
                });
                if (!found) return Fail(at, "has no member '" + engine::Clipped(key) + "' (members: " + Members(out) + ")");
                if (!ok) return false;
            }
            v = std::move(out);
            return true;
        } else if constexpr (outpost::save::IsList<T>::value) {
            if (!j.is_array()) return Fail(at, "expected a list [...], got " + Shown(j));
            T out;
            for (std::size_t i = 0; i < j.size(); ++i) {
                // The entry is added first and then read in place; the recursion handles entries
                // that are themselves records, references or lists.
                out.emplace_back();
                if (!Read(out.back(), j[i], at + "." + std::to_string(i))) return false;
            }
            v = std::move(out);
            return true;
        } else if constexpr (outpost::save::IsDictionary<T>::value) {
            if (!j.is_object()) return Fail(at, "expected a dictionary {\"KEY\": ...}, got " + Shown(j));
            T out;
            for (const auto& [key, value] : j.items()) {
                // JSON object keys are always strings, so the number has to be parsed out of the
                // text: {"5": []} gives key 5.
                auto k = Key(key);
                if (!k) return Fail(at, "key '" + engine::Clipped(key) + "' is not a whole number");
                // The entry type is taken from what At returns; decltype does not evaluate the
                // call, so nothing is looked up or added.
                typename std::remove_reference_t<decltype(out.At(0))> entry;
                if (!Read(entry, value, at + "." + key)) return false;
                out.Set(*k, std::move(entry));
            }
            v = std::move(out);
            return true;
        } else {
            // Reached by types that are no record, list or dictionary and have no overload of
            // their own. As it depends on the type, it already fails in the check that
            // ReadStateChange makes.
            return Fail(at, "cannot be set from a script");
        }
    }

    // Lists the members' own names for the error messages, joined by commas; the save-file names
    // are accepted as input but not listed.
    template <class R>
    static std::string Members(R& record) {
        std::string out;
        outpost::save::VisitFieldNames(record, [&out](const outpost::save::MemberName& name, auto&) {
            out += (out.empty() ? "" : ", ") + std::string(name.own);
        });
        return out;
    }
    static std::optional<int> Key(const std::string& text) {
        int key = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
        // The whole text has to be used up: "-3" gives -3, while "5x", "+5", an empty text and
        // 2147483648, one above the largest 32-bit int, give nothing.
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
        return key;
    }
};

// Walks the change's path down the state's types (and, when applying, down
// its values) and makes the change at the end. Checking (value null) walks
// the types alone: names, kinds and the value's shape; entries that exist
// only while playing (a list's length, a dictionary's keys) are checked when
// applied.
struct Changer {
    // Held by reference, so the change has to outlive the Changer; Change creates one on its stack
    // for a single call.
    const StateChange& change;
    std::string* error;
    // Initialised from the member above, so error has to stay declared before reader.
    Reader reader{error};

    bool Fail(const std::string& at, const std::string& why) const { return reader.Fail(at, why); }
    // A null pointer means that only the types are being checked. Each step of the walk has to
    // pass null on as null, and nothing may be read through the pointer before this is known.
    bool Applying(const void* value) const { return value != nullptr; }

    template <class T>
    bool Walk(T* value, std::size_t i, const std::string& at) const {
        // Here i is the next path segment to resolve and at is the path so far, for messages.
        // Change starts at 1 because segment 0 named the state field.
        const auto& path = change.path;
        // Comes before the reference case, so a path that ends on a reference hands the reference
        // itself to End, which can then set it to null or give it a new target.
        if (i == path.size()) return End(value, at);
        if constexpr (outpost::save::IsRef<T>::value) {
            using U = typename outpost::save::IsRef<T>::type;
            if (Applying(value) && !*value) return Fail(at, "is null");
            // Following a reference uses up no segment: i is passed on unchanged, and a script
            // never writes the reference as a step of its own.
            return Walk<U>(value ? value->get() : nullptr, i, at);
        } else if constexpr (outpost::save::Record<T>) {
            // Gives the visitor a record to go through when there is no live one; its members
            // supply only names and types. It also provides the member list for the message below.
            T sample{};
            bool found = false, ok = false;
            outpost::save::VisitFieldNames(value ? *value : sample, [&](const outpost::save::MemberName& name, auto& m) {
                if (found || (path[i] != name.own && path[i] != name.wire)) return;
                found = true;
                // In a check the member visited belongs to sample, so its address must not be
                // passed on; a null pointer of the same type keeps the walk in checking mode.
                ok = Walk(value ? &m : static_cast<std::remove_reference_t<decltype(m)>*>(nullptr), i + 1,
                          at + "." + name.own);
            });
            if (!found) return Fail(at, "has no member '" + path[i] + "' (members: " + Reader::Members(sample) + ")");
            return ok;
        } else if constexpr (outpost::save::IsList<T>::value || std::is_same_v<T, outpost::Queue<int>>) {
            std::size_t index = 0;
            // The index is unsigned, so "-1" is refused here along with "x" and "2x".
            auto [end, ec] = std::from_chars(path[i].data(), path[i].data() + path[i].size(), index);
            if (ec != std::errc() || end != path[i].data() + path[i].size()) {
                return Fail(at, "a list's entries are numbered from 0, not '" + path[i] + "'");
            }
            // The length is known only on a live list. In a check, entry 7 passes whatever the
            // list holds, and the error then comes when the change is applied.
            if (value && index >= value->size()) {
                return Fail(at, "has no entry '" + path[i] + "' (length " + std::to_string(value->size()) + ")");
            }
            using E = typename T::value_type;
            return Walk<E>(value ? &(*value)[index] : nullptr, i + 1, at + "." + path[i]);
        } else if constexpr (outpost::save::IsDictionary<T>::value) {
            auto key = Reader::Key(path[i]);
            if (!key) return Fail(at, "a dictionary's keys are whole numbers, not '" + path[i] + "'");
            using V = std::remove_reference_t<decltype(value->At(0))>;
            const bool last = i + 1 == path.size();
            // Only a plain value at the very end of the path may create an entry. A deeper path,
            // an append or a remove needs the key to be there already.
            if (value && !value->ContainsKey(*key)) {
                // set state.DICT.KEY VALUE adds the entry.
                if (!last || change.kind != StateChange::Kind::Value) {
                    return Fail(at, "has no entry '" + path[i] + "'");
                }
                // Reads the entry completely before Set, so a refused value adds no key.
                V entry;
                if (!reader.Read(entry, change.value, at + "." + path[i])) return false;
                value->Set(*key, std::move(entry));
                return true;
            }
            return Walk<V>(value ? &value->At(*key) : nullptr, i + 1, at + "." + path[i]);
        } else {
            return Fail(at, "has no members");
        }
    }

    template <class T>
    bool End(T* value, const std::string& at) const {
        switch (change.kind) {
            case StateChange::Kind::Value: {
                if constexpr (outpost::save::IsRef<T>::value) {
                    // A record shared with the game is filled in place, so that
                    // whoever holds it sees the change.
                    using U = typename outpost::save::IsRef<T>::type;
                    // Two cases go past this block to the general one: a null value empties the
                    // reference and leaves the old record to its other holders, and an empty
                    // reference gets a newly made target.
                    if (value && *value && !change.value.is_null()) {
                        U fresh{};
                        if (!reader.Read(fresh, change.value, at)) return false;
                        **value = std::move(fresh);
                        return true;
                    }
                }
                // Read even when only checking, since this is what tests the shape of the value;
                // the assignment below is the only part that needs a live target.
                T fresh{};
                if (!reader.Read(fresh, change.value, at)) return false;
                if (value) *value = std::move(fresh);
                return true;
            }
            case StateChange::Kind::Append: {
                if constexpr (outpost::save::IsRef<T>::value) {
                    using U = typename outpost::save::IsRef<T>::type;
                    if (value && !*value) return Fail(at, "is null");
                    // Append and remove work on the container behind the reference, so the same
                    // change goes on to the target, or to null when only checking.
                    return End<U>(value ? value->get() : nullptr, at);
                } else if constexpr (outpost::save::IsList<T>::value || std::is_same_v<T, outpost::Queue<int>>) {
                    // Built and checked as a whole before push_back, so a refused entry does not
                    // lengthen the list.
                    typename T::value_type entry{};
                    if (!reader.Read(entry, change.value, at + ".append")) return false;
                    if (value) value->push_back(std::move(entry));
                    return true;
                } else {
                    return Fail(at, "append needs a list");
                }
            }
            case StateChange::Kind::Remove: {
                if constexpr (outpost::save::IsRef<T>::value) {
                    using U = typename outpost::save::IsRef<T>::type;
                    if (value && !*value) return Fail(at, "is null");
                    return End<U>(value ? value->get() : nullptr, at);
                } else if constexpr (outpost::save::IsList<T>::value || std::is_same_v<T, outpost::Queue<int>>) {
                    const Json& j = change.value;
                    if (!j.is_number_integer() || j.get<std::int64_t>() < 0) {
                        return Fail(at, "remove takes an entry number from 0, got " + Reader::Shown(j));
                    }
                    // Compared with the length in an unsigned 64-bit type, so a very large number
                    // is not cut down to a valid index.
                    const auto index = j.get<std::uint64_t>();
                    if (value && index >= value->size()) {
                        return Fail(at, "has no entry " + std::to_string(index) + " (length " + std::to_string(value->size()) + ")");
                    }
                    // Later entries move up by one: after removing entry 0 of three, the former
                    // entry 1 is entry 0, which matters to a script that removes several in a row.
                    if (value) value->erase(value->begin() + static_cast<std::ptrdiff_t>(index));
                    return true;
                } else if constexpr (outpost::save::IsDictionary<T>::value) {
                    const Json& j = change.value;
                    // The range is tested at 64 bits before the key is narrowed to int; otherwise
                    // a larger number could wrap round to a key that exists.
                    if (!j.is_number_integer() || j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                        j.get<std::int64_t>() > std::numeric_limits<int>::max()) {
                        return Fail(at, "remove takes a key, a whole number, got " + Reader::Shown(j));
                    }
                    const int key = j.get<int>();
                    // Remove itself reports whether the key was there, so no separate lookup is
                    // needed.
                    if (value && !value->Remove(key)) return Fail(at, "has no entry '" + std::to_string(key) + "'");
                    return true;
                } else {
                    return Fail(at, "remove needs a list or a dictionary");
                }
            }
        }
        return false;
    }
};

// Runs the changer on the state field the path starts with.
bool Change(const StateChange& change, bool apply, std::string* error) {
    if (change.path.empty()) {
        *error = "no field to set";
        return false;
    }
    Changer changer{change, error};
    bool found = false, ok = false;
    // Lets scripts use registered older names of a field. The name as written is compared too, and
    // messages show the field's current name.
    const std::string field =
        engine::NameAliases::Global().Resolve(engine::NameRegistry::StateField, "", change.path[0]);
    outpost::GameState::EachField([&](const char* name, auto& value) {
        if (found || (change.path[0] != name && field != name)) return;
        found = true;
        ok = changer.Walk(apply ? &value : static_cast<std::remove_reference_t<decltype(value)>*>(nullptr), 1,
                          std::string("state.") + name);
    });
    if (!found) *error = "state has no field '" + change.path[0] + "'";
    return found && ok;
}

}  // namespace

// Example: the path inventory, remove with the word 0 becomes the path inventory, kind Remove and
// value 0. Since the last segment is taken off as the operation, a path of nothing but "append" is
// left empty and fails with "no field to set".
std::optional<StateChange> ReadStateChange(std::vector<std::string> path, const std::vector<ValueWord>& words,
                                           std::string* error) {
    StateChange change;
    if (!path.empty() && (path.back() == "append" || path.back() == "remove")) {
        change.kind = path.back() == "append" ? StateChange::Kind::Append : StateChange::Kind::Remove;
        path.pop_back();
    }
    change.path = std::move(path);
    if (words.empty()) {
        *error = "no value";
        return std::nullopt;
    }
    // from_chars takes no leading plus sign, so one is skipped. It does read "inf" and "nan",
    // which the finite test turns away, leaving such words to be treated as text.
    auto number = [](const std::string& t) -> std::optional<double> {
        double v = 0.0;
        const char* begin = t.data();
        if (!t.empty() && *begin == '+') ++begin;
        auto [end, ec] = std::from_chars(begin, t.data() + t.size(), v);
        if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    };
    if (words.size() > 1) {
        // Several numbers: a vector.
        Json list = Json::array();
        // Three words 3 0 4 become the array [3.0, 0.0, 4.0], which Reader accepts for a Vec3 and
        // also for a list of numbers. Quoted words are refused, because quotes mark text.
        for (const ValueWord& w : words) {
            auto n = w.quoted ? std::nullopt : number(w.text);
            if (!n) {
                *error = "expected one value, or numbers for a vector, got '" + engine::Clipped(w.text) + "'";
                return std::nullopt;
            }
            list.push_back(*n);
        }
        change.value = std::move(list);
    } else {
        const ValueWord& w = words[0];
        // Quotes are tested first so that they force a text: "5" in quotes can fill a text field,
        // while a bare 5 becomes a number, which a text field refuses.
        if (w.quoted) {
            change.value = w.text;
        } else if (w.json || (!w.text.empty() && (w.text[0] == '{' || w.text[0] == '['))) {
            // The last argument turns exceptions off; malformed input comes back as a discarded
            // value instead, tested next.
            change.value = Json::parse(w.text, nullptr, false);
            if (change.value.is_discarded()) {
                *error = "'" + engine::Clipped(w.text) + "' is not JSON";
                return std::nullopt;
            }
        } else if (w.text == "true" || w.text == "false") {
            change.value = w.text == "true";
        } else if (w.text == "null") {
            change.value = nullptr;
        } else if (auto n = number(w.text)) {
            // Whole values are stored as integers because enumerations and remove accept nothing
            // else; 3 and 3.0 both become 3. Below 9e15 a double still holds every whole number
            // exactly, so the cast loses nothing.
            if (*n == std::floor(*n) && std::fabs(*n) < 9e15) {
                change.value = static_cast<std::int64_t>(*n);
            } else {
                change.value = *n;
            }
        } else {
            // Any other bare word is kept as text, which is how the name of an enumeration value
            // arrives at Reader.
            change.value = w.text;
        }
    }
    // Finds wrong names and values of the wrong shape while the script is being read, before the
    // game runs.
    if (!Change(change, false, error)) return std::nullopt;
    return change;
}

// Can still fail after a successful check, for instance on an index past the end of the list or on
// a null reference along the path. The value is read in full before anything is assigned, so a
// failed change leaves the state as it was.
bool ApplyStateChange(const StateChange& change, std::string* error) { return Change(change, true, error); }

// Builds a new tree on each call, so a result kept by the caller does not follow later changes of
// the game.
PlayValue StateValue() {
    PlayValue s = PlayValue::Record();
    outpost::GameState::EachField([&s](const char* name, auto& field) { s.Add(name, ValueOf(field)); });
    // The language is the shell's (outpost::Language), shown here in the
    // number form scripts have always queried.
    s.Add("languageId", PlayValue::Number(outpost::Language::NumberOf(outpost::Language::Current())));
    return s;
}

}  // namespace outpost_play
