/*
 * Walks the live objects of a runtime and renders them as one JSON document or as indented text.
 * ListObjects picks the format and hands each root that isn't destroyed to a Writer, which
 * recurses through the children. Both formats read designer values the same way: FieldsOfComponent
 * goes through a component's slots and Value turns each address into JSON according to its
 * FieldOps. The text format prints that JSON compactly on a line under the object.
 */
#include "engine/content/scene_listing.h"

#include "engine/content/json_document.h"
#include "engine/core/printable.h"
#include "engine/scene/enum_names.h"

namespace engine {
namespace {

using content_detail::Json;

// Climbs to the root and puts each parent's name in front, so Door under Room under House gives
// "House/Room/Door". Siblings with equal names get equal paths, so a path is a label and not a
// unique key.
std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// An object without a runtime counts as a template and is wrapped in a JSON object, which keeps it
// distinct from a path, a plain string. A null reference becomes JSON null.
Json ObjectValue(const SceneObject* o) {
    if (!o) return nullptr;
    if (o->GetRuntime()) return PathOf(*o);
    return Json{{"template", o->Name()}};
}

class Writer {
public:
    explicit Writer(const ComponentRegistry& registry) : registry_(registry) {}

    // The registered name wins because content files use it; a type the registry doesn't know
    // falls back to its own TypeName.
    std::string TypeOf(const Component& c) const {
        std::string name = registry_.NameOf(c);
        return name.empty() ? c.TypeName() : name;
    }

    // The casts are unchecked: addr must point to a value of exactly the type that ops->kind
    // stands for. Lists and records come back here for their parts, so nested values need no extra
    // code.
    Json Value(void* addr, const FieldOps* ops) const {
        switch (ops->kind) {
            case FieldKind::Bool: return *static_cast<const bool*>(addr);
            case FieldKind::Int: return *static_cast<const int*>(addr);
            case FieldKind::Float: return *static_cast<const float*>(addr);
            case FieldKind::Double: return *static_cast<const double*>(addr);
            case FieldKind::String: return *static_cast<const std::string*>(addr);
            case FieldKind::Vec2: {
                const Vec2& v = *static_cast<const Vec2*>(addr);
                return Json::array({v.x, v.y});
            }
            case FieldKind::Vec3: {
                const Vec3& v = *static_cast<const Vec3*>(addr);
                return Json::array({v.x, v.y, v.z});
            }
            case FieldKind::Quat: {
                const Quat& q = *static_cast<const Quat*>(addr);
                // Written x, y, z, w, although the Quat constructor takes w first.
                return Json::array({q.x, q.y, q.z, q.w});
            }
            case FieldKind::Color: {
                const Color& c = *static_cast<const Color*>(addr);
                return Json::array({c.r, c.g, c.b, c.a});
            }
            case FieldKind::Enum: {
                const std::int64_t v = ops->getInt(addr);
                // The name needs both a table for these ops and an entry for the value. Otherwise
                // the number itself is written, so an unnamed value still shows up.
                if (const EnumTable* table = EnumNames::Global().Find(ops)) {
                    if (const std::string* name = table->NameOf(v)) return *name;
                }
                return v;
            }
            case FieldKind::ObjectRef: return ObjectValue(*static_cast<SceneObject* const*>(addr));
            case FieldKind::ComponentRef: {
                const Component* c = ops->getComponent(addr);
                if (!c) return nullptr;
                // The owner goes through ObjectValue, so a component of a template gets
                // {"template": name} as its "object".
                return Json{{"object", ObjectValue(&c->Object())}, {"type", TypeOf(*c)}};
            }
            case FieldKind::AssetRef: {
                const Asset* a = ops->getAsset(addr);
                return a ? Json(a->name) : Json(nullptr);
            }
            case FieldKind::List: {
                Json out = Json::array();
                for (std::size_t i = 0; i < ops->size(addr); ++i) out.push_back(Value(ops->element(addr, i), ops->elementOps));
                return out;
            }
            case FieldKind::Custom: {
                // Three shapes follow. Without recordFields the value is opaque and only its type
                // is shown, "<value>" if that has no name. Without resize it is a single record,
                // written as one object. With both it is a sequence of records, written as an
                // array.
                if (!ops->recordFields) return std::string("<") + (ops->typeName ? ops->typeName : "value") + ">";
                if (!ops->resize) return Record(addr, 0, ops);
                Json out = Json::array();
                // A sequence without a size function is listed as empty.
                const std::size_t n = ops->size ? ops->size(addr) : 0;
                for (std::size_t i = 0; i < n; ++i) out.push_back(Record(addr, i, ops));
                return out;
            }
        }
        return nullptr;
    }

