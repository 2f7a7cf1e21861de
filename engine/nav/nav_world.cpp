/*
 * Keeps a Detour navigation mesh in step with the scene and answers path queries on it. Rebuild
 * collects surface boxes, replaces the mesh, marks every obstacle pending and has ApplyObstacles
 * cut them. Step runs ApplyObstacles and then moves the agents, while queries run it first only
 * when obstaclesDirty is set. Obstacle entries, the queue of removals and the Detour objects live
 * in Impl, and obstacle Add and Remove only edit those lists, so the mesh itself changes in
 * Rebuild and ApplyObstacles. After a change each agent is told through PlaceAfterMeshChange.
 */
#include "engine/nav/nav_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/nav/nav_internal.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"

namespace engine {

using nav_detail::Ptr;

namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether a cut obstacle has moved or changed enough to be cut again.
bool Moved(const NavObstacleVolume& was, const NavObstacleVolume& now) {
    if (was.shape != now.shape) return true;
    // The comparison is with the volume last cut, not with the last frame, so slow drift adds up:
    // at 0.04 m a frame the offsets are 0.04, 0.08 and 0.12, and the third passes 0.1 and cuts
    // again.
    if (glm::length(now.center - was.center) > NavObstacle::kMoveThreshold) return true;
    if (glm::length(now.halfExtents - was.halfExtents) > 0.01f) return true;
    float turn = std::fabs(now.yawRadians - was.yawRadians);
    // Yaw wraps round, so the shorter way is measured: from 179 to -179.5 degrees the raw
    // difference is 358.5, and the smaller of 358.5 and 1.5 is 1.5, which is over the 1 degree
    // threshold. A cylinder's turn is ignored because it does not change its shape.
    turn = std::fmod(turn, glm::two_pi<float>());
    turn = std::min(turn, glm::two_pi<float>() - turn);
    return now.shape == NavObstacleShape::Box && glm::degrees(turn) > NavObstacle::kTurnThreshold;
}

}  // namespace

namespace nav_detail {

// Tries a thin column first and the whole box only when the column has no polygon over or under
// the point within a step. On false, ref is 0, but nearest may still hold the rejected point and
// must not be used.
bool FindNearest(const NavWorld::Impl& m, const Vec3& position, const Vec3& extents, dtPolyRef& ref, Vec3& nearest) {
    ref = 0;
    if (!m.query) return false;
    // The search prefers, before any other, a polygon right under or over the
    // point and within a step of it (the first such polygon it meets). All of
    // them lie in a thin column round the point, and the search meets them
    // there in the same order, so when the column holds one, its answer is
    // the whole box's answer.
    constexpr float kColumn = 0.1f;  // metres either side
    const Vec3 column(std::min(extents.x, kColumn), extents.y, std::min(extents.z, kColumn));
    bool over = false;
    m.query->findNearestPoly(Ptr(position), Ptr(column), &m.filter, &ref, Ptr(nearest), &over);
    const bool withinStep = over && std::fabs(position.y - nearest.y) - m.built.maxClimb <= 0.0f;
    if (ref == 0 || !withinStep) {
        ref = 0;
        m.query->findNearestPoly(Ptr(position), Ptr(extents), &m.filter, &ref, Ptr(nearest));
    }
    // The query looks at polygons whose bounds reach into the box; the point
    // it picks on one of them may still lie outside.
    const Vec3 off = glm::abs(nearest - position);
    // Each axis is checked by itself: with extents of 2, a point 2.3 away along x is refused
    // however close it is on y and z.
    if (ref == 0 || off.x > extents.x || off.y > extents.y || off.z > extents.z) {
        ref = 0;
        return false;
    }
    return true;
}

}  // namespace nav_detail

NavWorld::Impl::~Impl() { FreeMesh(); }

// Clearing the pointers makes HasMesh false and lets this run again, from the destructor or before
// a build that makes no mesh, without freeing anything twice.
void NavWorld::Impl::FreeMesh() {
    carver.Reset(0);
    dtFreeNavMeshQuery(query);
    dtFreeTileCache(cache);
    dtFreeNavMesh(mesh);
    query = nullptr;
    cache = nullptr;
    mesh = nullptr;
}

NavWorld::NavWorld(Runtime& runtime) : runtime_(runtime), impl_(std::make_unique<Impl>()) {
    impl_->filter.setIncludeFlags(nav_detail::kWalkFlag);
    impl_->filter.setExcludeFlags(0);
}

// Components may outlive the service, so their back pointers are cleared here; otherwise they
// would point at a destroyed world.
NavWorld::~NavWorld() {
    for (NavAgent* a : agents_) a->State().world = nullptr;
    for (auto& o : impl_->obstacles) o.component->world_ = nullptr;
}

