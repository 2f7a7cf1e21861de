#pragma once
// Names of enumeration values for content files. A field of an enumeration
// type is written as its integer value, or by name once the enumeration's
// names are registered (next to the enumeration, in a .cpp file):
//
//   OUTPOST_ENUM_NAMES(Building, {{"Sawmill", Building::Sawmill}, {"Shop", Building::Shop}})
//
// With names registered, an integer must also be one of the named values.
// Header only, like the component registry.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/fields.h"
#include "engine/scene/name_aliases.h"

namespace engine {

struct EnumTable {
    std::string typeName;  // for messages: "Building"
    std::string storedName;  // the class name the save file gives it: typeName unless registered otherwise
    std::vector<std::pair<std::string, std::int64_t>> values;  // in declaration order

    // The value named `name`, or by an old name of it (name_aliases.h).
    const std::int64_t* ValueOf(const std::string& name) const {
        for (const auto& [n, v] : values) {
            if (n == name) return &v;
        }
        if (const std::string* renamed = NameAliases::Global().Find(NameRegistry::EnumValue, typeName, name)) {
            for (const auto& [n, v] : values) {
                if (n == *renamed) return &v;
            }
        }
        return nullptr;
    }
    const std::string* NameOf(std::int64_t value) const {
        for (const auto& [n, v] : values) {
            if (v == value) return &n;
        }
        return nullptr;
    }
    // The name the value had before any rename (name_aliases.h): what
    // programs that share the save file's definitions call it. Empty for a
    // value without a name.
    std::string OriginalNameOf(std::int64_t value) const {
        const std::string* name = NameOf(value);
        return name ? NameAliases::Global().Original(NameRegistry::EnumValue, typeName, *name) : std::string();
    }
};

class EnumNames {
public:
    static EnumNames& Global() {
        static EnumNames names;
        return names;
    }

    // Registering an enumeration again replaces its table. `storedName` is
    // for an enumeration renamed after saves were written with its old name.
    template <class E>
    void Register(std::string typeName, std::initializer_list<std::pair<const char*, E>> values,
                  std::string storedName = {}) {
        if (const auto pos = typeName.rfind("::"); pos != std::string::npos) typeName = typeName.substr(pos + 2);
        if (storedName.empty()) storedName = typeName;
        EnumTable table{std::move(typeName), std::move(storedName), {}};
        for (const auto& [name, value] : values) table.values.emplace_back(name, static_cast<std::int64_t>(value));
        tables_[FieldTraits<E>::Ops()] = std::move(table);
    }

    // The table of the enumeration a field's operations belong to, or nullptr.
    const EnumTable* Find(const FieldOps* ops) const {
        auto it = tables_.find(ops);
        return it == tables_.end() ? nullptr : &it->second;
    }

private:
    std::map<const FieldOps*, EnumTable> tables_;
};

}  // namespace engine

#define OUTPOST_ENUM_NAMES_CONCAT_INNER(a, b) a##b
#define OUTPOST_ENUM_NAMES_CONCAT(a, b) OUTPOST_ENUM_NAMES_CONCAT_INNER(a, b)

#define OUTPOST_ENUM_NAMES(Enum, ...)                                                        \
    namespace {                                                                              \
    [[maybe_unused]] const bool OUTPOST_ENUM_NAMES_CONCAT(enumNamesRegistered_, __COUNTER__) = \
        (::engine::EnumNames::Global().Register<Enum>(#Enum, __VA_ARGS__), true);            \
    }

// The same, for an enumeration whose saves name it `StoredName`.
#define OUTPOST_ENUM_NAMES_STORED_AS(Enum, StoredName, ...)                                      \
    namespace {                                                                                  \
    [[maybe_unused]] const bool OUTPOST_ENUM_NAMES_CONCAT(enumNamesRegistered_, __COUNTER__) =     \
        (::engine::EnumNames::Global().Register<Enum>(#Enum, __VA_ARGS__, StoredName), true);    \
    }
