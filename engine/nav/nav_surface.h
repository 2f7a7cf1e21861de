#pragma once
// NavSurface: a box of scene geometry the navigation mesh is built from.
//
// The box is `size` (in the object's local units, times its lossy scale) with
// `center` as an offset in the object's local frame, turned with the object.
// A walkable surface (the default) offers its upward faces as ground: the top
// of a floor slab, a ramp tilted no steeper than the build's slope limit, a
// platform. With `walkable` off the box is a solid block (a wall, a rock, a
// house): nothing walks on it or through it, and agents keep their radius
// away from its sides. A solid lower than the build's step height is stepped
// onto like any ground.
//
// Surfaces are read when the mesh is built: when a scene has loaded and on
// NavWorld::Rebuild(). Only surfaces that are active and enabled at that
// moment count; moving, adding or removing one later changes nothing until
// the next build. For blocks that come and go at run time use NavObstacle.
//
// Content marks ground and walls with this component:
//   {"type": "NavSurface", "fields": {"size": [100, 1, 100], "center": [0, -0.5, 0]}}
//   {"type": "NavSurface", "fields": {"size": [4, 3, 0.5], "walkable": false}}
#include <array>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class NavSurface : public ComponentOf<NavSurface> {
public:
    const Vec3& Size() const { return size_; }
    void SetSize(const Vec3& size) { size_ = size; }
    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& center) { center_ = center; }
    bool Walkable() const { return walkable_; }
    void SetWalkable(bool walkable) { walkable_ = walkable; }

    // The eight world-space corners of the box: bit 0 of the index picks +x,
    // bit 1 +y, bit 2 +z of the local box.
    std::array<Vec3, 8> WorldCorners() const;

    void DeclareFields(Fields& f) override;
    // Makes sure the scene's navigation service exists, so that it builds the
    // mesh when the scene has loaded.
    void OnEnable() override;

private:
    Vec3 size_{1.0f};
    Vec3 center_{0.0f};
    bool walkable_ = true;
};

}  // namespace engine