bool NavWorld::HasMesh() const { return impl_->query != nullptr; }

std::size_t NavWorld::ObstacleCount() const { return impl_->obstacles.size(); }

// Uses the same test as IsCarved: an entry waiting to be cut again does not count, nor does one
// whose cut failed and left ref at 0.
std::size_t NavWorld::CarvedObstacleCount() const {
    return static_cast<std::size_t>(std::count_if(impl_->obstacles.begin(), impl_->obstacles.end(),
                                                  [](const Impl::Obstacle& o) { return o.ref != 0 && !o.pending; }));
}

bool NavWorld::Rebuild() {
    std::vector<nav_detail::SurfaceBox> boxes;
    for (NavSurface* s : runtime_.FindObjectsOfType<NavSurface>()) {
        if (!s->Enabled()) continue;
        nav_detail::SurfaceBox box{s->WorldCorners(), s->Walkable()};
        if (!std::all_of(box.corners.begin(), box.corners.end(), Finite)) {
            Log::Error("nav", "navigation surface on '" + s->Object().Name() +
                                  "' has a position, rotation, scale or size that is not a number; left out of the mesh");
            continue;
        }
        boxes.push_back(box);
    }

    impl_->FreeMesh();
    info_ = NavMeshInfo{};
    // Bumped even when no mesh comes out. If ApplyObstacles below then cuts something it bumps
    // again, so a build can take the version from 4 to 6.
    ++meshVersion_;
    nav_detail::BuiltMesh built =
        BuildMesh(settings_, boxes, impl_->alloc, impl_->compressor, impl_->process);
    if (built.mesh) {
        impl_->query = dtAllocNavMeshQuery();
        if (!impl_->query || dtStatusFailed(impl_->query->init(built.mesh, 4096))) {
            Log::Error("nav", "out of memory for navigation queries; no navigation mesh was built");
            // The mesh and cache have not been handed to Impl yet, so FreeMesh would miss them and
            // they are released here.
            dtFreeNavMeshQuery(impl_->query);
            impl_->query = nullptr;
            dtFreeTileCache(built.cache);
            dtFreeNavMesh(built.mesh);
        } else {
            impl_->mesh = built.mesh;
            impl_->cache = built.cache;
            // Cuts and queries read this copy rather than settings_, so settings changed after a
            // build cannot mix a new radius or step height into a mesh made with the old ones.
            impl_->built = settings_;
            impl_->carver.Reset(settings_.maxObstacles);
            info_ = built.info;
        }
    }

    // Every obstacle is cut into the new mesh; old cuts died with the old cache.
    impl_->removals.clear();
    impl_->reportedObstacleLimit = false;
    for (auto& o : impl_->obstacles) {
        o.ref = 0;
        o.pending = true;
        o.reportedSize = false;
    }
    impl_->obstaclesDirty = true;
    // Without a mesh the entries stay pending and obstaclesDirty stays set, so the next build that
    // succeeds cuts them.
    if (HasMesh()) {
        ApplyObstacles();
    }
    // A null tile list stands in for the list of rebuilt tiles that ApplyObstacles passes, since
    // here the whole mesh was replaced.
    for (NavAgent* a : agents_) nav_detail::PlaceAfterMeshChange(*a, nullptr, 0, meshVersion_);
    return HasMesh();
}

