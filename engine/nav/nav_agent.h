#pragma once
// NavAgent: moves its object along paths on the navigation mesh.
//
// Paths
// - SetDestination plans at once (no path is ever pending). The destination
//   is taken to the nearest mesh point within kDestinationSearch metres; with
//   none it returns false and the agent keeps no path. When the destination
//   cannot be reached (a wall or an obstacle cuts it off) the agent gets a
//   partial path to the reachable point closest to it: SetDestination still
//   returns true and PathStatus() says Partial.
// - RemainingDistance(): the length of the rest of the path, from the agent
//   through the path's corners to its end (the destination, or the end of a
//   partial path). 0 when the agent has no path.
// - The agent plans again by itself when an obstacle changes the mesh, when
//   it is warped and when its object is moved by hand.
//
// Movement, every frame after the late callbacks (NavWorld::FrameEnd), by the
// frame's game time: nothing moves while the game-speed factor is 0.
// - Along the path at up to Speed() m/s, gaining speed at Acceleration() m/s²
//   and braking at the same rate so that it halts where the rest of the path
//   is StoppingDistance() long. Lowering the speed (to 0 as well) takes effect
//   at once. The path is kept after arrival.
// - It stays on the mesh: the object's position is the agent's point on the
//   mesh, raised by BaseOffset(). On flat ground the mesh lies on the
//   surface; on slopes its height is interpolated across polygons and may be
//   off by a few tenths of a metre.
// - While it moves it turns its object about the vertical axis toward the
//   direction of travel at AngularSpeed() degrees per second (when
//   UpdateRotation() is on). A standing agent leaves the rotation alone, so
//   game code may turn it.
// - Agents do not avoid one another.
//
// Placement: the agent takes its place on the mesh on its first move or
// query once a mesh exists, at the nearest mesh point within kPlaceSearch
// metres of its object; further away it reports once that it is off the mesh
// and does nothing until warped or moved onto it.
//
// A disabled agent (or one on an inactive object) does not move and keeps no
// path; enabled again it starts without one, from wherever its object is.
//
// Content:
//   {"type": "NavAgent", "fields": {"speed": 3.5, "stoppingDistance": 1}}
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class NavWorld;
struct NavAgentState;

enum class NavPathStatus {
    None,      // no path
    Complete,  // the path ends at the destination
    Partial,   // the destination is cut off; the path ends as close to it as the mesh allows
};

class NavAgent : public ComponentOf<NavAgent> {
public:
    static constexpr float kPlaceSearch = 2.0f;        // metres, horizontally and vertically
    static constexpr float kDestinationSearch = 4.0f;  // metres, horizontally and vertically

    NavAgent();
    ~NavAgent() override;

    // --- paths
    // Plans a path to `target`; false (and no path) when the agent is not
    // active and enabled, there is no mesh, the agent is off the mesh or no
    // mesh point lies near the target.
    bool SetDestination(const Vec3& target);
    // Forgets the path; the agent stands.
    void ResetPath();
    bool HasPath() const;
    NavPathStatus PathStatus() const;
    // The end of the path on the mesh; the object's position without a path.
    Vec3 Destination() const;
    float RemainingDistance() const;
    // The agent's point followed by the corners of the rest of the path and
    // its end; empty without a path.
    std::vector<Vec3> PathCorners() const;

    // Puts the agent at the mesh point nearest `position` (within
    // kPlaceSearch); a path it had is planned again from there. False, and the
    // agent stays where it was, when no mesh lies near.
    bool Warp(const Vec3& position);
    // True once the agent has its place on the mesh.
    bool IsOnNavMesh() const;

    // --- movement
    float Speed() const { return speed_; }
    void SetSpeed(float metresPerSecond) { speed_ = metresPerSecond; }
    float AngularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    float Acceleration() const { return acceleration_; }
    void SetAcceleration(float metresPerSecondSquared) { acceleration_ = metresPerSecondSquared; }
    float StoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float metres) { stoppingDistance_ = metres; }
    float BaseOffset() const { return baseOffset_; }
    void SetBaseOffset(float metres) { baseOffset_ = metres; }
    bool UpdateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool on) { updateRotation_ = on; }
    // A stopped agent keeps its path but does not move along it.
    bool IsStopped() const { return isStopped_; }
    void SetStopped(bool stopped) { isStopped_ = stopped; }
    // World velocity of the last move, in m/s (zero while standing).
    Vec3 Velocity() const;

    void DeclareFields(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // Used by NavWorld.
    NavAgentState& State() { return *state_; }

private:
    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    float baseOffset_ = 0.0f;
    bool updateRotation_ = true;
    bool isStopped_ = false;
    std::unique_ptr<NavAgentState> state_;
};

}  // namespace engine
