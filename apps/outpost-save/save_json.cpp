/*
 * Holds the non-template half of the JSON conversion: the float and enum leaves the Writer and
 * Reader templates call, and the SavedGame entry points. Writing turns each leaf into a Json
 * value. Reading checks type and range, then sets the output, or records the path and reason
 * through Fail and returns false, which the callers pass up unchanged.
 */
#include "apps/outpost-save/save_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace outpost::save_json {

Json FloatJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // The shortest text of the float, read as a double: the JSON shows 0.1,
    // not 0.100000001490116.
    char text[32];
    // to_chars writes no terminator, and strtod needs one; the shortest form of a float takes far
    // fewer than 32 characters, so there is room.
    const auto r = std::to_chars(text, text + sizeof text, f);
    *r.ptr = '\0';
    return std::strtod(text, nullptr);
}

Json EnumJson(const engine::EnumTable& table, std::int64_t value) {
    Json out = Json::object();
    // The name the save's own definitions give the value, so that a dump
    // reads the same whatever the game calls the value today.
    const std::string name = table.OriginalNameOf(value);
    out["name"] = name.empty() ? Json(nullptr) : Json(name);
    out["value"] = value;
    return out;
}

bool Reader::Value(const Json& v, const std::string& path, int& out) {
    if (!v.is_number_integer()) return Fail(path, "expected an integer");
    const auto n = v.get<std::int64_t>();
    // Tested on the unsigned value because the conversion to int64 wraps: 18446744073709551615
    // gives n = -1, which the signed test below would accept.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) {
        return Fail(path, "out of the Int32 range");
    }
    if (n < INT32_MIN || n > INT32_MAX) return Fail(path, "out of the Int32 range");
    out = static_cast<int>(n);
    return true;
}

bool Reader::Value(const Json& v, const std::string& path, float& out) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "NaN") out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "Infinity") out = std::numeric_limits<float>::infinity();
        else if (s == "-Infinity") out = -std::numeric_limits<float>::infinity();
        else return Fail(path, "expected a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
        return true;
    }
    if (!v.is_number()) return Fail(path, "expected a number");
    const double d = v.get<double>();
    const float f = static_cast<float>(d);
    // A finite double too large for a float, such as 1e39, turns into infinity here; infinities
    // are accepted only as the strings above.
    if (std::isinf(f)) return Fail(path, "out of the Single range");
    out = f;
    return true;
}

bool Reader::EnumValue(const Json& v, const std::string& path, const engine::EnumTable& table, std::int64_t& out) {
    auto byName = [&](const std::string& name) {
        if (const std::int64_t* value = table.ValueOf(name)) {
            out = *value;
            return true;
        }
        return Fail(path, "unknown name " + engine::Printable(name));
    };
    if (v.is_string()) return byName(v.get<std::string>());
    int n = 0;
    if (v.is_number()) {
        // Goes through the int reader, so the Int32 range applies; the number need not be defined
        // in the table.
        if (!Value(v, path, n)) return false;
        out = n;
        return true;
    }
    if (!v.is_object()) return Fail(path, "expected {\"name\", \"value\"}, a name or a number");
    for (const auto& [key, value] : v.items()) {
        if (key != "name" && key != "value") return Fail(path, "unknown member " + engine::Printable(key));
    }
    // The value wins and the name beside it is not compared, so a dumped {"name": null, "value":
    // 7} reads back as 7.
    if (v.contains("value")) {
        if (!Value(v.at("value"), path + ".value", n)) return false;
        out = n;
        return true;
    }
    // Reached only without a value, so a null name has nothing to fall back on and fails.
    if (v.contains("name") && v.at("name").is_string()) return byName(v.at("name").get<std::string>());
    return Fail(path, "needs a value or a name");
}

Json ToJson(const SavedGame& data) { return RecordToJson(data); }

bool FromJson(const Json& json, SavedGame& out, std::string* error) { return RecordFromJson(json, out, error); }

}  // namespace outpost::save_json
