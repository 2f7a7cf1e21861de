/*
 * Turns engine fields into PlayValue trees, looks members up in them, prints them as text or JSON,
 * and compares them with the words of a script. FromSlot and FromFields call each other to walk
 * nested records and lists, copying what they read, so a tree is a snapshot that later changes to
 * the fields don't reach. ToText and ToJson share one number format, and ToText hands containers
 * to ToJson. Compare reads the script's words according to the kind of the actual value, then
 * reduces numbers to an order of -1, 0 or 1 that the operator is tested against.
 */
#include "apps/play/play_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/scene/enum_names.h"
#include "engine/scene/name_aliases.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/actions.h"

namespace outpost_play {

using Kind = PlayValue::Kind;

PlayValue PlayValue::Bool(bool b) {
    PlayValue v;
    v.kind = Kind::Bool;
    v.boolean = b;
    return v;
}
PlayValue PlayValue::Number(double n) {
    PlayValue v;
    v.kind = Kind::Number;
    v.number = n;
    return v;
}
PlayValue PlayValue::String(std::string s) {
    PlayValue v;
    v.kind = Kind::String;
    v.text = std::move(s);
    return v;
}
PlayValue PlayValue::Vector(std::vector<double> c) {
    PlayValue v;
    v.kind = Kind::Vector;
    v.components = std::move(c);
    return v;
}
// The value is kept as a double, which is exact for magnitudes up to 2^53. An empty `name` means
// no name is known, and ToText and ToJson then fall back to the number.
PlayValue PlayValue::Enum(std::int64_t value, std::string name) {
    PlayValue v;
    v.kind = Kind::Enum;
    v.number = static_cast<double>(value);
    v.text = std::move(name);
    return v;
}
PlayValue PlayValue::Record() {
    PlayValue v;
    v.kind = Kind::Record;
    return v;
}
// Starts empty. Entries must be added in index order, because ToJson writes them by position and
// ignores their names.
PlayValue PlayValue::List() {
    PlayValue v;
    v.kind = Kind::List;
    return v;
}
PlayValue PlayValue::Map() {
    PlayValue v;
    v.kind = Kind::Map;
    return v;
}

// The returned reference lasts only until the next Add on the same value, since growing `members`
// may move its entries. Names are not checked for duplicates: Member finds the first entry of a
// name, while ToJson's object keeps the value of the last.
PlayValue& PlayValue::Add(std::string name, PlayValue value) {
    members.emplace_back(std::move(name), std::move(value));
    return members.back().second;
}

// Only the pair of names is stored and it is resolved at each lookup, so the member itself may be
// added before or after this call.
void PlayValue::AddOldName(std::string oldName, std::string name) {
    oldNames.emplace_back(std::move(oldName), std::move(name));
}

// The pointer points into `members`, so it is valid only while this value lives and gets no
// further entries.
const PlayValue* PlayValue::Member(const std::string& name) const {
    const auto find = [this](const std::string& wanted) -> const PlayValue* {
        for (const auto& [n, v] : members) {
            if (n == wanted) return &v;
        }
        return nullptr;
    };
    // The exact name comes first, so a current member wins over an old name spelled the same.
    if (const PlayValue* found = find(name)) return found;
    // The names in lists and dictionaries are indexes and keys, that is data, so no renaming is
    // applied to them.
    if (kind != Kind::Record) return nullptr;
    for (const auto& [old, current] : oldNames) {
        // The record's own old name settles the lookup: if its target is absent the result is null
        // and the alias tables are not asked.
        if (old == name) return find(current);
    }
    const engine::NameAliases& aliases = engine::NameAliases::Global();
    for (const engine::NameRegistry registry :
         {engine::NameRegistry::StateField, engine::NameRegistry::ComponentType, engine::NameRegistry::Field}) {
        // Field aliases are looked up under the scope "*", the other two registries under an empty
        // one. An alias whose target this record lacks doesn't end the search; the next registry
        // is tried.
        const std::string* renamed = aliases.Find(registry, registry == engine::NameRegistry::Field ? "*" : "", name);
        if (renamed) {
            if (const PlayValue* found = find(*renamed)) return found;
        }
    }
    return nullptr;
}

// Compare puts these words into its error messages, so they are text that script authors read.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return "Boolean";
        case Kind::Number: return "number";
        case Kind::String: return "string";
        case Kind::Vector: return "vector";
        case Kind::Enum: return "enumeration";
        case Kind::Record: return "record";
        case Kind::List: return "list";
        case Kind::Map: return "dictionary";
    }
    return "?";
}

