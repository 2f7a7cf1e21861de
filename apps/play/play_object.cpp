#include "apps/play/play_object.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/color.h"
#include "engine/core/printable.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/enum_names.h"
#include "engine/ui/actions.h"

namespace outpost_play {
namespace {

struct Segment {
    std::string name;
    std::optional<std::size_t> index;
};

// The segments of a path with their [N] indices; the play-script reader has
// checked the indices' form.
std::vector<Segment> Segments(const std::string& path, bool& indexed) {
    std::vector<Segment> out;
    indexed = false;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        Segment s{path.substr(start, slash == std::string::npos ? std::string::npos : slash - start), std::nullopt};
        const std::size_t open = s.name.rfind('[');
        if (open != std::string::npos && open > 0 && s.name.back() == ']') {
            std::size_t n = 0;
            const char* first = s.name.data() + open + 1;
            const char* last = s.name.data() + s.name.size() - 1;
            auto [end, ec] = std::from_chars(first, last, n);
            if (ec == std::errc() && end == last && first != last) {
                s.index = n;
                s.name.resize(open);
                indexed = true;
            }
        }
        out.push_back(std::move(s));
        if (slash == std::string::npos) return out;
        start = slash + 1;
    }
}

void ForEachObject(engine::Runtime& rt, const std::function<void(engine::SceneObject&)>& fn) {
    std::function<void(engine::SceneObject&)> visit = [&](engine::SceneObject& o) {
        if (o.Destroyed()) return;
        fn(o);
        for (std::size_t i = 0; i < o.ChildCount(); ++i) visit(*o.Child(i));
    };
    for (std::size_t i = 0; i < rt.RootCount(); ++i) visit(*rt.Root(i));
}

// The objects among `siblings` that `segment` names.
std::vector<engine::SceneObject*> Matching(const std::vector<engine::SceneObject*>& siblings, const Segment& segment) {
    std::vector<engine::SceneObject*> named;
    for (engine::SceneObject* o : siblings) {
        if (!o->Destroyed() && o->Name() == segment.name) named.push_back(o);
    }
    if (!segment.index) return named;
    if (*segment.index >= named.size()) return {};
    return {named[*segment.index]};
}

std::vector<engine::SceneObject*> ChildrenOf(const engine::SceneObject& o) {
    std::vector<engine::SceneObject*> out;
    for (std::size_t i = 0; i < o.ChildCount(); ++i) out.push_back(o.Child(i));
    return out;
}

void Descend(const std::vector<engine::SceneObject*>& siblings, const std::vector<Segment>& segments, std::size_t i,
             std::vector<engine::SceneObject*>& out) {
    for (engine::SceneObject* o : Matching(siblings, segments[i])) {
        if (i + 1 == segments.size()) {
            out.push_back(o);
        } else {
            Descend(ChildrenOf(*o), segments, i + 1, out);
        }
    }
}

// The fields and then the state of `c`, in one list.
engine::Fields MembersOf(engine::Component& c) {
    engine::Fields f;
    c.DeclareFields(f);
    c.DeclareState(f);
    return f;
}

std::optional<double> NumberWord(const std::string& w) {
    double v = 0.0;
    const char* begin = w.data();
    if (!w.empty() && *begin == '+') ++begin;
    auto [end, ec] = std::from_chars(begin, w.data() + w.size(), v);
    if (w.empty() || ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string JoinWords(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

// Sets one slot of a plain kind from the words.
bool SetSlot(const engine::FieldSlot& slot, const std::vector<std::string>& words, const std::string& at,
             std::string* error) {
    using engine::FieldKind;
    const auto fail = [&](const std::string& why) {
        *error = at + ": " + why;
        return false;
    };
    const auto numbers = [&](std::size_t n, float* out) {
        if (words.size() != n) return fail("expected " + std::to_string(n) + " numbers, got '" + JoinWords(words) + "'");
        for (std::size_t i = 0; i < n; ++i) {
            auto v = NumberWord(words[i]);
            if (!v) return fail("'" + words[i] + "' is not a number");
            out[i] = static_cast<float>(*v);
        }
        return true;
    };
    void* a = slot.addr;
    switch (slot.ops->kind) {
        case FieldKind::Bool:
            if (words.size() != 1 || (words[0] != "true" && words[0] != "false")) {
                return fail("expected true or false, got '" + JoinWords(words) + "'");
            }
            *static_cast<bool*>(a) = words[0] == "true";
            return true;
        case FieldKind::Int: {
            auto v = words.size() == 1 ? NumberWord(words[0]) : std::nullopt;
            if (!v || *v != std::floor(*v) || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) {
                return fail("expected a whole number, got '" + JoinWords(words) + "'");
            }
            *static_cast<int*>(a) = static_cast<int>(*v);
            return true;
        }
        case FieldKind::Float:
        case FieldKind::Double: {
            auto v = words.size() == 1 ? NumberWord(words[0]) : std::nullopt;
            if (!v) return fail("expected a number, got '" + JoinWords(words) + "'");
            if (slot.ops->kind == FieldKind::Float) {
                *static_cast<float*>(a) = static_cast<float>(*v);
            } else {
                *static_cast<double*>(a) = *v;
            }
            return true;
        }
        case FieldKind::String: *static_cast<std::string*>(a) = JoinWords(words); return true;
        case FieldKind::Vec2: return numbers(2, &static_cast<engine::Vec2*>(a)->x);
        case FieldKind::Vec3: return numbers(3, &static_cast<engine::Vec3*>(a)->x);
        case FieldKind::Quat: {
            float q[4];
            if (!numbers(4, q)) return false;
            *static_cast<engine::Quat*>(a) = engine::Quat(q[3], q[0], q[1], q[2]);
            return true;
        }
        case FieldKind::Color: {
            float c[4];
            if (!numbers(4, c)) return false;
            *static_cast<engine::Color*>(a) = engine::Color{c[0], c[1], c[2], c[3]};
            return true;
        }
        case FieldKind::Enum: {
            if (words.size() == 1) {
                if (auto v = NumberWord(words[0]); v && *v == std::floor(*v) && std::fabs(*v) < 1e15) {
                    slot.ops->setInt(a, static_cast<std::int64_t>(*v));
                    return true;
                }
                if (const auto* table = engine::EnumNames::Global().Find(slot.ops)) {
                    if (const auto* value = table->ValueOf(words[0])) {
                        slot.ops->setInt(a, *value);
                        return true;
                    }
                }
            }
            return fail("'" + JoinWords(words) + "' is not a value of this enumeration");
        }
        default: return fail("a " + std::string(slot.ops->typeName) + " cannot be set from a script");
    }
}

}  // namespace

std::vector<engine::SceneObject*> ObjectsAtPath(engine::Runtime& rt, const std::string& path) {
    std::vector<engine::SceneObject*> out;
    bool indexed = false;
    const std::vector<Segment> segments = Segments(path, indexed);
    if (!indexed) {
        // By the whole path, as buttons and labels were always found (an
        // object's name may hold a '/').
        ForEachObject(rt, [&](engine::SceneObject& o) {
            // The path ends in the object's name: only then is the whole
            // path worth making (wait-until asks every frame).
            const std::string& name = o.Name();
            if (name.size() > path.size() || path.compare(path.size() - name.size(), name.size(), name) != 0) return;
            if (engine::ui::ObjectPath(o) == path) out.push_back(&o);
        });
        return out;
    }
    std::vector<engine::SceneObject*> roots;
    for (std::size_t i = 0; i < rt.RootCount(); ++i) roots.push_back(rt.Root(i));
    Descend(roots, segments, 0, out);
    return out;
}

engine::SceneObject* FindByPath(engine::Runtime& rt, const std::string& path) {
    const auto found = ObjectsAtPath(rt, path);
    return found.empty() ? nullptr : found.front();
}

engine::Component* ComponentNamed(const engine::SceneObject& o, const std::string& name) {
    const auto& registry = engine::ComponentRegistry::Global();
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        engine::Component* c = o.ComponentAt(i);
        if (c && !c->Destroyed() && registry.NameOf(*c) == name) return c;
    }
    return nullptr;
}

std::string ComponentNames(const engine::SceneObject& o) {
    const auto& registry = engine::ComponentRegistry::Global();
    std::string out;
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        const engine::Component* c = o.ComponentAt(i);
        if (!c || c->Destroyed()) continue;
        const std::string name = registry.NameOf(*c);
        if (!name.empty()) out += (out.empty() ? "" : ", ") + name;
    }
    return out.empty() ? "none" : out;
}

PlayValue ComponentValue(engine::Component& c) { return FromFields(MembersOf(c).Slots()); }

bool SetComponentMember(engine::Component& c, const std::vector<std::string>& path,
                        const std::vector<std::string>& words, std::string* error) {
    const std::string type = engine::ComponentRegistry::Global().NameOf(c);
    engine::Fields members = MembersOf(c);
    const engine::FieldSlot* found = path.empty() ? nullptr : members.Find(path[0], type);
    if (!found) {
        std::string names;
        for (const auto& s : members.Slots()) names += (names.empty() ? "" : ", ") + std::string(s.name);
        *error = type + " has no field or state '" + (path.empty() ? "" : path[0]) + "' (" + names + ")";
        return false;
    }
    engine::FieldSlot slot = *found;
    std::string at = type + "." + slot.name;
    engine::Fields record;  // holds the slots of a record walked into
    for (std::size_t i = 1; i < path.size(); ++i) {
        const engine::FieldOps& ops = *slot.ops;
        const std::string& part = path[i];
        const bool listOfRecords = ops.kind == engine::FieldKind::Custom && ops.recordFields && ops.resize && ops.size;
        if (ops.kind == engine::FieldKind::List || listOfRecords) {
            std::size_t index = 0;
            auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            const std::size_t n = ops.size(slot.addr);
            if (ec != std::errc() || end != part.data() + part.size() || index >= n) {
                *error = at + " has no entry '" + part + "' (length " + std::to_string(n) + ")";
                return false;
            }
            if (ops.kind == engine::FieldKind::List) {
                slot = engine::FieldSlot{"", ops.element(slot.addr, index), ops.elementOps};
                at += "." + part;
                continue;
            }
            record = engine::Fields();
            ops.recordFields(slot.addr, index, record);
            if (++i == path.size()) {
                *error = at + "." + part + ": a record cannot be set; set one of its members";
                return false;
            }
            at += "." + part;
        } else if (ops.kind == engine::FieldKind::Custom && ops.recordFields) {
            record = engine::Fields();
            ops.recordFields(slot.addr, 0, record);
        } else {
            *error = at + " has no member '" + path[i] + "'";
            return false;
        }
        const engine::FieldSlot* member = record.Find(path[i], "*");
        if (!member) {
            *error = at + " has no member '" + path[i] + "'";
            return false;
        }
        slot = *member;
        at += "." + path[i];
    }
    return SetSlot(slot, words, at, error);
}

std::optional<PlayValue> AnimatorParameter(engine::SceneObject& o, const std::string& name, std::string* error) {
    auto* animator = o.GetComponent<engine::Animator>();
    if (!animator) {
        *error = engine::Printable(engine::ui::ObjectPath(o)) + " has no animator (components: " + ComponentNames(o) + ")";
        return std::nullopt;
    }
    const engine::Animator::Parameter* p = animator->FindParameter(name);
    if (p && p->kind == engine::ParameterKind::Trigger) return PlayValue::Bool(animator->GetTrigger(name));
    return PlayValue::Bool(animator->GetBool(name));
}

void PlaceObject(engine::Runtime& rt, engine::SceneObject& o, const engine::Vec3& position) {
    o.SetPosition(position);
    // The agent takes the mesh point nearest (the object with it); far from
    // any mesh it keeps the pose given.
    if (auto* agent = o.GetComponent<engine::NavAgent>(); agent && agent->IsActiveAndEnabled()) agent->Warp(position);
    if (auto* physics = rt.ServiceIfExists<engine::PhysicsWorld>()) physics->SyncTransforms();
}

}  // namespace outpost_play
