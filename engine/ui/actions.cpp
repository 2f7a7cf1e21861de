/*
 * Turns call texts such as "Door.Open(2)" into calls on scene objects. One registry, shared by the
 * whole program and keyed by type and method, holds the actions, while BoundCalls pairs a call
 * text with the target at the same index. Problems and Invoke both go through Check, which
 * refreshes the weak references, parses the text, finds the action and settles the argument, so
 * both judge a call by the same rules. An action has to be registered before a call naming it is
 * checked or run.
 */
#include "engine/ui/actions.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/log.h"
#include "engine/scene/name_aliases.h"

namespace engine::ui {

namespace {

std::map<std::string, Action>& Registry() {
    // Built on first use, so a registration made during static initialisation finds the map ready.
    // Map entries stay in place while others are added, so pointers handed out by Find remain
    // valid.
    static std::map<std::string, Action> registry = [] {
        std::map<std::string, Action> r;
        Action setActive;
        setActive.argument = ArgumentKind::Bool;
        // The action works on the object itself, so there is no component to look for.
        setActive.has = [](const SceneObject&) { return true; };
        setActive.call = [](SceneObject& target, const ActionArgument& argument) {
            // std::get throws on any other kind; Check lets only a Bool argument through to this
            // action.
            target.SetActive(std::get<bool>(argument));
            return true;
        };
        r["SceneObject.SetActive"] = std::move(setActive);
        return r;
    }();
    return registry;
}

// The casts to unsigned char matter here and in IsIdentifier: the cctype functions are undefined
// for negative char values. Text of nothing but spaces ends with b equal to e and gives an empty
// string.
std::string Trim(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool IsIdentifier(const std::string& s) {
    // The empty test is needed because all_of is true for an empty range, which would let ".Press"
    // pass as a call.
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Returns false in every case, so a parser can report and leave in one statement; a null error
// drops the message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Expects text already trimmed. The first character or the exact word picks the kind, and numbers
// come last, so any unknown word ends in a number error.
bool ParseArgument(const std::string& text, ActionArgument& out, std::string* error) {
    if (text.empty()) {
        out = std::monostate{};
        return true;
    }
    if (text.front() == '"') {
        std::string value;
        std::size_t i = 1;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\\') {
                // The length test comes first, so a backslash at the very end fails before the
                // next character is read.
                if (i + 1 >= text.size() || (text[i + 1] != '"' && text[i + 1] != '\\')) {
                    return Fail(error, "only \\\" and \\\\ may follow a backslash in a string argument");
                }
                value += text[++i];
            } else if (c == '"') {
                break;
            } else {
                value += c;
            }
        }
        // The loop stops at the closing quote, or at the size if there is none. For "a"b it stops
        // at index 2 while the last index is 3, so the text is refused; an unclosed string fails
        // the same way.
        if (i != text.size() - 1) return Fail(error, "a string argument must end with a double quote and nothing after it");
        out = std::move(value);
        return true;
    }
    if (text == "true" || text == "false") {
        out = text == "true";
        return true;
    }
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const char* digits = (*begin == '+') ? begin + 1 : begin;  // from_chars takes '-' but not '+'
    // The spelling decides the kind, not the value: 5 is an int, while 5.0 and 5e0 are floats.
    if (text.find_first_of(".eE") == std::string::npos) {
        int value = 0;
        const auto [ptr, ec] = std::from_chars(digits, end, value);
        if (ec == std::errc::result_out_of_range) return Fail(error, "the int argument " + text + " is out of range");
        // from_chars stops quietly at the first character it can't use, so 12px would read as 12
        // without the ptr test.
        if (ec != std::errc() || ptr != end) return Fail(error, "the argument " + text + " is not an int, float, bool or quoted string");
        out = value;
        return true;
    }
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(digits, end, value);
    if (ec == std::errc::result_out_of_range) return Fail(error, "the float argument " + text + " is out of range");
    if (ec != std::errc() || ptr != end) return Fail(error, "the argument " + text + " is not an int, float, bool or quoted string");
    out = value;
    return true;
}

ActionArgument DefaultOf(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::Int: return 0;
        case ArgumentKind::Float: return 0.0f;
        case ArgumentKind::String: return std::string();
        case ArgumentKind::Bool: return false;
        case ArgumentKind::None: break;
    }
    return std::monostate{};
}

}  // namespace

ArgumentKind KindOf(const ActionArgument& argument) {
    // The case numbers are positions in the ActionArgument variant; reordering its alternatives
    // means changing them too.
    switch (argument.index()) {
        case 1: return ArgumentKind::Int;
        case 2: return ArgumentKind::Float;
        case 3: return ArgumentKind::String;
        case 4: return ArgumentKind::Bool;
        default: return ArgumentKind::None;
    }
}