// Compares each obstacle with its last cut, queues removals and additions, and settles them in
// batches. The version is bumped and agents are told once at the end, and only if a request was
// made.
void NavWorld::ApplyObstacles() {
    Impl& m = *impl_;
    if (!m.cache) return;
    bool changed = false;

    // Requests are carried out in batches of 8 (each touching at most
    // DT_MAX_TOUCHED_TILES tiles).
    int batch = 0;
    std::vector<std::array<int, 2>> rebuilt;
    auto settle = [&] { m.carver.Settle(*m.cache, *m.mesh, m.alloc, m.compressor, m.process, rebuilt); };
    auto request = [&](auto&& make) {
        // A full batch is settled just before the next request: with 10 requests, the ninth
        // settles the first 8, and the settle after the loop carries out the other 2.
        if (batch == 8) {
            settle();
            batch = 0;
        }
        ++batch;
        return make();
    };

    // These cuts belong to obstacles already erased from the list, so only their refs are left to
    // work with.
    for (std::uint32_t ref : m.removals) {
        request([&] { m.carver.Remove(ref); });
        changed = true;
    }
    m.removals.clear();

    const float pad = m.built.agentRadius;
    const float below = std::max(m.built.maxClimb, m.built.cellHeight);
    for (auto& o : m.obstacles) {
        const std::uint64_t pose = o.component->Object().PoseStamp();
        const bool sameShape = !o.pending && o.shapeVersion == o.component->ShapeVersion();
        // The cheap test: with the same pose stamp and shape version, the volume is not even
        // worked out.
        if (sameShape && pose == o.poseSeen) continue;
        o.poseSeen = pose;
        const NavObstacleVolume volume = o.component->Volume();
        // poseSeen is already updated but carved is not, so a move under the threshold is skipped
        // now and still counts towards the next comparison.
        if (sameShape && !Moved(o.carved, volume)) continue;
        if (o.ref != 0) {
            request([&] { m.carver.Remove(o.ref); });
            o.ref = 0;
            changed = true;
        }
        // Recorded before the checks below, so an obstacle that cannot be cut is not tried again
        // on every step while it stands still.
        o.pending = false;
        o.carved = volume;
        o.shapeVersion = o.component->ShapeVersion();
        if (!Finite(volume.center) || !Finite(volume.halfExtents) || !std::isfinite(volume.yawRadians)) {
            // This flag also silences the tile warning below, so an obstacle logs at most one of
            // the two messages between builds.
            if (!o.reportedSize) {
                o.reportedSize = true;
                Log::Error("nav", "navigation obstacle on '" + o.component->Object().Name() +
                                      "' has a position or size that is not a number; it does not block paths");
            }
            continue;
        }
        // The cut reaches the agents' radius beyond the shape, and a little
        // below it, so that ground it stands on is cut whatever the rounding.
        const float bottom = volume.center.y - volume.halfExtents.y - below;
        const float top = volume.center.y + volume.halfExtents.y;
        Vec3 lo, hi;
        if (volume.shape == NavObstacleShape::Cylinder) {
            const float r = volume.halfExtents.x + pad;
            const Vec3 base(volume.center.x, bottom, volume.center.z);
            o.ref = request([&] { return m.carver.Add(nav_detail::CylinderCut(base, r, top - bottom)); });
            lo = Vec3(base.x - r, bottom, base.z - r);
            hi = Vec3(base.x + r, top, base.z + r);
        } else {
            // The box is centred again because only its bottom was lowered: with below at 0.4, a
            // box from 0 to 2 becomes -0.4 to 2, so its centre is 0.8 and its half height 1.2.
            const Vec3 center(volume.center.x, (bottom + top) * 0.5f, volume.center.z);
            const Vec3 half(volume.halfExtents.x + pad, (top - bottom) * 0.5f, volume.halfExtents.z + pad);
            o.ref = request([&] { return m.carver.Add(nav_detail::BoxCut(center, half, volume.yawRadians)); });
            // Half the diagonal bounds the box at any yaw: padded half sizes of 3 and 4 give a
            // reach of 5.
            const float reach = std::sqrt(half.x * half.x + half.z * half.z);
            lo = Vec3(center.x - reach, bottom, center.z - reach);
            hi = Vec3(center.x + reach, top, center.z + reach);
        }
        if (o.ref == 0) {
            if (!m.reportedObstacleLimit) {
                m.reportedObstacleLimit = true;
                Log::Error("nav", "more than " + std::to_string(m.built.maxObstacles) +
                                      " navigation obstacles at once; '" + o.component->Object().Name() +
                                      "' and any further ones do not block paths");
            }
            continue;
        }
        changed = true;
        // The cache cuts at most DT_MAX_TOUCHED_TILES tiles per obstacle.
        dtCompressedTileRef touched[64];
        int count = 0;
        // The bounds serve only to count tiles for the warning. The array holds 64, so a larger
        // count is reported as 64.
        m.cache->queryTiles(Ptr(lo), Ptr(hi), touched, &count, 64);
        if (count > DT_MAX_TOUCHED_TILES && !o.reportedSize) {
            o.reportedSize = true;
            Log::Warning("nav", "navigation obstacle on '" + o.component->Object().Name() + "' covers " +
                                    std::to_string(count) + " mesh tiles; only " +
                                    std::to_string(DT_MAX_TOUCHED_TILES) + " of them are cut");
        }
    }
    m.obstaclesDirty = false;
    // With nothing cut or removed, the version stays and agents are not disturbed.
    if (!changed) return;
    settle();
    const std::uint64_t was = meshVersion_++;
    for (NavAgent* a : agents_) nav_detail::PlaceAfterMeshChange(*a, &rebuilt, was, meshVersion_);
}

