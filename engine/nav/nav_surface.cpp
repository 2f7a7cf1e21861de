/*
 * Supplies a surface's box as world corners for NavWorld::Rebuild and, on enabling, asks the
 * runtime for the NavWorld that reads them.
 */
#include "engine/nav/nav_surface.h"

#include "engine/nav/nav_world.h"
#include "engine/scene/scene_object.h"

namespace engine {

std::array<Vec3, 8> NavSurface::WorldCorners() const {
    std::array<Vec3, 8> out;
    const Vec3 half = size_ * 0.5f;
    for (std::size_t i = 0; i < 8; ++i) {
        // Index 5 is binary 101: +x, -y, +z.
        const Vec3 local(center_.x + ((i & 1) ? half.x : -half.x), center_.y + ((i & 2) ? half.y : -half.y),
                         center_.z + ((i & 4) ? half.z : -half.z));
        out[i] = Object().TransformPoint(local);
    }
    return out;
}

void NavSurface::DeclareFields(Fields& f) { f("size", size_)("center", center_)("walkable", walkable_); }

void NavSurface::OnEnable() {
    if (Runtime* rt = Object().GetRuntime()) rt->Service<NavWorld>();
}

}  // namespace engine