// The words are picked to fit the messages in Check, as in "needs an int argument, not a bool
// argument" cut after "bool".
const char* ArgumentKindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None: return "no";
        case ArgumentKind::Int: return "an int";
        case ArgumentKind::Float: return "a float";
        case ArgumentKind::String: return "a string";
        case ArgumentKind::Bool: return "a bool";
    }
    return "?";
}

void Actions::Add(const std::string& type, const std::string& method, Action action) {
    Registry()[type + "." + method] = std::move(action);
}

const Action* Actions::Find(const std::string& type, const std::string& method) {
    const auto& registry = Registry();
    auto it = registry.find(type + "." + method);
    // Current names win; aliases are tried only after an exact match fails.
    if (it != registry.end()) return &it->second;
    // Old names of the type or of the operation (name_aliases.h).
    const NameAliases& aliases = NameAliases::Global();
    const std::string newType = aliases.Resolve(NameRegistry::ComponentType, "", type);
    // The type is resolved first because the method's alias is looked up under the new type name.
    const std::string newMethod = aliases.Resolve(NameRegistry::Operation, newType, method);
    it = registry.find(newType + "." + newMethod);
    return it == registry.end() ? nullptr : &it->second;
}

std::vector<std::string> Actions::Names() {
    std::vector<std::string> names;
    for (const auto& [name, action] : Registry()) names.push_back(name);
    return names;
}

std::optional<CallText> ParseCall(const std::string& raw, std::string* error) {
    const std::string text = Trim(raw);
    std::string head = text;
    std::string argumentText;
    // The first bracket opens the argument, so later brackets inside a quoted string are left
    // alone.
    const auto open = text.find('(');
    if (open != std::string::npos) {
        if (text.back() != ')') {
            Fail(error, "the argument must be closed with ')' at the end");
            return std::nullopt;
        }
        head = Trim(text.substr(0, open));
        // The 2 takes off both brackets. For "A.B()" open is 3 and the size 5, so the length is 0
        // and the call counts as having no argument.
        argumentText = Trim(text.substr(open + 1, text.size() - open - 2));
    }
    const auto dot = head.find('.');
    // Splitting at the first dot leaves any further dot in the method half, where IsIdentifier
    // refuses it: "A.B.C" fails on "B.C".
    if (dot == std::string::npos || !IsIdentifier(head.substr(0, dot)) || !IsIdentifier(head.substr(dot + 1))) {
        Fail(error, "a call is written Type.Method or Type.Method(argument)");
        return std::nullopt;
    }
    CallText call;
    call.type = head.substr(0, dot);
    call.method = head.substr(dot + 1);
    if (!ParseArgument(argumentText, call.argument, error)) return std::nullopt;
    return call;
}

std::string FormatCall(const std::string& type, const std::string& method, const ActionArgument& argument) {
    std::string out = type + "." + method;
    switch (KindOf(argument)) {
        case ArgumentKind::None: return out;
        case ArgumentKind::Int: return out + "(" + std::to_string(std::get<int>(argument)) + ")";
        case ArgumentKind::Bool: return out + (std::get<bool>(argument) ? "(true)" : "(false)");
        case ArgumentKind::Float: {
            char buffer[32];
            // to_chars without a precision writes the shortest text that reads back as the same
            // float, which fits easily in the buffer.
            const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(argument));
            std::string number(buffer, ec == std::errc() ? ptr : buffer);
            // Keep it a float when read back: "2" would be an int.
            if (number.find_first_of(".eE") == std::string::npos) number += ".0";
            return out + "(" + number + ")";
        }
        case ArgumentKind::String: {
            std::string quoted = "\"";
            for (char c : std::get<std::string>(argument)) {
                if (c == '"' || c == '\\') quoted += '\\';
                quoted += c;
            }
            return out + "(" + quoted + "\")";
        }
    }
    return out;
}