void NavWorld::Step(float seconds) {
    // Runs even when obstaclesDirty is not set, because the pose comparison inside is what notices
    // objects that have moved.
    ApplyObstacles();
    // Moving writes positions only; no callback runs that could change the list.
    for (NavAgent* a : agents_) nav_detail::MoveAgent(*a, seconds);
}

// The search is a box, so with the default 2 metres the answer can lie up to about 3.46 metres
// away in a straight line.
std::optional<Vec3> NavWorld::NearestPoint(const Vec3& position, float searchDistance) {
    if (impl_->obstaclesDirty) ApplyObstacles();
    if (!HasMesh()) return std::nullopt;
    dtPolyRef ref = 0;
    Vec3 nearest(0.0f);
    if (!nav_detail::FindNearest(*impl_, position, Vec3(searchDistance), ref, nearest)) return std::nullopt;
    return nearest;
}

// Snaps both ends to the mesh, finds a corridor of polygons, then pulls a straight path through
// it. Any failure before the status is set returns an empty path with status None.
NavPath NavWorld::FindPath(const Vec3& from, const Vec3& to) {
    NavPath path;
    if (impl_->obstaclesDirty) ApplyObstacles();
    if (!HasMesh()) return path;
    dtNavMeshQuery& q = *impl_->query;
    const Vec3 extents(NavAgent::kDestinationSearch);
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 start(0.0f), end(0.0f);
    if (!nav_detail::FindNearest(*impl_, from, extents, startRef, start) ||
        !nav_detail::FindNearest(*impl_, to, extents, endRef, end)) {
        return path;
    }
    std::vector<dtPolyRef> polys(nav_detail::kMaxPathPolys);
    int count = 0;
    const dtStatus status =
        q.findPath(startRef, endRef, Ptr(start), Ptr(end), &impl_->filter, polys.data(), &count, nav_detail::kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return path;
    // The corridor stops short of the goal's polygon when the goal cannot be reached or the
    // polygon buffer is full. The end is then moved to the nearest point on the last polygon, so
    // the corners stay inside the corridor.
    const bool partial = polys[static_cast<std::size_t>(count - 1)] != endRef;
    if (partial) q.closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], Ptr(end), Ptr(end), nullptr);
    // Three floats per corner, with room for two corners more than there are polygons: 3 polygons
    // give 5 corners, or 15 floats.
    std::vector<float> corners(static_cast<std::size_t>(count + 2) * 3);
    int cornerCount = 0;
    q.findStraightPath(Ptr(start), Ptr(end), polys.data(), count, corners.data(), nullptr, nullptr, &cornerCount,
                       count + 2);
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    for (int i = 0; i < cornerCount; ++i) {
        path.corners.push_back(nav_detail::ToVec(&corners[static_cast<std::size_t>(i) * 3]));
        // Sums the legs between corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7.
        if (i > 0) path.length += Distance(path.corners[static_cast<std::size_t>(i - 1)], path.corners.back());
    }
    return path;
}

// Adding an agent twice does nothing, so it is never moved twice in one step.
void NavWorld::Add(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
    agents_.push_back(&agent);
    agent.State().world = this;
    agent.State().nearest.valid = false;
}

void NavWorld::Remove(NavAgent& agent) {
    std::erase(agents_, &agent);
    agent.State().world = nullptr;
    agent.State().nearest.valid = false;
}

// Only registers the obstacle; the cut is made by the next ApplyObstacles.
void NavWorld::Add(NavObstacle& obstacle) {
    for (const auto& o : impl_->obstacles) {
        if (o.component == &obstacle) return;
    }
    Impl::Obstacle entry;
    entry.component = &obstacle;
    impl_->obstacles.push_back(entry);
    impl_->obstaclesDirty = true;
    obstacle.world_ = this;
}

void NavWorld::Remove(NavObstacle& obstacle) {
    auto& list = impl_->obstacles;
    auto it = std::find_if(list.begin(), list.end(), [&](const Impl::Obstacle& o) { return o.component == &obstacle; });
    if (it != list.end()) {
        // The ref is queued because the entry is erased now, while the hole stays in the mesh
        // until the next ApplyObstacles. IsCarved is already false in between.
        if (it->ref != 0) impl_->removals.push_back(it->ref);
        list.erase(it);
        impl_->obstaclesDirty = true;
    }
    obstacle.world_ = nullptr;
}

bool NavWorld::IsCarved(const NavObstacle& obstacle) const {
    for (const auto& o : impl_->obstacles) {
        if (o.component == &obstacle) return o.ref != 0 && !o.pending;
    }
    return false;
}

}  // namespace engine
