/*
 * Keeps a NavWorld informed about one obstacle and works out its volume in world space. The
 * setters store a value, bump the version and mark the world dirty; the cutting happens later in
 * NavWorld::ApplyObstacles, which compares the version and Volume() with what it last cut.
 * NavWorld::Add sets world_ and Remove clears it, so code here tests it before each use.
 */
#include "engine/nav/nav_obstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/nav_internal.h"
#include "engine/scene/scene_object.h"

namespace engine {

NavObstacle::~NavObstacle() {
    if (world_) world_->Remove(*this);
}

void NavObstacle::SetShape(NavObstacleShape shape) {
    shape_ = shape;
    ++shapeVersion_;
    if (world_) world_->Internals().obstaclesDirty = true;
}

void NavObstacle::SetCenter(const Vec3& center) {
    center_ = center;
    ++shapeVersion_;
    if (world_) world_->Internals().obstaclesDirty = true;
}

void NavObstacle::SetSize(const Vec3& size) {
    size_ = size;
    ++shapeVersion_;
    if (world_) world_->Internals().obstaclesDirty = true;
}

void NavObstacle::SetRadius(float radius) {
    radius_ = radius;
    ++shapeVersion_;
    if (world_) world_->Internals().obstaclesDirty = true;
}

void NavObstacle::SetHeight(float height) {
    height_ = height;
    ++shapeVersion_;
    if (world_) world_->Internals().obstaclesDirty = true;
}

NavObstacleVolume NavObstacle::Volume() const {
    const SceneObject& o = Object();
    const Vec3 scale = glm::abs(o.LossyScale());
    NavObstacleVolume v;
    v.shape = shape_;
    v.center = o.TransformPoint(center_);
    if (shape_ == NavObstacleShape::Cylinder) {
        // Absolute values keep mirrored objects from giving negative extents: radius 0.5 at scale
        // (2, 1, -3) becomes 1.5.
        const float r = std::fabs(radius_) * std::max(scale.x, scale.z);
        v.halfExtents = Vec3(r, std::fabs(height_) * scale.y * 0.5f, r);
    } else {
        v.halfExtents = glm::abs(size_) * scale * 0.5f;
        // The turn about the vertical axis, read from where the box's local
        // +x axis points (still defined when the box is pitched upright).
        const Vec3 right = o.Rotation() * kRight;
        // A quarter turn about +y sends +x to -z, so atan2(1, 0) yields +pi/2.
        v.yawRadians = std::atan2(-right.z, right.x);
    }
    return v;
}

bool NavObstacle::Carving() const { return world_ && world_->IsCarved(*this); }

void NavObstacle::DeclareFields(Fields& f) {
    f("shape", shape_)("center", center_)("size", size_)("radius", radius_)("height", height_);
}

void NavObstacle::OnEnable() {
    if (Runtime* rt = Object().GetRuntime()) rt->Service<NavWorld>().Add(*this);
}

void NavObstacle::OnDisable() {
    if (world_) world_->Remove(*this);
}

}  // namespace engine