std::string ObjectPath(const SceneObject& object) {
    std::string path = object.Name();
    // Walks up from the object, putting each parent in front, so the root ends up first.
    for (const SceneObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

void BoundCalls::Add(SceneObject* target, const std::string& type, const std::string& method,
                     const ActionArgument& argument) {
    // Keep the two lists the same length, whatever was loaded into them.
    targets_.resize(calls_.size(), nullptr);
    // With one target and three calls loaded, the resize above pads with two nulls and the new
    // pair both land at index 3. Surplus targets are cut off instead.
    targets_.push_back(target);
    calls_.push_back(FormatCall(type, method, argument));
    Track();
}

void BoundCalls::Clear() {
    targets_.clear();
    calls_.clear();
    Track();
}

void BoundCalls::Track() {
    tracked_.resize(targets_.size(), nullptr);
    weak_.resize(targets_.size());
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        // An unchanged address keeps its old weak reference. Making a new one here could start
        // from a pointer whose object is already gone, and the destruction would go unnoticed.
        if (tracked_[i] == targets_[i]) continue;
        tracked_[i] = targets_[i];
        weak_[i] = Weak<SceneObject>(targets_[i]);
    }
}

std::string BoundCalls::Check(std::size_t i, ArgumentKind payloadKind, const ActionArgument& payload,
                              SceneObject** target, const Action** action, ActionArgument* argument) {
    if (i >= targets_.size() || !targets_[i]) return "has no target object";
    // Targets() lets callers edit the list directly, so entries may have changed since the last
    // Track.
    Track();
    // From here on the object is reached through the weak reference; the raw pointer was only
    // tested for null.
    SceneObject* object = weak_[i].Get();
    if (!object || object->Destroyed()) return "its target object was destroyed";

    std::string error;
    const auto call = ParseCall(calls_[i], &error);
    if (!call) return error;
    const Action* found = Actions::Find(call->type, call->method);
    if (!found) return "no action " + call->type + "." + call->method + " is registered";
    if (!found->has(*object)) return "the target '" + ObjectPath(*object) + "' has no " + call->type + " component";

    const ArgumentKind needed = found->argument;
    const ArgumentKind given = KindOf(call->argument);
    ActionArgument value;
    if (needed == ArgumentKind::None) {
        if (given != ArgumentKind::None) return call->type + "." + call->method + " takes no argument";
    } else if (given == ArgumentKind::None) {
        // The widget's value must match exactly. Only an int written in the call text is widened
        // to float, further down.
        if (payloadKind != needed) {
            return call->type + "." + call->method + " needs " + ArgumentKindName(needed) + " argument";
        }
        value = payload;
    } else if (given == needed) {
        value = call->argument;
    } else if (needed == ArgumentKind::Float && given == ArgumentKind::Int) {
        value = static_cast<float>(std::get<int>(call->argument));
    } else {
        return call->type + "." + call->method + " needs " + ArgumentKindName(needed) + " argument, not " +
               ArgumentKindName(given);
    }
    *target = object;
    *action = found;
    *argument = std::move(value);
    return {};
}

std::vector<std::string> BoundCalls::Problems(const SceneObject& owner, const char* event, ArgumentKind payload) {
    std::vector<std::string> problems;
    // Check decides by the kind alone, so any value of that kind serves; nothing is called here.
    const ActionArgument payloadValue = DefaultOf(payload);
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        SceneObject* target = nullptr;
        const Action* action = nullptr;
        ActionArgument argument;
        const std::string problem = Check(i, payload, payloadValue, &target, &action, &argument);
        if (!problem.empty()) {
            problems.push_back("'" + ObjectPath(owner) + "': " + event + "Calls[" + std::to_string(i) + "] \"" +
                               calls_[i] + "\": " + problem);
        }
    }
    if (targets_.size() > calls_.size()) {
        problems.push_back("'" + ObjectPath(owner) + "': " + event + "Targets has " + std::to_string(targets_.size()) +
                           " entries but " + event + "Calls has " + std::to_string(calls_.size()));
    }
    return problems;
}

void BoundCalls::Invoke(const SceneObject& owner, const char* event, const ActionArgument& payload) {
    const ArgumentKind payloadKind = KindOf(payload);
    // A call may add or remove calls; run those that existed at the start.
    const std::size_t n = calls_.size();
    // The second bound covers calls removed by an earlier call in this loop; n keeps out those
    // added by one.
    for (std::size_t i = 0; i < n && i < calls_.size(); ++i) {
        SceneObject* target = nullptr;
        const Action* action = nullptr;
        ActionArgument argument;
        const std::string callText = calls_[i];
        const std::string problem = Check(i, payloadKind, payload, &target, &action, &argument);
        if (!problem.empty()) {
            const std::string message =
                "'" + ObjectPath(owner) + "': " + event + "Calls[" + std::to_string(i) + "] \"" + callText + "\": " + problem;
            // The message holds the owner's path, event, index and call text, so the same fault at
            // another index is logged separately. Clear leaves this list alone.
            if (std::find(reported_.begin(), reported_.end(), message) == reported_.end()) {
                reported_.push_back(message);
                Log::Error("ui", message);
            }
            continue;
        }
        // The argument is a local copy, so it stays valid even if the action changes the call
        // lists.
        action->call(*target, argument);
    }
}

}  // namespace engine::ui
