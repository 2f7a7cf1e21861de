#pragma once
// NavObstacle: a box or an upright cylinder cut out of the navigation mesh
// while the component is enabled and its object is active.
//
// Cutting ("carving") takes effect before the next path is planned or the
// next agent moves, whichever comes first; every agent that has a path then
// plans it again, so a path never runs through an obstacle that stands, and a
// way that opens is taken. An agent caught inside a new obstacle is put on the
// nearest free ground. Disabling the component or deactivating its object
// removes the cut the same way.
//
// Shape, in the object's local frame, sized by its lossy scale (absolute values):
//   box       `size` on each axis around `center`; only the turn about the
//             vertical axis counts (the mesh is cut by the upright box)
//   cylinder  upright, `radius` times the larger horizontal scale, `height`
//             times the vertical scale, centred on `center`
// The cut reaches the agents' radius (NavBuildSettings::agentRadius) beyond
// the shape, so agents' centres stay that far from it, as from walls.
//
// An obstacle that moves is cut again once it is more than kMoveThreshold
// metres from where it was cut, or has turned more than kTurnThreshold
// degrees. Setters take effect at the next cut.
//
// Content:
//   {"type": "NavObstacle", "fields": {"shape": "Cylinder", "radius": 0.8, "height": 2}}
#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class NavWorld;

enum class NavObstacleShape { Box, Cylinder };

// The resolved world-space shape of an obstacle.
struct NavObstacleVolume {
    NavObstacleShape shape = NavObstacleShape::Box;
    Vec3 center{0.0f};
    Vec3 halfExtents{0.5f};  // box; for a cylinder (radius, height / 2, radius)
    float yawRadians = 0.0f; // box turn about the vertical axis
};

class NavObstacle : public ComponentOf<NavObstacle> {
public:
    static constexpr float kMoveThreshold = 0.1f;  // metres
    static constexpr float kTurnThreshold = 1.0f;  // degrees

    NavObstacle() = default;
    ~NavObstacle() override;

    NavObstacleShape Shape() const { return shape_; }
    void SetShape(NavObstacleShape shape);
    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& center);
    const Vec3& Size() const { return size_; }
    void SetSize(const Vec3& size);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);

    // The shape as it stands now in the world.
    NavObstacleVolume Volume() const;
    // True while the obstacle is cut out of the mesh.
    bool Carving() const;
    // Bumped by every setter.
    std::uint32_t ShapeVersion() const { return shapeVersion_; }

    void DeclareFields(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;

    NavObstacleShape shape_ = NavObstacleShape::Box;
    Vec3 center_{0.0f};
    Vec3 size_{1.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    std::uint32_t shapeVersion_ = 0;
    NavWorld* world_ = nullptr;  // set while registered
};

}  // namespace engine
