#pragma once
// Compares two JSON forms of a save. Numbers that are not both integers are
// compared as the floats they stand for: one side prints 12.6, the other the
// double 12.600000381469727 of the same float. Member order counts.
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

namespace test_json {

using Json = nlohmann::ordered_json;

// Empty when equal, else the path of the first difference and both values.
inline std::string Difference(const Json& a, const Json& b, const std::string& path = "") {
    auto differ = [&](const std::string& what) {
        return (path.empty() ? std::string("top level") : path) + ": " + what + " (" + a.dump() .substr(0, 200) +
               " vs " + b.dump().substr(0, 200) + ")";
    };
    if (a.is_number() && b.is_number()) {
        if (a.is_number_integer() && b.is_number_integer()) {
            return a.get<std::int64_t>() == b.get<std::int64_t>() ? "" : differ("different numbers");
        }
        return static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>()) ? "" : differ("different numbers");
    }
    if (a.type() != b.type()) return differ("different kinds");
    if (a.is_object()) {
        auto ia = a.begin();
        auto ib = b.begin();
        for (; ia != a.end() && ib != b.end(); ++ia, ++ib) {
            if (ia.key() != ib.key()) return differ("member " + ia.key() + " where the other has " + ib.key());
            std::string d = Difference(ia.value(), ib.value(), path.empty() ? ia.key() : path + "." + ia.key());
            if (!d.empty()) return d;
        }
        if (ia != a.end() || ib != b.end()) return differ("different member counts");
        return "";
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return differ("arrays of " + std::to_string(a.size()) + " and " + std::to_string(b.size()));
        for (std::size_t i = 0; i < a.size(); ++i) {
            std::string d = Difference(a[i], b[i], path + "[" + std::to_string(i) + "]");
            if (!d.empty()) return d;
        }
        return "";
    }
    return a == b ? "" : differ("different values");
}

}  // namespace test_json
