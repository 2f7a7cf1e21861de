#pragma once
// Designer fields. Every component lists its designer-set fields once, in
// DeclareFields, by the names the game uses:
//
//   void PlayerMovement::DeclareFields(engine::Fields& f) {
//       f("speed", speed)("_joystick", _joystick)("animator", animator);
//   }
//
// The same list serves copying a template into the scene (fields are copied,
// references into the copied tree are re-pointed to the copies, everything
// not declared starts fresh, as a new component would), loading content files
// and showing values in tools.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/scene/assets.h"

namespace engine {

class Component;
class SceneObject;
class Fields;

enum class FieldKind {
    Bool, Int, Float, Double, String, Vec2, Vec3, Quat, Color,
    Enum,          // an enumeration, read and written as its integer value
    ObjectRef,     // SceneObject*: an object of the scene or a template
    ComponentRef,  // T* for a component type T
    AssetRef,      // const Picture* or const AudioClip*
    List,          // std::vector of any of the above
    Custom,        // a value with its own copy operation (for example a shared record list)
};

struct FieldSlot;

// Type-specific operations of a slot; one static table per C++ type.
struct FieldOps {
    FieldKind kind;
    const char* typeName;  // for messages: "float", "Slider", "List<int>"
    // Enum
    std::int64_t (*getInt)(const void* addr) = nullptr;
    void (*setInt)(void* addr, std::int64_t v) = nullptr;
    // ComponentRef: get and set through Component*; set returns false when
    // the component is not of the field's type.
    Component* (*getComponent)(const void* addr) = nullptr;
    bool (*setComponent)(void* addr, Component* c) = nullptr;
    // AssetRef
    AssetType assetType = AssetType::Picture;
    const Asset* (*getAsset)(const void* addr) = nullptr;
    bool (*setAsset)(void* addr, const Asset* a) = nullptr;
    // List
    std::size_t (*size)(const void* addr) = nullptr;
    void (*resize)(void* addr, std::size_t n) = nullptr;
    void* (*element)(void* addr, std::size_t i) = nullptr;
    const FieldOps* elementOps = nullptr;
    // Custom: deep copy from src to dst.
    void (*copy)(void* dst, const void* src) = nullptr;
    // Custom values that content files write as records of named fields:
    // `recordFields` declares the fields of one record. With `resize` (and
    // `size`) also set, the value is a list of records: `resize` makes n
    // default records and `index` picks one; otherwise `index` is 0.
    void (*recordFields)(void* addr, std::size_t index, Fields& out) = nullptr;
};

struct FieldSlot {
    const char* name;
    void* addr;
    const FieldOps* ops;
};

template <class T, class Enable = void>
struct FieldTraits;  // specialised below; a missing one is a compile error naming T

#define OUTPOST_PLAIN_FIELD(Type, Kind, Name)                        \
    template <>                                                       \
    struct FieldTraits<Type> {                                        \
        static const FieldOps* Ops() {                                \
            static const FieldOps ops{FieldKind::Kind, Name};         \
            return &ops;                                              \
        }                                                             \
    };
OUTPOST_PLAIN_FIELD(bool, Bool, "bool")
OUTPOST_PLAIN_FIELD(int, Int, "int")
OUTPOST_PLAIN_FIELD(float, Float, "float")
OUTPOST_PLAIN_FIELD(double, Double, "double")
OUTPOST_PLAIN_FIELD(std::string, String, "string")
OUTPOST_PLAIN_FIELD(Vec2, Vec2, "Vector2")
OUTPOST_PLAIN_FIELD(Vec3, Vec3, "Vector3")
OUTPOST_PLAIN_FIELD(Quat, Quat, "Quaternion")
OUTPOST_PLAIN_FIELD(Color, Color, "Color")
OUTPOST_PLAIN_FIELD(SceneObject*, ObjectRef, "SceneObject")
#undef OUTPOST_PLAIN_FIELD

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const FieldOps* Ops() {
        static const FieldOps ops = [] {
            FieldOps o{FieldKind::Enum, "enum"};
            o.getInt = [](const void* a) { return static_cast<std::int64_t>(*static_cast<const E*>(a)); };
            o.setInt = [](void* a, std::int64_t v) { *static_cast<E*>(a) = static_cast<E>(v); };
            return o;
        }();
        return &ops;
    }
};

template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const FieldOps* Ops() {
        static const FieldOps ops = [] {
            FieldOps o{FieldKind::ComponentRef, "component"};
            o.getComponent = [](const void* a) -> Component* { return *static_cast<T* const*>(a); };
            o.setComponent = [](void* a, Component* c) {
                T* t = c ? dynamic_cast<T*>(c) : nullptr;
                if (c && !t) return false;
                *static_cast<T**>(a) = t;
                return true;
            };
            return o;
        }();
        return &ops;
    }
};

