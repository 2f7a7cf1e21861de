#pragma once
// Component actions that widgets call by name, and the calls bound to them.
//
// Game components register the methods content may bind a widget to, once,
// next to the class:
//
//   engine::ui::Actions::Register<Language>("Language", "Press", &Language::Press);
//
// A method takes no argument or one int, float, bool or string (enumerations
// go as their int value); what it returns is ignored. One built-in action exists: "SceneObject.SetActive"
// (bool), which acts on the target object itself. A later registration under
// the same name replaces the earlier one.
//
// A bound call names a target object and "Type.Method", with an optional
// argument in brackets: "Shop.OpenShop", "PartialSalePanel.SelectStep(0)",
// "Volume.Set(0.5)", "Hints.Show(\"Hint:\")", "SceneObject.SetActive(false)".
// When the call has no argument and the method takes one, the widget's own
// value is passed where it has one of the right kind (a toggle's state, a
// slider's value). An int literal is accepted for a float parameter.
//
// A widget keeps its bound calls in two designer fields of equal length,
// "<event>Targets" (objects) and "<event>Calls" (the call texts), so that
// copying a template re-points the targets like any other reference. Calls run
// in order, before the listeners added in code; the component is looked up on
// the target when the call runs (the first one of that type, enabled or not).
// A call that cannot run (no target, target destroyed, unknown action, no
// such component on the target, wrong argument) is skipped and reported once.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/scene/lifetime.h"
#include "engine/scene/scene_object.h"

namespace engine::ui {

enum class ArgumentKind { None, Int, Float, String, Bool };
using ActionArgument = std::variant<std::monostate, int, float, std::string, bool>;

ArgumentKind KindOf(const ActionArgument& argument);
const char* ArgumentKindName(ArgumentKind kind);

struct Action {
    ArgumentKind argument = ArgumentKind::None;
    // True when `target` carries what the action acts on.
    std::function<bool(const SceneObject& target)> has;
    // Runs the action on `target`; false when the target lacks the component.
    // `argument` already has the action's kind.
    std::function<bool(SceneObject& target, const ActionArgument& argument)> call;
};

namespace detail {

template <class A>
constexpr ArgumentKind KindFor() {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, bool>) {
        return ArgumentKind::Bool;
    } else if constexpr (std::is_same_v<T, int> || std::is_enum_v<T>) {
        return ArgumentKind::Int;
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return ArgumentKind::Float;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ArgumentKind::String;
    } else {
        static_assert(sizeof(T) == 0, "a widget action takes no argument or one int, float, bool or string");
    }
}

template <class A>
std::remove_cvref_t<A> ArgumentAs(const ActionArgument& argument) {
    using T = std::remove_cvref_t<A>;
    constexpr ArgumentKind kind = KindFor<A>();
    if constexpr (kind == ArgumentKind::Bool) {
        return std::get<bool>(argument);
    } else if constexpr (kind == ArgumentKind::Int) {
        return static_cast<T>(std::get<int>(argument));
    } else if constexpr (kind == ArgumentKind::Float) {
        return static_cast<T>(std::get<float>(argument));
    } else {
        return std::get<std::string>(argument);
    }
}

}  // namespace detail

class Actions {
public:
    // What the method returns is ignored.
    template <class C, class R>
    static void Register(const std::string& type, const std::string& method, R (C::*fn)()) {
        Add(type, method, Action{ArgumentKind::None, &Has<C>, [fn](SceneObject& target, const ActionArgument&) {
                                     C* c = target.GetComponent<C>();
                                     if (!c) return false;
                                     (c->*fn)();
                                     return true;
                                 }});
    }
    template <class C, class R, class A>
    static void Register(const std::string& type, const std::string& method, R (C::*fn)(A)) {
        Add(type, method, Action{detail::KindFor<A>(), &Has<C>, [fn](SceneObject& target, const ActionArgument& argument) {
                                     C* c = target.GetComponent<C>();
                                     if (!c) return false;
                                     (c->*fn)(detail::ArgumentAs<A>(argument));
                                     return true;
                                 }});
    }
    static void Add(const std::string& type, const std::string& method, Action action);

    // nullptr when nothing is registered as type.method.
    static const Action* Find(const std::string& type, const std::string& method);
    // Every registered "Type.Method", sorted.
    static std::vector<std::string> Names();

private:
    template <class C>
    static bool Has(const SceneObject& target) {
        return target.GetComponent<C>() != nullptr;
    }
};

// A call text taken apart.
struct CallText {
    std::string type;
    std::string method;
    ActionArgument argument;  // monostate: no argument
};

// Parses "Type.Method" or "Type.Method(argument)"; the argument is an int,
// a float (with a '.' or an exponent), true/false, or a string in double
// quotes with \" and \\ escapes. On failure returns nullopt and sets `error`.
std::optional<CallText> ParseCall(const std::string& text, std::string* error = nullptr);
// The inverse of ParseCall.
std::string FormatCall(const std::string& type, const std::string& method, const ActionArgument& argument = {});

// "Root/Panel/Button": the names from the root down to `object`.
std::string ObjectPath(const SceneObject& object);

// The calls a widget event has bound: the storage of the two designer fields
// and what is needed to run them.
class BoundCalls {
public:
    std::vector<SceneObject*>& Targets() { return targets_; }
    std::vector<std::string>& Calls() { return calls_; }
    std::size_t Count() const { return calls_.size(); }

    void Add(SceneObject* target, const std::string& type, const std::string& method,
             const ActionArgument& argument = {});
    void Clear();

    // Remembers the current targets by weak reference, so that a target
    // destroyed later is recognised. Widgets call it when they are created and
    // whenever calls are added; targets set after that are tracked on first use.
    void Track();
    // Problems of every call, one message each; `owner` and `event` name the
    // widget in the messages. Empty when every call can run.
    std::vector<std::string> Problems(const SceneObject& owner, const char* event, ArgumentKind payload);
    // Runs every call in order; `payload` is the widget's value (monostate if none).
    void Invoke(const SceneObject& owner, const char* event, const ActionArgument& payload);

private:
    // The problem with call `i`, or empty; fills `target`, `action` and `argument` when it can run.
    std::string Check(std::size_t i, ArgumentKind payloadKind, const ActionArgument& payload, SceneObject** target,
                      const Action** action, ActionArgument* argument);

    std::vector<SceneObject*> targets_;
    std::vector<std::string> calls_;
    std::vector<const SceneObject*> tracked_;  // the addresses weak_ was made from
    std::vector<Weak<SceneObject>> weak_;
    std::vector<std::string> reported_;        // problems already logged
};

}  // namespace engine::ui
