#pragma once
// Values that play-script queries read: a small tree of numbers, Booleans,
// strings, vectors, enumeration values, records, lists and dictionaries.
// `expect` compares them, `print` shows them and `dump` writes them as JSON.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/fields.h"

namespace outpost_play {

struct PlayValue {
    enum class Kind {
        Null,    // an empty reference, a missing record
        Bool,
        Number,
        String,
        Vector,  // 2 to 4 components (positions, colours)
        Enum,    // a number, with its name where the enumeration registers names
        Record,  // named members
        List,    // members named "0", "1", ...
        Map,     // a dictionary: members named by their keys
    };

    // Declared here and defaulted below, once the type is complete: the
    // members hold PlayValues, and a constructor defaulted inside the class
    // would ask of them what an incomplete type cannot answer (clang).
    PlayValue();

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;             // Number and Enum
    std::string text;                // String, and an Enum's name (may be empty)
    std::string enumType;            // Enum: the enumeration's type name, where it registers names
    std::vector<double> components;  // Vector
    std::vector<std::pair<std::string, PlayValue>> members;  // Record, List, Map
    std::vector<std::pair<std::string, std::string>> oldNames;  // Record: an old name -> its member

    static PlayValue Null();
    static PlayValue Bool(bool b);
    static PlayValue Number(double n);
    static PlayValue String(std::string s);
    static PlayValue Vector(std::vector<double> c);
    static PlayValue Enum(std::int64_t value, std::string name);
    static PlayValue Record();
    static PlayValue List();
    static PlayValue Map();

    PlayValue& Add(std::string name, PlayValue value);
    // `oldName` reads the member `name` too (the name a save file stores).
    void AddOldName(std::string oldName, std::string name);
    // The member `name`; for lists and maps also "length". A record also
    // finds a member by an old name of it: its own (AddOldName), or one of
    // the alias tables' (engine/scene/name_aliases.h: state fields,
    // component types, fields). Null when absent.
    const PlayValue* Member(const std::string& name) const;
    bool IsContainer() const { return kind == Kind::Record || kind == Kind::List || kind == Kind::Map; }
};

inline PlayValue::PlayValue() = default;
inline PlayValue PlayValue::Null() { return {}; }

const char* KindName(PlayValue::Kind kind);

// One line for print and failure messages: numbers in shortest round-trip
// form, vectors as "x y z", enums as "name (n)", containers as JSON.
std::string ToText(const PlayValue& value);
nlohmann::ordered_json ToJson(const PlayValue& value);

// The value of a designer field; records and lists of records are walked.
PlayValue FromSlot(const engine::FieldSlot& slot);
// Every declared field of a component, as a record.
PlayValue FromFields(const std::vector<engine::FieldSlot>& slots);

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };
std::optional<CompareOp> ParseCompareOp(const std::string& token);
const char* CompareOpText(CompareOp op);

// Compares `actual` with the script's value tokens. Numbers and vectors
// compare within `tolerance` (componentwise for vectors); enumerations by
// number or by name; Booleans as true/false; strings exactly (== and !=
// only). Returns nullopt with `error` set when the tokens cannot be read as a
// value of the actual kind.
std::optional<bool> Compare(const PlayValue& actual, CompareOp op, const std::vector<std::string>& tokens,
                            std::string* error);

}  // namespace outpost_play
