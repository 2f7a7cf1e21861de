#pragma once
// NavWorld: the navigation mesh of the runtime's scene, its agents and its
// carving obstacles. A runtime service (Runtime::Service<NavWorld>()); the
// nav components make it exist as soon as one of them is enabled.
//
// The mesh
// - Built from the NavSurface components (see nav_surface.h) when a scene has
//   loaded (SceneLoaded) and on Rebuild(), for scenes made in code. A scene
//   without surfaces has no mesh: agents stand and find no paths.
// - Built for one kind of agent (NavBuildSettings): walls and obstacles keep
//   agents' centres agentRadius away, ground under something lower than
//   agentHeight is not walkable, steps up to maxClimb are walked up.
// - Laid out in square tiles; a carving obstacle (nav_obstacle.h) rebuilds
//   only the tiles it touches.
//
// Each frame (FrameEnd, after the late callbacks, so the frame's game time is
// known): obstacle changes are cut into the mesh, then every active and
// enabled agent moves by the frame's game time (Step). Path queries made
// during the frame also cut pending obstacle changes first.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/runtime.h"

namespace engine {

class NavObstacle;

struct NavBuildSettings {
    float agentRadius = 0.5f;       // metres
    float agentHeight = 2.0f;       // metres
    float maxClimb = 0.4f;          // highest step walked up, metres
    float maxSlopeDegrees = 45.0f;  // steepest walkable ground
    float cellSize = 0.2f;          // horizontal resolution of the mesh, metres
    float cellHeight = 0.1f;        // vertical resolution, metres
    int tileCells = 48;             // tile edge in cells; grown for large scenes
    int maxObstacles = 1024;        // carving obstacles at one time
};

// What the last build made.
struct NavMeshInfo {
    bool built = false;
    int tilesX = 0, tilesZ = 0;  // the tile grid
    int tiles = 0;               // tiles holding mesh
    int polygons = 0;
    Vec3 boundsMin{0.0f}, boundsMax{0.0f};
};

struct NavPath {
    NavPathStatus status = NavPathStatus::None;
    std::vector<Vec3> corners;  // start, turning points, end
    float length = 0.0f;        // along the corners
};

class NavWorld : public RuntimeService {
public:
    explicit NavWorld(Runtime& runtime);
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    void SceneLoaded(Runtime&) override { Rebuild(); }
    void FrameEnd(Runtime& runtime) override { Step(runtime.GetClock().DeltaTime()); }

    // Settings take effect at the next build.
    const NavBuildSettings& BuildSettings() const { return settings_; }
    void SetBuildSettings(const NavBuildSettings& settings) { settings_ = settings; }

    // Builds the mesh from the surfaces that are active and enabled now and
    // cuts the enabled obstacles into it. False (with a logged reason) when no
    // mesh could be made; a scene without surfaces is not an error (false,
    // nothing logged). Agents keep their destinations and plan again.
    bool Rebuild();
    bool HasMesh() const;
    const NavMeshInfo& MeshInfo() const { return info_; }
    // Bumped by every build and every change obstacles make to the mesh.
    std::uint64_t MeshVersion() const { return meshVersion_; }

    // Cuts pending obstacle changes, then moves every agent by `seconds` of
    // game time (nothing moves for 0).
    void Step(float seconds);
    // Cuts pending obstacle changes into the mesh now.
    void ApplyObstacles();

    // --- queries (pending obstacle changes are cut first)
    // The mesh point nearest `position` within `searchDistance` metres along
    // each axis.
    std::optional<Vec3> NearestPoint(const Vec3& position, float searchDistance = 2.0f);
    // A path between the mesh points nearest `from` and `to` (within
    // NavAgent::kDestinationSearch); status None when either has none.
    NavPath FindPath(const Vec3& from, const Vec3& to);

    std::size_t AgentCount() const { return agents_.size(); }
    // Obstacles enabled in the scene, and those cut into the mesh now.
    std::size_t ObstacleCount() const;
    std::size_t CarvedObstacleCount() const;

    // Called by the components.
    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    void Add(NavObstacle& obstacle);
    void Remove(NavObstacle& obstacle);
    bool IsCarved(const NavObstacle& obstacle) const;

    struct Impl;
    Impl& Internals() { return *impl_; }

private:
    Runtime& runtime_;
    NavBuildSettings settings_;
    NavMeshInfo info_;
    std::uint64_t meshVersion_ = 0;
    std::vector<NavAgent*> agents_;
    std::unique_ptr<Impl> impl_;
};

// Registers NavSurface, NavAgent and NavObstacle (and the obstacle shape
// names "Box" and "Cylinder") with the content registries, for programs that
// load content. Engine modules are plain static libraries, so registration
// is explicit.
void RegisterNavComponents();

}  // namespace engine
