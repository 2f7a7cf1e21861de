#pragma once
// The component registry: content files name components by type, and the
// registry turns a name into a new component with default values.
//
// Each component type registers once, next to its class, in its .cpp file:
//
//   OUTPOST_COMPONENT(PlayerMovement)
//
// The macro registers at static-initialisation time. That survives linking
// only for object files the program keeps: the game library is linked whole,
// engine modules are plain static libraries, so engine components also offer
// an explicit registration that the app or test calls:
//
//   engine::ComponentRegistry::Global().Register<BoxCollider>("BoxCollider");
//
// Header only, so any module can register without linking the loader.
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/name_aliases.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();

    // The registry OUTPOST_COMPONENT fills and the loader uses by default.
    static ComponentRegistry& Global() {
        static ComponentRegistry registry;
        return registry;
    }

    // Registering the same type under the same name again does nothing; a
    // name taken by another type is a programming error.
    template <class T>
    void Register(std::string_view name) {
        Register(std::string(name), std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); });
    }

    void Register(std::string name, std::type_index type, Factory factory) {
        // Namespaces are not part of the name: "outpost::PlayerMovement" is "PlayerMovement".
        if (const auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
        auto [it, inserted] = byName_.try_emplace(name, Entry{type, factory});
        if (!inserted && it->second.type != type) {
            std::fprintf(stderr, "component type name \"%s\" is registered by two different classes\n", name.c_str());
            std::abort();
        }
        byType_.try_emplace(type, name);
    }

    // A new component of the named type (an old name of it too, see
    // name_aliases.h), or nullptr for an unknown name.
    std::unique_ptr<Component> Create(std::string_view name) const {
        auto it = byName_.find(Canonical(name));
        return it == byName_.end() ? nullptr : it->second.factory();
    }
    bool Contains(std::string_view name) const { return byName_.count(Canonical(name)) != 0; }

    // The registered name `name` stands for: itself, or the new name of an
    // old one; `name` as it is when neither is registered.
    std::string Canonical(std::string_view name) const {
        std::string text(name);
        if (byName_.count(text)) return text;
        return NameAliases::Global().Resolve(NameRegistry::ComponentType, "", text);
    }

    // The registered name of a component's type; empty when not registered.
    std::string NameOf(const Component& component) const {
        auto it = byType_.find(std::type_index(typeid(component)));
        return it == byType_.end() ? std::string() : it->second;
    }

    // Every registered name, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& [name, entry] : byName_) out.push_back(name);
        return out;
    }

private:
    struct Entry {
        std::type_index type;
        Factory factory;
    };
    std::map<std::string, Entry> byName_;
    std::map<std::type_index, std::string> byType_;
};

}  // namespace engine

#define OUTPOST_COMPONENT_CONCAT_INNER(a, b) a##b
#define OUTPOST_COMPONENT_CONCAT(a, b) OUTPOST_COMPONENT_CONCAT_INNER(a, b)

// Registers `Type` under its own (unqualified) name. Use once, in the .cpp
// file of the component, at namespace scope.
#define OUTPOST_COMPONENT(Type)                                                                  \
    namespace {                                                                                  \
    [[maybe_unused]] const bool OUTPOST_COMPONENT_CONCAT(componentRegistered_, __COUNTER__) =    \
        (::engine::ComponentRegistry::Global().Register<Type>(#Type), true);                     \
    }