template <class T>
struct FieldTraits<const T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static const FieldOps* Ops() {
        static const FieldOps ops = [] {
            FieldOps o{FieldKind::AssetRef, std::is_same_v<T, AudioClip> ? "AudioClip" : "Sprite"};
            o.assetType = std::is_same_v<T, AudioClip> ? AssetType::AudioClip : AssetType::Picture;
            o.getAsset = [](const void* a) -> const Asset* { return *static_cast<const T* const*>(a); };
            o.setAsset = [](void* a, const Asset* asset) {
                const T* t = asset ? dynamic_cast<const T*>(asset) : nullptr;
                if (asset && !t) return false;
                *static_cast<const T**>(a) = t;
                return true;
            };
            return o;
        }();
        return &ops;
    }
};

template <class T>
struct FieldTraits<std::vector<T>, std::enable_if_t<!std::is_same_v<T, bool>>> {
    static const FieldOps* Ops() {
        static const FieldOps ops = [] {
            FieldOps o{FieldKind::List, "List"};
            o.size = [](const void* a) { return static_cast<const std::vector<T>*>(a)->size(); };
            o.resize = [](void* a, std::size_t n) { static_cast<std::vector<T>*>(a)->resize(n); };
            o.element = [](void* a, std::size_t i) -> void* { return &(*static_cast<std::vector<T>*>(a))[i]; };
            o.elementOps = FieldTraits<T>::Ops();
            return o;
        }();
        return &ops;
    }
};

// A custom field type specialises FieldTraits with FieldKind::Custom and a
// `copy` operation that makes a deep copy (as copying a template must).

// Collects the slots a component declares.
class Fields {
public:
    template <class T>
    Fields& operator()(const char* name, T& value) {
        slots_.push_back(FieldSlot{name, &value, FieldTraits<T>::Ops()});
        return *this;
    }
    // A field with hand-made operations (FieldKind::Custom and the like).
    Fields& Add(const char* name, void* addr, const FieldOps* ops) {
        slots_.push_back(FieldSlot{name, addr, ops});
        return *this;
    }

    const std::vector<FieldSlot>& Slots() const { return slots_; }
    const FieldSlot* Find(const std::string& name) const;
    // By `name` or an old name of a field of `scope`, the component or record
    // type (name_aliases.h).
    const FieldSlot* Find(const std::string& name, std::string_view scope) const;

private:
    std::vector<FieldSlot> slots_;
};

std::vector<FieldSlot> FieldsOf(Component& component);
// The run-time state a component declares (Component::DeclareState).
std::vector<FieldSlot> StateOf(Component& component);
// The operations of a shared list of shared records,
// std::shared_ptr<std::vector<std::shared_ptr<R>>>: copying a template copies
// the list and its records deeply, and content files write it as a list of
// records with the fields `Declare` names. A FieldTraits specialisation of
// such a list returns SharedRecordListOps<R, &DeclareR>("List<R>").
template <class R, void (*Declare)(R&, Fields&)>
const FieldOps* SharedRecordListOps(const char* typeName) {
    using List = std::shared_ptr<std::vector<std::shared_ptr<R>>>;
    static const FieldOps ops = [typeName] {
        FieldOps o{FieldKind::Custom, typeName};
        o.copy = [](void* dst, const void* src) {
            const List& from = *static_cast<const List*>(src);
            List& to = *static_cast<List*>(dst);
            if (!from) {
                to.reset();
                return;
            }
            to = std::make_shared<std::vector<std::shared_ptr<R>>>();
            for (const auto& r : *from) to->push_back(r ? std::make_shared<R>(*r) : nullptr);
        };
        o.size = [](const void* addr) -> std::size_t {
            const List& list = *static_cast<const List*>(addr);
            return list ? list->size() : 0;
        };
        o.resize = [](void* addr, std::size_t n) {
            List& list = *static_cast<List*>(addr);
            if (!list) list = std::make_shared<std::vector<std::shared_ptr<R>>>();
            const std::size_t old = list->size();
            list->resize(n);
            for (std::size_t i = old; i < n; ++i) (*list)[i] = std::make_shared<R>();
        };
        o.recordFields = [](void* addr, std::size_t index, Fields& out) {
            List& list = *static_cast<List*>(addr);
            if (!(*list)[index]) (*list)[index] = std::make_shared<R>();
            Declare(*(*list)[index], out);
        };
        return o;
    }();
    return &ops;
}


// Copies one slot's value into another slot of the same type, re-pointing
// references through `remap` (which returns its argument for objects outside
// the copied tree).
struct RefRemap {
    virtual ~RefRemap() = default;
    virtual SceneObject* Object(SceneObject* original) const = 0;
    virtual Component* ComponentOf(Component* original) const = 0;
};
void CopyField(const FieldSlot& dst, const FieldSlot& src, const RefRemap& remap);

// The re-pointing of a tree copy: originals mapped to their copies; anything
// not in the maps stays as it is.
class CopyMap : public RefRemap {
public:
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    SceneObject* Object(SceneObject* original) const override {
        auto it = objects.find(original);
        return it == objects.end() ? original : it->second;
    }
    Component* ComponentOf(Component* original) const override {
        auto it = components.find(original);
        return it == components.end() ? original : it->second;
    }
};

}  // namespace engine
