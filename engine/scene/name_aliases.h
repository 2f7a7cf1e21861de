#pragma once
// Old names kept working after a rename. Every registry that content files
// and play scripts name things by (component types, designer fields,
// operations bound to buttons, enumeration values, state fields) looks a
// name up first as it is and then here, so a scene, a template or a play
// script written with an older name loads and plays unchanged, while messages
// and listings use the new names.
//
// The tables are data: one table per registry, each row "old -> new" within
// a scope, registered next to what they rename (at static-initialisation
// time, like the component registry):
//
//   OUTPOST_NAME_ALIASES(ComponentType, "", {{"PicUpResurse", "ResourcePickup"}})
//   OUTPOST_NAME_ALIASES(Field, "EnemyMove", {{"_agrdistanse", "sightDistance"}})
//   OUTPOST_NAME_ALIASES(Operation, "MainMenu", {{"StartNewGameA", "StartNewGame"}})
//   OUTPOST_NAME_ALIASES(EnumValue, "WeaponOrTool", {{"Dubina", "Club"}})
//   OUTPOST_SCOPED_NAME_ALIASES(Operation, {{"MainMenu", "StartNewGameA", "StartNewGame"}, ...})
//
// Scopes: none ("") for component types and state fields; the component or
// record type (its new name) for fields and operations; the enumeration's
// type name for its values. A field alias of the scope "*" holds for every
// type. An alias never shadows a real name: a lookup tries the name as it is
// first. Chains (a -> b, b -> c) resolve to the last name.
//
// Header only, so any module can register without linking the loader.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {

enum class NameRegistry { ComponentType, Field, Operation, EnumValue, StateField };

inline const char* RegistryName(NameRegistry registry) {
    switch (registry) {
        case NameRegistry::ComponentType: return "componentTypes";
        case NameRegistry::Field: return "fields";
        case NameRegistry::Operation: return "operations";
        case NameRegistry::EnumValue: return "enumValues";
        case NameRegistry::StateField: return "stateFields";
    }
    return "?";
}

class NameAliases {
public:
    struct Row {
        NameRegistry registry;
        std::string scope;
        std::string oldName;
        std::string newName;
    };

    static NameAliases& Global() {
        static NameAliases aliases;
        return aliases;
    }

    // Adding the same row again does nothing; one old name renamed to two
    // different new names in the same scope is a programming error.
    void Add(NameRegistry registry, std::string_view scope, std::string_view oldName, std::string_view newName) {
        Key key{registry, std::string(scope), std::string(oldName)};
        auto [it, inserted] = rows_.try_emplace(std::move(key), std::string(newName));
        if (!inserted && it->second != newName) {
            std::fprintf(stderr, "name alias %s %s.%s is renamed twice: to \"%s\" and \"%s\"\n", RegistryName(registry),
                         std::string(scope).c_str(), std::string(oldName).c_str(), it->second.c_str(),
                         std::string(newName).c_str());
            std::abort();
        }
    }

    // The new name of `oldName` in `scope` (then, for fields, in "*"),
    // followed through chains; nullptr when it is no old name.
    const std::string* Find(NameRegistry registry, std::string_view scope, std::string_view name) const {
        const std::string* found = nullptr;
        std::string current(name);
        for (int step = 0; step < 8; ++step) {  // a chain longer than this is a loop in the table
            const std::string* next = FindOne(registry, scope, current);
            if (!next || *next == current) break;
            found = next;
            current = *next;
        }
        return found;
    }

    // `name` as it is when it is no old name.
    std::string Resolve(NameRegistry registry, std::string_view scope, std::string_view name) const {
        const std::string* found = Find(registry, scope, name);
        return found ? *found : std::string(name);
    }

    // Every row, by registry, then scope, then old name.
    std::vector<Row> Rows() const {
        std::vector<Row> out;
        for (const auto& [key, newName] : rows_) {
            out.push_back(Row{std::get<0>(key), std::get<1>(key), std::get<2>(key), newName});
        }
        return out;
    }

private:
    using Key = std::tuple<NameRegistry, std::string, std::string>;

    const std::string* FindOne(NameRegistry registry, std::string_view scope, const std::string& name) const {
        auto it = rows_.find(Key{registry, std::string(scope), name});
        if (it == rows_.end() && registry == NameRegistry::Field) it = rows_.find(Key{registry, "*", name});
        return it == rows_.end() ? nullptr : &it->second;
    }

    std::map<Key, std::string> rows_;
};

// Registers rows of one registry and scope: {{"old", "new"}, ...}.
inline bool AddNameAliases(NameRegistry registry, std::string_view scope,
                           std::initializer_list<std::pair<const char*, const char*>> rows) {
    for (const auto& [oldName, newName] : rows) NameAliases::Global().Add(registry, scope, oldName, newName);
    return true;
}

// Rows of one registry, each with its own scope: {{"Type", "old", "new"}, ...}.
struct ScopedNameAlias {
    const char* scope;
    const char* oldName;
    const char* newName;
};
inline bool AddScopedNameAliases(NameRegistry registry, std::initializer_list<ScopedNameAlias> rows) {
    for (const ScopedNameAlias& row : rows) NameAliases::Global().Add(registry, row.scope, row.oldName, row.newName);
    return true;
}

}  // namespace engine

#define OUTPOST_NAME_ALIASES_CONCAT_INNER(a, b) a##b
#define OUTPOST_NAME_ALIASES_CONCAT(a, b) OUTPOST_NAME_ALIASES_CONCAT_INNER(a, b)

#define OUTPOST_NAME_ALIASES(Registry, Scope, ...)                                                 \
    namespace {                                                                                    \
    [[maybe_unused]] const bool OUTPOST_NAME_ALIASES_CONCAT(nameAliasesRegistered_, __COUNTER__) = \
        ::engine::AddNameAliases(::engine::NameRegistry::Registry, Scope, __VA_ARGS__);            \
    }

#define OUTPOST_SCOPED_NAME_ALIASES(Registry, ...)                                                 \
    namespace {                                                                                    \
    [[maybe_unused]] const bool OUTPOST_NAME_ALIASES_CONCAT(nameAliasesRegistered_, __COUNTER__) = \
        ::engine::AddScopedNameAliases(::engine::NameRegistry::Registry, __VA_ARGS__);             \
    }