namespace {

// Used for both printing and JSON. For example 3.0 gives "3", and a float 0.1, widened to
// 0.10000000149011612, passes the float test below and gives "0.1".
std::string NumberText(double n) {
    // Whole numbers are printed here because shortest to_chars may pick an exponent: 100000 would
    // come out as "1e+05". Below 1e15 there are at most 15 digits and a sign, which fits the
    // buffer.
    if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", n);
        return buf;
    }
    char buf[64];
    // Shortest text that reads back as the same float where the value is one
    // (most game values are floats), else as the same double.
    const auto f = static_cast<float>(n);
    if (static_cast<double>(f) == n) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
        return ec == std::errc() ? std::string(buf, end) : std::to_string(n);
    }
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(n);
}

// The whole token must be one finite number: "3m", "nan", "inf" and "1e999" all give nullopt.
// Callers rely on this to tell a number from a name.
std::optional<double> ParseNumber(const std::string& token) {
    if (token.empty()) return std::nullopt;
    double v = 0.0;
    const char* begin = token.data();
    // from_chars takes a leading minus but no plus, so "+5" needs its sign skipped.
    if (*begin == '+') ++begin;
    auto [end, ec] = std::from_chars(begin, token.data() + token.size(), v);
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The name stays empty when the enumeration has no table or the table has no entry for this value.
PlayValue EnumOf(const engine::FieldSlot& slot) {
    const std::int64_t value = slot.ops->getInt(slot.addr);
    std::string name;
    if (const auto* table = engine::EnumNames::Global().Find(slot.ops)) {
        if (const auto* n = table->NameOf(value)) name = *n;
    }
    return PlayValue::Enum(value, std::move(name));
}

// A destroyed object reads as null just like an empty reference, so `== null` holds for both.
PlayValue ObjectText(const engine::SceneObject* o) {
    if (!o || o->Destroyed()) return PlayValue::Null();
    return PlayValue::String(engine::ui::ObjectPath(*o));
}

// Wraps a list element in a nameless slot so that FromSlot can read it like a field; lists inside
// lists are walked by the same recursion.
PlayValue ElementValue(const engine::FieldOps* ops, void* addr) {
    engine::FieldSlot slot{"", addr, ops};
    return FromSlot(slot);
}

}  // namespace

std::string ToText(const PlayValue& v) {
    switch (v.kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return v.boolean ? "true" : "false";
        case Kind::Number: return NumberText(v.number);
        case Kind::String: return v.text;
        case Kind::Vector: {
            std::string out;
            for (double c : v.components) {
                if (!out.empty()) out += ' ';
                out += NumberText(c);
            }
            return out;
        }
        case Kind::Enum:
            // A value 2 named Open prints as "Open (2)", and without a name as "2". Compare
            // matches the bare name or the number, not this combined form.
            return v.text.empty() ? NumberText(v.number) : v.text + " (" + NumberText(v.number) + ")";
        case Kind::Record:
        case Kind::List:
        case Kind::Map: return ToJson(v).dump();
    }
    return "?";
}

