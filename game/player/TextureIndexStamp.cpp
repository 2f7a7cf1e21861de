/*
 * Writes an index into the z of each uv0 entry of a shared shape mesh, only in an editing session.
 */
#include "game/player/TextureIndexStamp.h"

#include "engine/render/shape_mesh.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"

namespace outpost {

OUTPOST_COMPONENT(TextureIndexStamp)

void StampUvIndex(const engine::Component& owner, int index) {
    engine::Runtime* rt = owner.Object().GetRuntime();
    if (!rt || !engine::Editing(*rt)) return;
    const auto* shape = owner.GetComponent<engine::ShapeRenderer>();
    if (!shape) return;
    engine::ShapeMesh& mesh = rt->Service<engine::SharedShapeMeshes>().Of(shape->Shape());
    // The old z is overwritten, not added to, so stamping the same index again changes nothing.
    for (engine::Vec3& uv : mesh.uv0) uv.z = static_cast<float>(index);
}

}  // namespace outpost
