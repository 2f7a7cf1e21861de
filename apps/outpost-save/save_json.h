#pragma once
// The save's JSON form, shared by outpost-save, outpost-sim's state dump and
// the tests:
//   - a record as a JSON object, members by name in file order (the record's
//     description, Records.h);
//   - enumerations as {"name": "girl", "value": 1}, names from the engine's
//     enum-name registry (name null for a value the enumeration does not
//     define);
//   - a null string as null;
//   - lists as arrays, dictionaries as arrays of {"key": k, "value": v} in
//     their enumeration order;
//   - Single values as the shortest decimal that reads back to the same
//     float; NaN and the infinities as the strings "NaN", "Infinity",
//     "-Infinity";
//   - an object reached more than once carries "$id" (numbered 1, 2, ... in
//     order of first appearance, depth first) and every later appearance is
//     {"$ref": id}; a list or dictionary with an id is written as
//     {"$id": id, "$values": [...]}.
// Reading accepts exactly this form, and also an enumeration given as a bare
// number or name; it restores the sharing the ids describe.
#include <cstdint>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/printable.h"
#include "game/state/SavedGame.h"
#include "game/state/SaveSchema.h"

namespace outpost::save_json {

using Json = nlohmann::ordered_json;

Json ToJson(const SavedGame& data);
// False with a message naming the member path ("treasury.goldTotal: ...");
// `out` is assigned only on success.
bool FromJson(const Json& json, SavedGame& out, std::string* error);

// The same for any described record as the root.
template <save::Record Root>
Json RecordToJson(const Root& record);
template <save::Record Root>
bool RecordFromJson(const Json& json, Root& out, std::string* error);

// --- what the templates use ---------------------------------------------------

Json FloatJson(float f);
// {"name": ..., "value": v} with the name from `table`.
Json EnumJson(const engine::EnumTable& table, std::int64_t value);

class Writer {
public:
    template <save::Record R>
    Json Root(const R& r) {
        CountChildren(r);
        return Body(r, 0);
    }

private:
    // Counting visits: children are visited on the first visit only.
    template <class T>
    void Count(const Ref<T>& r) {
        if (!r) return;
        if (seen_[r.get()]++ > 0) return;
        CountChildren(*r);
    }
    template <class T>
    void CountChildren(const List<T>& l) {
        for (const auto& e : l) Count(e);
    }
    template <class V>
    void CountChildren(const Dictionary<int, V>& d) {
        d.ForEach([&](int, const V& v) { Count(v); });
    }
    template <save::Record R>
    void CountChildren(const R& r) {
        save::VisitFields(r, [&](const char*, const auto& m) {
            if constexpr (save::IsRef<std::remove_cvref_t<decltype(m)>>::value) Count(m);
        });
    }

    static Json Value(bool v) { return v; }
    static Json Value(int v) { return v; }
    static Json Value(float v) { return FloatJson(v); }
    static Json Value(const NullableString& s) { return s ? Json(*s) : Json(nullptr); }
    template <save::Enumeration E>
    static Json Value(E e) {
        return EnumJson(save::EnumTableOf<E>(), static_cast<std::int64_t>(e));
    }
    template <class T>
    Json Value(const Ref<T>& r) {
        if (!r) return nullptr;
        if (const auto it = ids_.find(r.get()); it != ids_.end()) return Json{{"$ref", it->second}};
        int id = 0;
        if (seen_[r.get()] > 1) {
            id = static_cast<int>(ids_.size()) + 1;
            ids_[r.get()] = id;
        }
        return Body(*r, id);
    }

    static Json Wrap(Json values, int id) {
        if (id == 0) return values;
        Json j = Json::object();
        j["$id"] = id;
        j["$values"] = std::move(values);
        return j;
    }

    template <class T>
    Json Body(const List<T>& l, int id) {
        Json a = Json::array();
        for (const auto& e : l) a.push_back(Value(e));
        return Wrap(std::move(a), id);
    }
    template <class V>
    Json Body(const Dictionary<int, V>& d, int id) {
        Json a = Json::array();
        d.ForEach([&](int key, const V& value) {
            Json pair = Json::object();
            pair["key"] = key;
            pair["value"] = Value(value);
            a.push_back(std::move(pair));
        });
        return Wrap(std::move(a), id);
    }
    template <save::Record R>
    Json Body(const R& r, int id) {
        Json j = Json::object();
        if (id != 0) j["$id"] = id;
        save::VisitFields(r, [&](const char* name, const auto& m) { j[name] = Value(m); });
        return j;
    }

    std::unordered_map<const void*, int> seen_;
    std::unordered_map<const void*, int> ids_;
};

class Reader {
public:
    template <save::Record R>
    bool Root(const Json& j, R& out) {
        R r;
        if (!Body(j, "", r)) return false;
        out = std::move(r);
        return true;
    }

    std::string error;

private:
    struct Made {
        std::shared_ptr<void> object;
        const void* kind;
    };

    bool Fail(const std::string& path, const std::string& what) {
        error = (path.empty() ? std::string("top level") : path) + ": " + what;
        return false;
    }
    static std::string At(const std::string& path, const std::string& name) {
        return path.empty() ? name : path + "." + name;
    }

