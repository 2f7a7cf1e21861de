/*
 * Collects the field slots a component declares, finds them by name and copies values from one
 * slot to another. A slot pairs an address with the operations of its type, so copying needs no
 * knowledge of the component. CopyField and CopyValue call each other to reach into lists and
 * records, passing the same remap down so that nested references are re-pointed too.
 */
#include "engine/scene/fields.h"

#include <cassert>

#include "engine/scene/component.h"
#include "engine/scene/name_aliases.h"

namespace engine {

const FieldSlot* Fields::Find(const std::string& name) const {
    for (const auto& s : slots_) {
        if (name == s.name) return &s;
    }
    return nullptr;
}

// A current name wins over an old one. An alias is followed by the plain look-up, so its result is
// not looked up as an alias again.
const FieldSlot* Fields::Find(const std::string& name, std::string_view scope) const {
    if (const FieldSlot* slot = Find(name)) return slot;
    const std::string* renamed = NameAliases::Global().Find(NameRegistry::Field, scope, name);
    return renamed ? Find(*renamed) : nullptr;
}

// The slots hold addresses rather than values, so they are usable only while the component lives.
std::vector<FieldSlot> FieldsOf(Component& component) {
    Fields f;
    component.DeclareFields(f);
    return f.Slots();
}

std::vector<FieldSlot> StateOf(Component& component) {
    Fields f;
    component.DeclareState(f);
    return f.Slots();
}

namespace {

template <class T>
void CopyAs(const FieldSlot& dst, const FieldSlot& src) {
    *static_cast<T*>(dst.addr) = *static_cast<const T*>(src.addr);
}

// List elements have an address but no name, so they are wrapped in nameless slots. The const_cast
// is there because a slot's address is not const; src is only the source of the copy.
void CopyValue(void* dst, const void* src, const FieldOps* ops, const RefRemap& remap) {
    FieldSlot d{"", dst, ops};
    FieldSlot s{"", const_cast<void*>(src), ops};
    CopyField(d, s, remap);
}

}  // namespace

void CopyField(const FieldSlot& dst, const FieldSlot& src, const RefRemap& remap) {
    // Both addresses are cast according to src's kind alone, so the caller must pair slots of the
    // same type.
    assert(dst.ops == src.ops);
    const FieldOps* ops = src.ops;
    switch (ops->kind) {
        case FieldKind::Bool: CopyAs<bool>(dst, src); break;
        case FieldKind::Int: CopyAs<int>(dst, src); break;
        case FieldKind::Float: CopyAs<float>(dst, src); break;
        case FieldKind::Double: CopyAs<double>(dst, src); break;
        case FieldKind::String: CopyAs<std::string>(dst, src); break;
        case FieldKind::Vec2: CopyAs<Vec2>(dst, src); break;
        case FieldKind::Vec3: CopyAs<Vec3>(dst, src); break;
        case FieldKind::Quat: CopyAs<Quat>(dst, src); break;
        case FieldKind::Color: CopyAs<Color>(dst, src); break;
        // The enumeration's own type is unknown here, so the value travels as an integer.
        case FieldKind::Enum: ops->setInt(dst.addr, ops->getInt(src.addr)); break;
        case FieldKind::ObjectRef: {
            // Null stays null and is never passed to the remap.
            SceneObject* o = *static_cast<SceneObject* const*>(src.addr);
            *static_cast<SceneObject**>(dst.addr) = o ? remap.Object(o) : nullptr;
            break;
        }
        case FieldKind::ComponentRef: {
            Component* c = ops->getComponent(src.addr);
            // The call stays outside the assert so that it still runs when asserts are compiled
            // out.
            const bool ok = ops->setComponent(dst.addr, c ? remap.ComponentOf(c) : nullptr);
            assert(ok);
            (void)ok;
            break;
        }
        // Assets bypass the remap: the copy refers to the same asset as the source.
        case FieldKind::AssetRef: ops->setAsset(dst.addr, ops->getAsset(src.addr)); break;
        case FieldKind::List: {
            const std::size_t n = ops->size(src.addr);
            // Sized first so that every element written below exists. With 5 elements in dst and 2
            // in src, dst ends with 2, both overwritten.
            ops->resize(dst.addr, n);
            for (std::size_t i = 0; i < n; ++i) {
                CopyValue(ops->element(dst.addr, i), ops->element(src.addr, i), ops->elementOps, remap);
            }
            break;
        }
        case FieldKind::Custom: {
            // This must come first: the loop below counts the source's records only and relies on
            // the destination having as many.
            ops->copy(dst.addr, src.addr);
            // Records of named fields may hold references: copy them again
            // field by field so that they are re-pointed into the copy.
            if (ops->recordFields) {
                // Without a size operation the value is a single record, visited as index 0.
                const std::size_t n = ops->size ? ops->size(src.addr) : 1;
                for (std::size_t i = 0; i < n; ++i) {
                    Fields from, to;
                    ops->recordFields(src.addr, i, from);
                    ops->recordFields(dst.addr, i, to);
                    const auto& a = from.Slots();
                    const auto& b = to.Slots();
                    // Fields are paired by position, not by name, stopping at the shorter list.
                    for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) CopyField(b[k], a[k], remap);
                }
            }
            break;
        }
    }
}

}  // namespace engine