nlohmann::ordered_json ToJson(const PlayValue& v) {
    using nlohmann::ordered_json;
    switch (v.kind) {
        case Kind::Null: return nullptr;
        case Kind::Bool: return v.boolean;
        case Kind::Number: {
            // JSON has no NaN or infinity, so these are written as strings.
            if (!std::isfinite(v.number)) return NumberText(v.number);
            // Whole numbers become JSON integers, so 3.0 is dumped as 3 and not 3.0. The limit
            // lies just under 2^53, where a double still holds every integer exactly.
            if (v.number == std::floor(v.number) && std::fabs(v.number) < 9e15) return static_cast<std::int64_t>(v.number);
            const auto f = static_cast<float>(v.number);
            // Floats print as the short text that reads back as the float.
            if (static_cast<double>(f) == v.number) return ordered_json::parse(NumberText(v.number));
            return v.number;
        }
        case Kind::String: return v.text;
        case Kind::Vector: {
            ordered_json a = ordered_json::array();
            for (double c : v.components) a.push_back(ToJson(PlayValue::Number(c)));
            return a;
        }
        case Kind::Enum:
            // A named enumeration value is written as its name alone, without the number.
            if (v.text.empty()) return static_cast<std::int64_t>(v.number);
            return v.text;
        case Kind::List: {
            ordered_json a = ordered_json::array();
            for (const auto& [n, m] : v.members) a.push_back(ToJson(m));
            return a;
        }
        case Kind::Record:
        case Kind::Map: {
            // ordered_json keeps the order in which members were added; the plain json type would
            // sort the keys.
            ordered_json o = ordered_json::object();
            for (const auto& [n, m] : v.members) o[n] = ToJson(m);
            return o;
        }
    }
    return nullptr;
}

