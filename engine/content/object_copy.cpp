/*
 * Copies object trees in two passes that share one map from originals to copies. The first pass
 * creates each object with its own settings and bare components, leaving out destroyed components
 * and children. The second walks the recorded pairs and copies component fields, handing the map
 * to each field copy. Copied roots come back in the order of the originals.
 */
#include "engine/content/object_copy.h"

#include <cassert>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {


// Makes an object before its children, since each child needs the new parent; `remap` and `pairs`
// keep growing across all trees of one call.
SceneObject* CopyTree(const SceneObject& from, SceneObject* parent, const MakeObject& make, CopyMap& remap,
                      std::vector<std::pair<const SceneObject*, SceneObject*>>& pairs) {
    SceneObject* to = make(from.Name(), parent);
    to->SetTag(from.Tag());
    to->SetLayer(from.Layer());
    to->SetActive(from.ActiveSelf());
    to->SetLocalPosition(from.LocalPosition());
    to->SetLocalRotation(from.LocalRotation());
    to->SetLocalScale(from.LocalScale());
    remap.objects[&from] = to;
    pairs.emplace_back(&from, to);
    for (std::size_t i = 0; i < from.ComponentCount(); ++i) {
        const Component* c = from.ComponentAt(i);
        if (c->Destroyed()) continue;
        std::unique_ptr<Component> made = c->NewOfSameType();
        made->SetEnabled(c->Enabled());
        remap.components[c] = to->AddComponent(std::move(made));
    }
    for (std::size_t i = 0; i < from.ChildCount(); ++i) {
        const SceneObject* child = from.Child(i);
        if (!child->Destroyed()) CopyTree(*child, to, make, remap, pairs);
    }
    return to;
}

}  // namespace

std::vector<SceneObject*> CopyObjectTrees(const std::vector<const SceneObject*>& originals,
                                          const std::vector<SceneObject*>& parents, const MakeObject& make) {
    assert(originals.size() == parents.size());
    CopyMap remap;
    std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;
    std::vector<SceneObject*> roots;
    for (std::size_t i = 0; i < originals.size(); ++i) {
        roots.push_back(CopyTree(*originals[i], parents[i], make, remap, pairs));
    }
    // Values after every object exists, so references can be re-pointed.
    for (const auto& [from, to] : pairs) {
        // `j` counts only live components, as destroyed ones got no copy: with the second of three
        // destroyed, original 2 pairs with copy 1. This needs `make` to return objects without
        // components.
        std::size_t j = 0;
        for (std::size_t i = 0; i < from->ComponentCount(); ++i) {
            Component* c = from->ComponentAt(i);
            if (c->Destroyed()) continue;
            Component* made = to->ComponentAt(j++);
            const auto src = FieldsOf(*c);
            const auto dst = FieldsOf(*made);
            assert(src.size() == dst.size());
            for (std::size_t k = 0; k < src.size() && k < dst.size(); ++k) CopyField(dst[k], src[k], remap);
        }
    }
    return roots;
}

}  // namespace engine