    // recordFields fills in the slots of the record at `index`, and each slot goes back through
    // Value, so a record may hold lists or further records. A single record is read at index 0.
    Json Record(void* addr, std::size_t index, const FieldOps* ops) const {
        Fields fields;
        ops->recordFields(addr, index, fields);
        Json out = Json::object();
        for (const FieldSlot& s : fields.Slots()) out[s.name] = Value(s.addr, s.ops);
        return out;
    }

    Json FieldsOfComponent(Component& c) const {
        // Starting from an object makes a component without slots give {} instead of null.
        Json out = Json::object();
        for (const FieldSlot& s : FieldsOf(c)) out[s.name] = Value(s.addr, s.ops);
        return out;
    }

    // Builds the subtree bottom-up: the children are finished before the object that holds them.
    // Without withFields the "fields" key is absent, not empty.
    Json Object(const SceneObject& o, bool withFields) const {
        Json components = Json::array();
        for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
            Component* c = o.ComponentAt(i);
            // The component list can still hold destroyed entries, so every loop over it has to
            // skip them.
            if (c->Destroyed()) continue;
            Json entry{{"type", TypeOf(*c)}, {"enabled", c->Enabled()}};
            if (withFields) entry["fields"] = FieldsOfComponent(*c);
            components.push_back(std::move(entry));
        }
        Json children = Json::array();
        for (std::size_t i = 0; i < o.ChildCount(); ++i) {
            if (!o.Child(i)->Destroyed()) children.push_back(Object(*o.Child(i), withFields));
        }
        return Json{{"name", o.Name()},       {"path", PathOf(o)},          {"tag", o.Tag()},
                    {"layer", o.Layer()},     {"active", o.ActiveSelf()},   {"components", std::move(components)},
                    {"children", std::move(children)}};
    }

    // Appends to `out` in reading order: the object's line, its field lines, then its children one
    // level deeper. Depth 2 indents by four spaces.
    void Text(const SceneObject& o, int depth, bool withFields, std::string& out) const {
        const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
        // Names come from content files: escaped so that each object keeps its line.
        out += indent + Printable(o.Name()) + "  tag=" + Printable(o.Tag()) + " layer=" + std::to_string(o.Layer()) +
               (o.ActiveSelf() ? " active" : " inactive");
        std::string names;
        for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
            const Component* c = o.ComponentAt(i);
            if (c->Destroyed()) continue;
            // The comma depends on what has been written so far and not on the index, so a skipped
            // first component leaves no stray separator. Two entries may read "Light, Camera
            // (disabled)".
            names += (names.empty() ? "" : ", ") + Printable(TypeOf(*c)) + (c->Enabled() ? "" : " (disabled)");
        }
        out += (names.empty() ? std::string() : "  [" + names + "]") + "\n";
        if (withFields) {
            for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
                Component* c = o.ComponentAt(i);
                if (c->Destroyed()) continue;
                const Json f = FieldsOfComponent(*c);
                // An indent of -1 keeps the JSON on one line. The replace handler substitutes
                // bytes that aren't valid UTF-8; the default handler would throw and end the
                // listing.
                if (!f.empty()) out += indent + "  | " + Printable(TypeOf(*c)) + " " + f.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
            }
        }
        for (std::size_t i = 0; i < o.ChildCount(); ++i) {
            if (!o.Child(i)->Destroyed()) Text(*o.Child(i), depth + 1, withFields, out);
        }
    }

private:
    // Not owned: the registry must outlive the writer.
    const ComponentRegistry& registry_;
};

}  // namespace

std::string ListObjects(const Runtime& runtime, const ListingOptions& options, const ComponentRegistry& registry) {
    const Writer writer(registry);
    const int index = runtime.ActiveSceneIndex();
    // The entry may be null. The index is still printed then, with an empty name in JSON and no
    // name in text.
    const SceneEntry* scene = runtime.SceneAt(index);
    if (options.format == ListingFormat::Json) {
        Json objects = Json::array();
        for (std::size_t i = 0; i < runtime.RootCount(); ++i) {
            const SceneObject* root = runtime.Root(i);
            // Roots are checked here because Object and Text test only the children they descend
            // into, not the object they are given.
            if (!root->Destroyed()) objects.push_back(writer.Object(*root, options.fields));
        }
        Json out{{"scene", {{"index", index}, {"name", scene ? scene->name : std::string()}}},
                 {"objects", std::move(objects)}};
        return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    }
    std::string out = "scene " + std::to_string(index) + (scene ? " " + Printable(scene->name) : std::string()) + "\n";
    for (std::size_t i = 0; i < runtime.RootCount(); ++i) {
        const SceneObject* root = runtime.Root(i);
        if (!root->Destroyed()) writer.Text(*root, 0, options.fields, out);
    }
    return out;
}

}  // namespace engine
