#include "apps/play/old_names.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/name_aliases.h"

namespace outpost_play {
namespace {

std::string CurrentType(const std::string& type) {
    return type.empty() ? type : engine::ComponentRegistry::Global().Canonical(type);
}

std::string CurrentField(const std::string& field) {
    return field.empty() ? field : engine::NameAliases::Global().Resolve(engine::NameRegistry::Field, "*", field);
}

}  // namespace

std::string CurrentCallTarget(const std::string& target) {
    if (target.size() < 2 || target[0] != '@') return target;
    const std::size_t dot = target.find('.');
    if (dot == std::string::npos) return target;
    const std::string type = CurrentType(target.substr(1, dot - 1));
    const std::string operation =
        engine::NameAliases::Global().Resolve(engine::NameRegistry::Operation, type, target.substr(dot + 1));
    return "@" + type + "." + operation;
}

void UseCurrentNames(Command& command) {
    if (command.verb == Command::Verb::Press) command.target = CurrentCallTarget(command.target);
    if (command.walk) {
        WalkTarget& walk = command.walk.Set();
        walk.component = CurrentType(walk.component);
        walk.field = CurrentField(walk.field);
    }
    if (!command.query) return;
    Query& q = command.query.Set();
    switch (q.kind) {
        case Query::Kind::Button: q.target = CurrentCallTarget(q.target); break;
        case Query::Kind::Rect:
            if (q.field == "button") q.target = CurrentCallTarget(q.target);
            break;
        case Query::Kind::Count:
            q.component = CurrentType(q.component);
            q.field = CurrentField(q.field);
            break;
        case Query::Kind::Player:
            if (!q.path.empty()) q.path[0] = CurrentType(q.path[0]);
            if (q.path.size() > 1) q.path[1] = CurrentField(q.path[1]);
            break;
        case Query::Kind::Object:
            if (q.property != "component") break;
            q.component = q.path[0] = CurrentType(q.path[0]);
            if (q.path.size() > 1) q.path[1] = CurrentField(q.path[1]);
            break;
        default: break;
    }
}

}  // namespace outpost_play