// The slot's address must point to a live object of the type that `ops.kind` names, as the casts
// below trust it without a check.
PlayValue FromSlot(const engine::FieldSlot& slot) {
    using engine::FieldKind;
    const engine::FieldOps& ops = *slot.ops;
    void* a = slot.addr;
    switch (ops.kind) {
        case FieldKind::Bool: return PlayValue::Bool(*static_cast<const bool*>(a));
        case FieldKind::Int: return PlayValue::Number(*static_cast<const int*>(a));
        case FieldKind::Float: return PlayValue::Number(*static_cast<const float*>(a));
        case FieldKind::Double: return PlayValue::Number(*static_cast<const double*>(a));
        case FieldKind::String: return PlayValue::String(*static_cast<const std::string*>(a));
        case FieldKind::Vec2: {
            const auto& v = *static_cast<const engine::Vec2*>(a);
            return PlayValue::Vector({v.x, v.y});
        }
        case FieldKind::Vec3: {
            const auto& v = *static_cast<const engine::Vec3*>(a);
            return PlayValue::Vector({v.x, v.y, v.z});
        }
        case FieldKind::Quat: {
            const auto& q = *static_cast<const engine::Quat*>(a);
            return PlayValue::Vector({q.x, q.y, q.z, q.w});
        }
        case FieldKind::Color: {
            const auto& c = *static_cast<const engine::Color*>(a);
            return PlayValue::Vector({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Enum: return EnumOf(slot);
        case FieldKind::ObjectRef: return ObjectText(*static_cast<engine::SceneObject* const*>(a));
        case FieldKind::ComponentRef: {
            engine::Component* c = ops.getComponent(a);
            // A component reference shows the path of the object that owns the component, not the
            // component itself.
            return c ? ObjectText(&c->Object()) : PlayValue::Null();
        }
        case FieldKind::AssetRef: {
            const engine::Asset* asset = ops.getAsset(a);
            return asset ? PlayValue::String(asset->name) : PlayValue::Null();
        }
        case FieldKind::List: {
            PlayValue list = PlayValue::List();
            const std::size_t n = ops.size(a);
            for (std::size_t i = 0; i < n; ++i) list.Add(std::to_string(i), ElementValue(ops.elementOps, ops.element(a, i)));
            return list;
        }
        case FieldKind::Custom: {
            // A custom type that can't describe its fields reads as null.
            if (!ops.recordFields) return PlayValue::Null();
            // Having both `resize` and `size` marks a list of records; otherwise the field is a
            // single record, read as entry 0.
            if (ops.resize && ops.size) {
                PlayValue list = PlayValue::List();
                const std::size_t n = ops.size(a);
                for (std::size_t i = 0; i < n; ++i) {
                    // Each entry gets its own Fields, so its record holds just that entry's slots.
                    // FromFields copies the values out before `f` goes.
                    engine::Fields f;
                    ops.recordFields(a, i, f);
                    list.Add(std::to_string(i), FromFields(f.Slots()));
                }
                return list;
            }
            engine::Fields f;
            ops.recordFields(a, 0, f);
            return FromFields(f.Slots());
        }
    }
    return PlayValue::Null();
}

PlayValue FromFields(const std::vector<engine::FieldSlot>& slots) {
    PlayValue record = PlayValue::Record();
    for (const auto& s : slots) record.Add(s.name, FromSlot(s));
    return record;
}

std::optional<CompareOp> ParseCompareOp(const std::string& t) {
    if (t == "==") return CompareOp::Eq;
    if (t == "!=") return CompareOp::Ne;
    if (t == "<") return CompareOp::Lt;
    if (t == "<=") return CompareOp::Le;
    if (t == ">") return CompareOp::Gt;
    if (t == ">=") return CompareOp::Ge;
    return std::nullopt;
}

const char* CompareOpText(CompareOp op) {
    switch (op) {
        case CompareOp::Eq: return "==";
        case CompareOp::Ne: return "!=";
        case CompareOp::Lt: return "<";
        case CompareOp::Le: return "<=";
        case CompareOp::Gt: return ">";
        case CompareOp::Ge: return ">=";
    }
    return "?";
}

namespace {

// An absolute difference, used when the script gives none. It applies to the ordering operators
// too: 0.99995 < 1 doesn't hold, as the two count as equal, but <= does.
constexpr double kDefaultTolerance = 1e-4;

// -1, 0 or 1 with `tolerance` counting as equal.
int Order(double a, double b, double tolerance) {
    if (std::fabs(a - b) <= tolerance) return 0;
    return a < b ? -1 : 1;
}

bool Holds(CompareOp op, int order) {
    switch (op) {
        case CompareOp::Eq: return order == 0;
        case CompareOp::Ne: return order != 0;
        case CompareOp::Lt: return order < 0;
        case CompareOp::Le: return order <= 0;
        case CompareOp::Gt: return order > 0;
        case CompareOp::Ge: return order >= 0;
    }
    return false;
}

// `used` is how many tokens the value itself took; one more may follow as the tolerance. Callers
// must have checked that at least `used` tokens are there, or the message about too many values
// would be wrong.
std::optional<double> Tolerance(const std::vector<std::string>& tokens, std::size_t used, std::string* error) {
    if (tokens.size() == used) return kDefaultTolerance;
    if (tokens.size() == used + 1) {
        if (auto t = ParseNumber(tokens[used]); t && *t >= 0) return *t;
        *error = "tolerance '" + tokens[used] + "' is not a number of 0 or more";
        return std::nullopt;
    }
    *error = "too many values for a " + std::string(used == 1 ? "single value" : "vector");
    return std::nullopt;
}

std::string Joined(const std::vector<std::string>& tokens) {
    std::string out;
    for (const auto& t : tokens) {
        if (!out.empty()) out += ' ';
        out += t;
    }
    return out;
}

}  // namespace

// `error` must not be null. It is written only when the result is nullopt, which means the
// question can't be answered, as opposed to false for a comparison that doesn't hold.
std::optional<bool> Compare(const PlayValue& actual, CompareOp op, const std::vector<std::string>& tokens,
                            std::string* error) {
    if (tokens.empty()) {
        *error = "no value to compare with";
        return std::nullopt;
    }
    const bool equality = op == CompareOp::Eq || op == CompareOp::Ne;
    switch (actual.kind) {
        case Kind::Number: {
            auto want = ParseNumber(tokens[0]);
            if (!want) {
                *error = "'" + tokens[0] + "' is not a number";
                return std::nullopt;
            }
            auto tol = Tolerance(tokens, 1, error);
            if (!tol) return std::nullopt;
            // With 5.4 against the tokens "5 0.5", the difference 0.4 is within the tolerance and
            // the order is 0, so ==, <= and >= hold while !=, < and > don't.
            return Holds(op, Order(actual.number, *want, *tol));
        }
        case Kind::Enum: {
            double want = 0.0;
            // A token that reads as a number is compared with the numeric value even if the
            // enumeration has names, and a tolerance may follow it.
            if (auto n = ParseNumber(tokens[0])) {
                want = *n;
            } else if (!actual.text.empty() || equality) {
                // By name: only equality is meaningful without the table.
                if (!equality) {
                    *error = "an enumeration compares by name only with == or !=";
                    return std::nullopt;
                }
                if (tokens.size() != 1) {
                    *error = "one name expected, got '" + Joined(tokens) + "'";
                    return std::nullopt;
                }
                // The match is exact, including case. A value without a known name has empty text,
                // so == to a name is false and != is true.
                const bool same = tokens[0] == actual.text;
                return op == CompareOp::Eq ? same : !same;
            }
            auto tol = Tolerance(tokens, 1, error);
            if (!tol) return std::nullopt;
            return Holds(op, Order(actual.number, want, *tol));
        }
        case Kind::Bool: {
            if (!equality) {
                *error = "a Boolean compares only with == or !=";
                return std::nullopt;
            }
            if (tokens.size() != 1 || (tokens[0] != "true" && tokens[0] != "false")) {
                *error = "expected true or false, got '" + Joined(tokens) + "'";
                return std::nullopt;
            }
            const bool same = actual.boolean == (tokens[0] == "true");
            return op == CompareOp::Eq ? same : !same;
        }
        case Kind::Vector: {
            const std::size_t n = actual.components.size();
            if (tokens.size() < n) {
                *error = "expected " + std::to_string(n) + " numbers for a vector, got '" + Joined(tokens) + "'";
                return std::nullopt;
            }
            std::vector<double> want;
            for (std::size_t i = 0; i < n; ++i) {
                auto c = ParseNumber(tokens[i]);
                if (!c) {
                    *error = "'" + tokens[i] + "' is not a number";
                    return std::nullopt;
                }
                want.push_back(*c);
            }
            // For three components, "1 2 3" uses the default tolerance and "1 2 3 0.01" takes the
            // fourth number as the tolerance.
            auto tol = Tolerance(tokens, n, error);
            if (!tol) return std::nullopt;
            // Componentwise: the comparison holds for every component (for
            // != : for at least one).
            if (op == CompareOp::Ne) {
                for (std::size_t i = 0; i < n; ++i) {
                    if (Order(actual.components[i], want[i], *tol) != 0) return true;
                }
                return false;
            }
            // Since every component must pass, < and >= are not opposites for vectors: (1, 5)
            // against (2, 4) fails both.
            for (std::size_t i = 0; i < n; ++i) {
                if (!Holds(op, Order(actual.components[i], want[i], *tol))) return false;
            }
            return true;
        }
        case Kind::String:
        case Kind::Null: {
            if (!equality) {
                *error = std::string("a ") + KindName(actual.kind) + " compares only with == or !=";
                return std::nullopt;
            }
            // The words are joined by single spaces, so a text of several words can match without
            // being one token. No tolerance is read here; every token belongs to the text.
            const std::string want = Joined(tokens);
            const bool same = actual.kind == Kind::Null ? want == "null" : want == actual.text;
            return op == CompareOp::Eq ? same : !same;
        }
        case Kind::Record:
        case Kind::List:
        case Kind::Map:
            *error = std::string("a ") + KindName(actual.kind) + " cannot be compared; compare one of its members";
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace outpost_play
