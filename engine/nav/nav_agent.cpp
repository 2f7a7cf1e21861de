#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "engine/core/log.h"
#include "engine/nav/nav_internal.h"
#include "engine/scene/scene_object.h"

namespace engine {

using nav_detail::Ptr;
using nav_detail::ToVec;

namespace {

// Corners looked at per move; braking near the end may need the whole path.
constexpr int kStepCorners = 8;
// Hand-made moves smaller than this are taken for rounding, not moves.
constexpr float kMovedByHand = 1e-3f;
// After an obstacle change the agent may have to leave a new cut: it looks
// this far for free ground.
constexpr float kEscapeSearch = 8.0f;

std::string Where(const Vec3& p) {
    std::ostringstream s;
    s.precision(3);
    s << std::fixed << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return s.str();
}

NavWorld::Impl* MeshOf(const NavAgentState& st) {
    if (!st.world || !st.world->HasMesh()) return nullptr;
    return &st.world->Internals();
}

// The mesh point the agent stands on, from its object's position.
Vec3 Base(const NavAgent& agent) { return agent.Object().Position() - Vec3(0.0f, agent.BaseOffset(), 0.0f); }

void WriteObject(NavAgent& agent, NavAgentState& st) {
    const Vec3 p = ToVec(st.corridor.getPos()) + Vec3(0.0f, agent.BaseOffset(), 0.0f);
    agent.Object().SetPosition(p);
    st.lastWritten = agent.Object().Position();
    st.writtenStamp = agent.Object().PoseStamp();
    st.remainingValid = false;
}

// Whether the agent's object was moved by hand since the agent last set its
// position (while its pose stamp stays, so does its position).
bool MovedByHand(const NavAgent& agent, const NavAgentState& st) {
    if (agent.Object().PoseStamp() == st.writtenStamp) return false;
    return glm::length(agent.Object().Position() - st.lastWritten) > kMovedByHand;
}

void PathChanged(const NavAgentState& st) {
    st.remainingValid = false;
    st.tailValid = false;
}

void ClearPath(NavAgentState& st) {
    st.hasPath = false;
    st.status = NavPathStatus::None;
    PathChanged(st);
    if (st.placed) st.corridor.reset(st.corridor.getFirstPoly(), st.corridor.getPos());
}

bool Same(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

// FindNearest for the agent; the kept answer when it asks the same again of
// the same mesh (see NavAgentState::Nearest).
bool Nearest(NavWorld::Impl& m, NavAgentState& st, const Vec3& base, const Vec3& extents, dtPolyRef& ref,
             Vec3& point) {
    NavAgentState::Nearest& k = st.nearest;
    const std::uint64_t version = st.world->MeshVersion();
    if (k.valid && k.version == version && Same(k.base, base) && Same(k.extents, extents)) {
        ref = k.ref;
        point = k.point;
        return k.found;
    }
    k.found = nav_detail::FindNearest(m, base, extents, ref, point);
    k.valid = true;
    k.version = version;
    k.base = base;
    k.extents = extents;
    k.ref = ref;
    k.point = point;
    // The tiles the query reads (those its box overlaps; a centimetre more
    // on every side for rounding).
    const Vec3 margin(0.01f);
    const Vec3 lo = base - extents - margin;
    const Vec3 hi = base + extents + margin;
    m.mesh->calcTileLoc(Ptr(lo), &k.x0, &k.z0);
    m.mesh->calcTileLoc(Ptr(hi), &k.x1, &k.z1);
    return k.found;
}

// Puts the agent at the mesh point nearest `base` within `search` metres.
bool Place(NavAgent& agent, NavAgentState& st, const Vec3& base, float search) {
    NavWorld::Impl* m = MeshOf(st);
    if (!m) return false;
    const Vec3 extents(search, std::max(search, m->built.agentHeight), search);
    dtPolyRef ref = 0;
    Vec3 nearest(0.0f);
    if (!Nearest(*m, st, base, extents, ref, nearest)) return false;
    st.corridor.reset(ref, Ptr(nearest));
    st.tailValid = false;
    st.placed = true;
    st.warnedOffMesh = false;
    st.warnedNoMesh = false;
    WriteObject(agent, st);
    return true;
}

bool PlaceAtObject(NavAgent& agent, NavAgentState& st) {
    if (Place(agent, st, Base(agent), NavAgent::kPlaceSearch)) return true;
    st.placed = false;
    if (!st.warnedOffMesh) {
        st.warnedOffMesh = true;
        Log::Warning("nav", "agent '" + agent.Object().Name() + "' at " + Where(agent.Object().Position()) +
                                " is not on the navigation mesh (no walkable ground within " +
                                std::to_string(static_cast<int>(NavAgent::kPlaceSearch)) + " m)");
    }
    return false;
}

// Plans from the agent's place to st.target.
bool Plan(NavAgentState& st) {
    NavWorld::Impl* m = MeshOf(st);
    if (!m || !st.placed) {
        ClearPath(st);
        return false;
    }
    dtNavMeshQuery& q = *m->query;
    const Vec3 extents(NavAgent::kDestinationSearch);
    dtPolyRef endRef = 0;
    Vec3 end(0.0f);
    if (!nav_detail::FindNearest(*m, st.target, extents, endRef, end)) {
        ClearPath(st);
        return false;
    }
    dtPolyRef path[nav_detail::kMaxPathPolys];
    int count = 0;
    const dtStatus status = q.findPath(st.corridor.getFirstPoly(), endRef, st.corridor.getPos(), Ptr(end), &m->filter,
                                       path, &count, nav_detail::kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) {
        ClearPath(st);
        return false;
    }
    const bool partial = path[count - 1] != endRef;
    if (partial) q.closestPointOnPoly(path[count - 1], Ptr(end), Ptr(end), nullptr);
    st.corridor.setCorridor(Ptr(end), path, count);
    st.hasPath = true;
    st.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    PathChanged(st);
    return true;
}

// Brings a registered agent onto the mesh: placed once, and again when its
// object was moved by hand (then its path is planned from there).
bool EnsurePlaced(NavAgent& agent, NavAgentState& st) {
    if (!MeshOf(st)) {
        st.placed = false;
        return false;
    }
    if (!st.placed) return PlaceAtObject(agent, st);
    if (MovedByHand(agent, st)) {
        const bool hadPath = st.hasPath;
        if (!PlaceAtObject(agent, st)) {
            ClearPath(st);
            return false;
        }
        if (hadPath) Plan(st);
    }
    return true;
}

// Corners of the rest of the path into st's buffers; returns their count.
int Corners(const NavAgentState& st, int max) {
    NavWorld::Impl* m = MeshOf(st);
    if (!m || !st.hasPath) return 0;
    st.cornerVerts.resize(static_cast<std::size_t>(max) * 3);
    st.cornerFlags.resize(static_cast<std::size_t>(max));
    st.cornerPolys.resize(static_cast<std::size_t>(max));
    // findCorners only reads through the query; the corridor itself is const here.
    auto& corridor = const_cast<dtPathCorridor&>(st.corridor);
    return corridor.findCorners(st.cornerVerts.data(), st.cornerFlags.data(), st.cornerPolys.data(), max, m->query,
                                &m->filter);
}

Vec3 Corner(const NavAgentState& st, int i) { return ToVec(&st.cornerVerts[static_cast<std::size_t>(i) * 3]); }

// Length through `count` corners from the agent's place.
float Along(const NavAgentState& st, int count) {
    float length = 0.0f;
    Vec3 from = ToVec(st.corridor.getPos());
    for (int i = 0; i < count; ++i) {
        length += Distance(from, Corner(st, i));
        from = Corner(st, i);
    }
    return length;
}

// Below this two corners are the same point.
constexpr float kSameCorner = 1e-4f;

// The remaining distance when `first` (on `poly`) is the agent's first corner,
// from the kept corners; false when `first` is not among them.
bool KeepRemaining(const NavAgentState& st, const Vec3& first, dtPolyRef poly) {
    if (!st.tailValid) return false;
    for (std::size_t k = 0; k < st.tailCorners.size(); ++k) {
        if (st.tailPolys[k] != poly || Distance(st.tailCorners[k], first) > kSameCorner) continue;
        st.remaining = Distance(ToVec(st.corridor.getPos()), first) + st.tailAfter[k];
        st.remainingValid = true;
        return true;
    }
    return false;
}

float FullRemaining(const NavAgentState& st) {
    if (!st.hasPath) return 0.0f;
    if (st.remainingValid) return st.remaining;
    if (st.tailValid && Corners(st, 1) == 1 && KeepRemaining(st, Corner(st, 0), st.cornerPolys[0])) return st.remaining;
    const int n = Corners(st, st.corridor.getPathCount() + 2);
    st.remaining = Along(st, n);
    st.remainingValid = true;
    st.tailCorners.resize(static_cast<std::size_t>(n));
    st.tailPolys.resize(static_cast<std::size_t>(n));
    st.tailAfter.resize(static_cast<std::size_t>(n));
    float after = 0.0f;
    for (int i = n - 1; i >= 0; --i) {
        const auto k = static_cast<std::size_t>(i);
        st.tailCorners[k] = Corner(st, i);
        st.tailPolys[k] = st.cornerPolys[k];
        st.tailAfter[k] = after;
        if (i > 0) after += Distance(Corner(st, i - 1), Corner(st, i));
    }
    st.tailValid = n > 0;
    return st.remaining;
}

float YawOf(const Quat& q) {
    const Vec3 f = q * kForward;
    return std::atan2(f.x, f.z);
}

void Turn(NavAgent& agent, const Vec3& travel, float seconds) {
    if (!agent.UpdateRotation() || agent.AngularSpeed() <= 0.0f) return;
    if (travel.x * travel.x + travel.z * travel.z < 1e-10f) return;
    SceneObject& o = agent.Object();
    const float want = std::atan2(travel.x, travel.z);
    const float have = YawOf(o.Rotation());
    float delta = std::remainder(want - have, glm::two_pi<float>());
    const float most = glm::radians(agent.AngularSpeed()) * seconds;
    delta = std::clamp(delta, -most, most);
    o.SetRotation(glm::angleAxis(have + delta, kUp));
}

}  // namespace

namespace nav_detail {

void PlaceAfterMeshChange(NavAgent& agent, const std::vector<std::array<int, 2>>* rebuilt, std::uint64_t was,
                          std::uint64_t now) {
    NavAgentState& st = agent.State();
    NavAgentState::Nearest& k = st.nearest;
    if (k.valid && k.version == was && rebuilt &&
        std::none_of(rebuilt->begin(), rebuilt->end(), [&](const std::array<int, 2>& t) {
            return t[0] >= k.x0 && t[0] <= k.x1 && t[1] >= k.z0 && t[1] <= k.z1;
        })) {
        k.version = now;
    }
    if (!MeshOf(st)) {
        st.placed = false;
        st.hasPath = false;
        st.status = NavPathStatus::None;
        PathChanged(st);
        return;
    }
    // The agent stays where it is when it can; inside a new cut it goes to
    // the nearest free ground. Polygon references of rebuilt tiles are gone,
    // so the place is looked up again either way. An agent not yet placed, or
    // moved by hand since its last move, starts from its object.
    const bool keep =
        st.placed && !MovedByHand(agent, st);
    const Vec3 base = keep ? ToVec(st.corridor.getPos()) : Base(agent);
    st.placed = false;
    if (!Place(agent, st, base, keep ? kEscapeSearch : NavAgent::kPlaceSearch)) PlaceAtObject(agent, st);
    if (!st.placed) {
        st.hasPath = false;
        st.status = NavPathStatus::None;
        return;
    }
    if (st.hasPath) Plan(st);
}

void MoveAgent(NavAgent& agent, float seconds) {
    NavAgentState& st = agent.State();
    st.velocity = Vec3(0.0f);
    if (!EnsurePlaced(agent, st)) return;
    if (!(seconds > 0.0f)) return;
    if (!st.hasPath || agent.IsStopped() || !(agent.Speed() > 0.0f)) {
        st.currentSpeed = 0.0f;
        return;
    }
    const float speed = agent.Speed();
    const float accel = agent.Acceleration();

    int n = Corners(st, kStepCorners);
    const bool endInSight = n > 0 && (st.cornerFlags[static_cast<std::size_t>(n - 1)] & DT_STRAIGHTPATH_END);
    float ahead = Along(st, n);
    // Braking distance at the speed the agent may reach in this move.
    const float reach = std::min(speed, st.currentSpeed + std::max(accel, 0.0f) * seconds);
    const float braking = accel > 0.0f ? reach * reach / (2.0f * accel) : 0.0f;
    float available = std::numeric_limits<float>::infinity();
    if (endInSight) {
        available = ahead - agent.StoppingDistance();
    } else if (ahead - agent.StoppingDistance() <= braking + reach * seconds) {
        available = FullRemaining(st) - agent.StoppingDistance();
        n = Corners(st, kStepCorners);
    }
    if (available <= 1e-4f) {
        st.currentSpeed = 0.0f;
        return;
    }

    float target = speed;
    if (accel > 0.0f && std::isfinite(available)) target = std::min(speed, std::sqrt(2.0f * accel * available));
    if (st.currentSpeed > speed) st.currentSpeed = speed;
    if (accel > 0.0f) {
        const float change = accel * seconds;
        st.currentSpeed = std::clamp(target, st.currentSpeed - change, st.currentSpeed + change);
    } else {
        st.currentSpeed = target;
    }

    NavWorld::Impl& m = *MeshOf(st);
    const Vec3 start = ToVec(st.corridor.getPos());
    float step = std::min(st.currentSpeed * seconds, available);
    // Walk the corners, so that a move past a corner turns it instead of
    // cutting across it.
    int reached = 0;
    for (int i = 0; i < n && step > 1e-6f; ++i) {
        const Vec3 from = ToVec(st.corridor.getPos());
        const Vec3 corner = Corner(st, i);
        const float d = Distance(from, corner);
        if (d <= step) {
            st.corridor.movePosition(Ptr(corner), m.query, &m.filter);
            step -= d;
            ++reached;
        } else {
            const Vec3 to = from + (corner - from) * (step / d);
            st.corridor.movePosition(Ptr(to), m.query, &m.filter);
            break;
        }
    }
    const bool beyond = reached < n;
    const Vec3 next = beyond ? Corner(st, reached) : Vec3(0.0f);
    const dtPolyRef nextPoly = beyond ? st.cornerPolys[static_cast<std::size_t>(reached)] : 0;
    WriteObject(agent, st);
    // The agent went straight toward `next`: the path from it on is unchanged.
    if (beyond) KeepRemaining(st, next, nextPoly);
    const Vec3 travel = ToVec(st.corridor.getPos()) - start;
    st.velocity = travel / seconds;
    Turn(agent, travel, seconds);
}

}  // namespace nav_detail

NavAgent::NavAgent() : state_(std::make_unique<NavAgentState>()) {}

NavAgent::~NavAgent() {
    if (state_->world) state_->world->Remove(*this);
}

void NavAgent::DeclareFields(Fields& f) {
    f("speed", speed_)("angularSpeed", angularSpeed_)("acceleration", acceleration_)(
        "stoppingDistance", stoppingDistance_)("baseOffset", baseOffset_)("updateRotation", updateRotation_);
}

void NavAgent::OnEnable() {
    if (Runtime* rt = Object().GetRuntime()) rt->Service<NavWorld>().Add(*this);
}

void NavAgent::OnDisable() {
    if (state_->world) state_->world->Remove(*this);
    NavAgentState& st = *state_;
    st.placed = false;
    st.hasPath = false;
    st.status = NavPathStatus::None;
    st.currentSpeed = 0.0f;
    st.velocity = Vec3(0.0f);
    PathChanged(st);
}

bool NavAgent::SetDestination(const Vec3& target) {
    NavAgentState& st = *state_;
    if (!st.world || !IsActiveAndEnabled()) {
        Log::Warning("nav", "SetDestination on agent '" + Object().Name() + "', which is not active and enabled");
        return false;
    }
    if (st.world->Internals().obstaclesDirty) st.world->ApplyObstacles();
    if (!st.world->HasMesh()) {
        if (!st.warnedNoMesh) {
            st.warnedNoMesh = true;
            Log::Warning("nav", "SetDestination on agent '" + Object().Name() + "': the scene has no navigation mesh");
        }
        return false;
    }
    if (!EnsurePlaced(*this, st)) return false;

    // A new target on the polygon the path already ends on keeps the path.
    NavWorld::Impl& m = st.world->Internals();
    if (st.hasPath && st.status == NavPathStatus::Complete) {
        const Vec3 extents(kDestinationSearch);
        dtPolyRef endRef = 0;
        Vec3 end(0.0f);
        if (nav_detail::FindNearest(m, target, extents, endRef, end) && endRef == st.corridor.getLastPoly()) {
            st.target = target;
            // setCorridor copies the polygons in; it must not read its own buffer.
            const std::vector<dtPolyRef> path(st.corridor.getPath(),
                                              st.corridor.getPath() + st.corridor.getPathCount());
            st.corridor.setCorridor(Ptr(end), path.data(), static_cast<int>(path.size()));
            PathChanged(st);
            return true;
        }
    }
    st.target = target;
    return Plan(st);
}

void NavAgent::ResetPath() {
    ClearPath(*state_);
    state_->currentSpeed = 0.0f;
}

bool NavAgent::HasPath() const { return state_->hasPath; }

NavPathStatus NavAgent::PathStatus() const { return state_->status; }

Vec3 NavAgent::Destination() const {
    return state_->hasPath ? ToVec(state_->corridor.getTarget()) : Object().Position();
}

float NavAgent::RemainingDistance() const { return FullRemaining(*state_); }

std::vector<Vec3> NavAgent::PathCorners() const {
    std::vector<Vec3> out;
    const NavAgentState& st = *state_;
    if (!st.hasPath) return out;
    const int n = Corners(st, st.corridor.getPathCount() + 2);
    out.push_back(ToVec(st.corridor.getPos()));
    for (int i = 0; i < n; ++i) out.push_back(Corner(st, i));
    return out;
}

bool NavAgent::Warp(const Vec3& position) {
    NavAgentState& st = *state_;
    if (!st.world || !IsActiveAndEnabled()) return false;
    if (st.world->Internals().obstaclesDirty) st.world->ApplyObstacles();
    if (!st.world->HasMesh()) return false;
    if (!Place(*this, st, position - Vec3(0.0f, baseOffset_, 0.0f), kPlaceSearch)) return false;
    st.currentSpeed = 0.0f;
    if (st.hasPath) Plan(st);
    return true;
}

bool NavAgent::IsOnNavMesh() const { return state_->placed; }

Vec3 NavAgent::Velocity() const { return state_->velocity; }

}  // namespace engine