    // Exactly these members (and "$id") must be there.
    template <class Names>
    bool Check(const Json& j, const std::string& path, const Names& names) {
        if (!j.is_object()) return Fail(path, "expected an object");
        for (const auto& n : names) {
            if (!j.contains(n)) return Fail(path, "missing member " + n);
        }
        for (const auto& [key, value] : j.items()) {
            if (key == "$id") continue;
            bool known = false;
            for (const auto& n : names) known = known || key == n;
            if (!known) return Fail(path, "unknown member " + engine::Printable(key));
        }
        return true;
    }

    bool Value(const Json& v, const std::string& path, bool& out) {
        if (!v.is_boolean()) return Fail(path, "expected true or false");
        out = v.get<bool>();
        return true;
    }
    bool Value(const Json& v, const std::string& path, int& out);
    bool Value(const Json& v, const std::string& path, float& out);
    bool Value(const Json& v, const std::string& path, NullableString& out) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        if (!v.is_string()) return Fail(path, "expected a string");
        out = v.get<std::string>();
        return true;
    }
    template <save::Enumeration E>
    bool Value(const Json& v, const std::string& path, E& out) {
        std::int64_t n = 0;
        if (!EnumValue(v, path, save::EnumTableOf<E>(), n)) return false;
        out = static_cast<E>(n);
        return true;
    }
    bool EnumValue(const Json& v, const std::string& path, const engine::EnumTable& table, std::int64_t& out);

    // A nullable reference: null, {"$ref": id}, or the object itself.
    template <class T>
    bool Value(const Json& v, const std::string& path, Ref<T>& out) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        if (v.is_object() && v.contains("$ref")) {
            if (v.size() != 1) return Fail(path, "a $ref object has no other members");
            const Json& id = v.at("$ref");
            if (!id.is_number_integer()) return Fail(path, "$ref must be a number");
            const auto it = made_.find(id.get<std::int64_t>());
            if (it == made_.end()) return Fail(path, "$ref " + id.dump() + " names no object seen before it");
            if (it->second.kind != save::Tag<T>()) return Fail(path, "$ref " + id.dump() + " names an object of another type");
            out = std::static_pointer_cast<T>(it->second.object);
            return true;
        }
        auto made = std::make_shared<T>();
        const Json* body = &v;
        if (v.is_object() && v.contains("$id")) {
            const Json& id = v.at("$id");
            if (!id.is_number_integer()) return Fail(path, "$id must be a number");
            if (!made_.emplace(id.get<std::int64_t>(), Made{made, save::Tag<T>()}).second) {
                return Fail(path, "$id " + id.dump() + " given twice");
            }
            if (v.contains("$values")) {
                if (v.size() != 2) return Fail(path, "an object with $values has only $id besides");
                body = &v.at("$values");
            }
        }
        if (!Body(*body, path, *made)) return false;
        out = std::move(made);
        return true;
    }

    template <class T>
    bool Body(const Json& a, const std::string& path, List<T>& out) {
        if (!a.is_array()) return Fail(path, "expected an array");
        for (std::size_t i = 0; i < a.size(); ++i) {
            Ref<T> x;
            if (!Value(a[i], path + "[" + std::to_string(i) + "]", x)) return false;
            out.push_back(std::move(x));
        }
        return true;
    }
    template <class V>
    bool Body(const Json& a, const std::string& path, Dictionary<int, V>& out) {
        static const std::string names[] = {"key", "value"};
        if (!a.is_array()) return Fail(path, "expected an array of {\"key\", \"value\"}");
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::string at = path + "[" + std::to_string(i) + "]";
            const Json& pair = a[i];
            if (!Check(pair, at, names)) return false;
            int key = 0;
            if (!Value(pair.at("key"), At(at, "key"), key)) return false;
            if (out.ContainsKey(key)) return Fail(at, "key " + std::to_string(key) + " appears twice");
            V value;
            if (!Value(pair.at("value"), At(at, "value"), value)) return false;
            out.Add(key, std::move(value));
        }
        return true;
    }
    template <save::Record R>
    bool Body(const Json& j, const std::string& path, R& r) {
        static const std::vector<std::string> names = [] {
            std::vector<std::string> out;
            const R probe{};
            save::VisitFields(probe, [&](const char* name, const auto&) { out.emplace_back(name); });
            return out;
        }();
        if (!Check(j, path, names)) return false;
        bool ok = true;
        save::VisitFields(r, [&](const char* name, auto& m) {
            if (ok) ok = Value(j.at(name), At(path, name), m);
        });
        return ok;
    }

    std::unordered_map<std::int64_t, Made> made_;
};

template <save::Record Root>
Json RecordToJson(const Root& record) {
    return Writer().Root(record);
}

template <save::Record Root>
bool RecordFromJson(const Json& json, Root& out, std::string* error) {
    Reader reader;
    if (reader.Root(json, out)) return true;
    if (error) *error = reader.error;
    return false;
}

}  // namespace outpost::save_json
