#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/physics/bullet_world.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"

// A move runs in three passes, each a capsule sweep through the collision
// world that slides along what it meets:
//   up     the rising part of the motion, plus the step offset when the
//          character stood on the ground and moves sideways (the lift);
//   side   the horizontal part. Walls, surfaces steeper than the slope limit
//          and anything met higher above the feet than the step offset block
//          it, and it slides along them; walkable slopes it climbs;
//   down   the falling part plus the lift, so a step no higher than the lift
//          ends with the character standing on it and flat ground ends where
//          it began. It stops on ground it can stand on and slides down
//          steeper surfaces.
// A lifted move whose side pass meets a wall, or whose down pass comes onto
// something too steep to stand on, is done again without the lift: the lift
// is only for climbing, and at a step too high to climb it would leave the
// character perched on the step's lip.
//
// Ground it can stand on is a surface no steeper than the slope limit, and,
// for a character that stood on the ground before the move, the edge of a
// step up (above the feet, within the step offset) whose top is such a
// surface: the rounded bottom lands on the edge before it reaches the top.
// A falling character finds an edge too steep to stand on and slides off it.
//
// The sweeps use the capsule grown by the skin width, so the character keeps
// that much air around itself. Before the passes the character is pushed out
// of solids that moved into its skin.

namespace engine {
namespace {

// Sweeps use the capsule grown by the skin less this much, and stop this much
// short of what they hit: the character ends a skin width away from it, and
// the next sweep starts clear of it, well above Bullet's distance tolerance
// (0.001), so sliding along a wall never snags on it.
constexpr float kContactOffset = 0.01f;
// How far below the resting gap ground still counts as touching.
constexpr float kGroundProbe = 0.02f;
// How far beyond a step's edge its top is looked for.
constexpr float kEdgeProbe = 0.02f;
constexpr int kMaxSlides = 4;
constexpr int kMaxRecoverPasses = 4;
constexpr float kTiny = 1e-6f;
// A sweep or overlap test whose volume stays this far from every solid's
// bounding box cannot meet it (Bullet's sweeps stop 0.001 short of a solid),
// so the world is not asked.
constexpr float kClearance = 0.005f;
// How far the push out of solids may take the capsule before the solids
// gathered around the start of a move no longer cover its sweeps.
constexpr float kRecoverSlack = 0.5f;

Vec3 Horizontal(const Vec3& v) { return Vec3(v.x, 0.0f, v.z); }

class Sweeper {
public:
    struct Contact {
        bool hit = false;
        Vec3 normal{0.0f};
        Vec3 point{0.0f};
    };

    Sweeper(PhysicsWorld::Impl& impl, const PhysicsBody& self, float radius, float cylinder, float halfHeight)
        : impl_(impl), self_(self), shape_(radius, cylinder), halfHeight_(halfHeight),
          extent_(radius, halfHeight, radius) {}

    // Lists the solids whose bounding boxes come within `reach` of the
    // capsule at `center`. Sweeps and pushes whose volume stays inside that
    // region and clear of every listed box then skip the world's tests: they
    // would meet nothing. Anything else asks the world as before.
    void Gather(const Vec3& center, float reach) {
        regionMin_ = center - extent_ - Vec3(reach);
        regionMax_ = center + extent_ + Vec3(reach);
        struct Collect : btBroadphaseAabbCallback {
            const Sweeper* sweeper = nullptr;
            std::vector<const btBroadphaseProxy*>* out = nullptr;
            bool process(const btBroadphaseProxy* proxy) override {
                if (sweeper->Blocks(PhysicsWorld::Impl::BodyOf(proxy))) out->push_back(proxy);
                return true;
            }
        } collect;
        collect.sweeper = this;
        collect.out = &impl_.nearbySolids;
        impl_.nearbySolids.clear();
        impl_.broadphase.aabbTest(ToBt(regionMin_), ToBt(regionMax_), collect);
        gathered_ = true;
    }

    float HalfHeight() const { return halfHeight_; }

    bool Blocks(const PhysicsBody* body) const {
        return body && body != &self_ && !body->trigger &&
               !SameHierarchy(body->collider->Object(), self_.collider->Object());
    }

    // Moves `pos` along `delta` until the capsule comes within the contact
    // offset of a solid; returns what stopped it, and in `leftover` the part
    // of `delta` not travelled.
    Contact Advance(Vec3& pos, const Vec3& delta, Vec3& leftover) const {
        leftover = Vec3(0.0f);
        const float length = glm::length(delta);
        if (length < kTiny) return {};
        const Vec3 dir = delta / length;
        // The sweep runs the offset further, so a contact right at the end of
        // the move is seen too (Bullet misses one exactly at the end).
        const float reach = length + kContactOffset;
        float fraction = 1.0f;
        const Contact c = Cast(pos, pos + dir * reach, fraction);
        if (!c.hit) {
            pos += delta;
            return c;
        }
        const float travel = std::clamp(fraction * reach - kContactOffset, 0.0f, length);
        pos += dir * travel;
        leftover = dir * (length - travel);
        return c;
    }

    // Pushes `position` out of solids that overlap the grown capsule.
    Vec3 Recover(Vec3 position) const {
        btCollisionObject probe;
        probe.setCollisionShape(&shape_);
        for (int pass = 0; pass < kMaxRecoverPasses; ++pass) {
            if (Clear(position, position)) break;
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
            struct Deepest : btCollisionWorld::ContactResultCallback {
                const Sweeper* sweeper = nullptr;
                const btCollisionObject* probe = nullptr;
                float depth = 0.0f;
                Vec3 push{0.0f};
                bool needsCollision(btBroadphaseProxy* proxy) const override {
                    return sweeper->Blocks(PhysicsWorld::Impl::BodyOf(proxy));
                }
                btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                         const btCollisionObjectWrapper*, int, int) override {
                    const float d = cp.getDistance();
                    if (d < -depth) {
                        depth = -d;
                        // The normal points from the second object to the first.
                        const Vec3 n = ToVec(cp.m_normalWorldOnB);
                        push = a->getCollisionObject() == probe ? n : -n;
                    }
                    return 0.0f;
                }
            } deepest;
            deepest.sweeper = this;
            deepest.probe = &probe;
            impl_.world.contactTest(&probe, deepest);
            if (deepest.depth <= 0.0f) break;
            position += deepest.push * (deepest.depth + kContactOffset);
        }
        return position;
    }

    // The walkable normal of a solid straight below `from` within `length`, if any.
    std::optional<Vec3> SurfaceBelow(const Vec3& from, float length) const {
        struct Ray : btCollisionWorld::ClosestRayResultCallback {
            const Sweeper* sweeper = nullptr;
            Ray(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return sweeper->Blocks(PhysicsWorld::Impl::BodyOf(proxy));
            }
        };
        const btVector3 a = ToBt(from);
        const btVector3 b = ToBt(from - Vec3(0.0f, length, 0.0f));
        Ray ray(a, b);
        ray.sweeper = this;
        impl_.world.rayTest(a, b, ray);
        if (!ray.hasHit()) return std::nullopt;
        return glm::normalize(ToVec(ray.m_hitNormalWorld));
    }

private:
    // True when the capsule swept from `from` to `to` is known to stay clear
    // of every solid: its box, grown by the clearance, lies inside the
    // gathered region and meets none of the boxes listed there.
    bool Clear(const Vec3& from, const Vec3& to) const {
        if (!gathered_) return false;
        const Vec3 lo = glm::min(from, to) - extent_ - Vec3(kClearance);
        const Vec3 hi = glm::max(from, to) + extent_ + Vec3(kClearance);
        if (glm::any(glm::lessThan(lo, regionMin_)) || glm::any(glm::greaterThan(hi, regionMax_))) return false;
        for (const btBroadphaseProxy* p : impl_.nearbySolids) {
            if (lo.x <= p->m_aabbMax.x() && hi.x >= p->m_aabbMin.x() && lo.y <= p->m_aabbMax.y() &&
                hi.y >= p->m_aabbMin.y() && lo.z <= p->m_aabbMax.z() && hi.z >= p->m_aabbMin.z()) {
                return false;
            }
        }
        return true;
    }

    // The one listed solid a vertical sweep from `from` to `to` may meet,
    // when it is a single one and plainly inside the sweep's box (so the
    // broadphase would surely offer it); null otherwise. Every other listed
    // box stays clear of the sweep.
    const btBroadphaseProxy* SoleSolid(const Vec3& from, const Vec3& to) const {
        if (!gathered_ || from.x != to.x || from.z != to.z) return nullptr;
        const Vec3 lo = glm::min(from, to) - extent_;
        const Vec3 hi = glm::max(from, to) + extent_;
        if (glm::any(glm::lessThan(lo - Vec3(kClearance), regionMin_)) ||
            glm::any(glm::greaterThan(hi + Vec3(kClearance), regionMax_))) {
            return nullptr;
        }
        const btBroadphaseProxy* sole = nullptr;
        for (const btBroadphaseProxy* p : impl_.nearbySolids) {
            const Vec3 pmin = ToVec(p->m_aabbMin);
            const Vec3 pmax = ToVec(p->m_aabbMax);
            if (glm::any(glm::greaterThan(lo - Vec3(kClearance), pmax)) ||
                glm::any(glm::lessThan(hi + Vec3(kClearance), pmin))) {
                continue;  // clear of it
            }
            if (sole) return nullptr;
            if (glm::any(glm::greaterThan(lo + Vec3(kClearance), pmax)) ||
                glm::any(glm::lessThan(hi - Vec3(kClearance), pmin))) {
                return nullptr;  // near its edge: leave it to the broadphase
            }
            sole = p;
        }
        return sole;
    }

    // The commonest sweep of a walking character: straight down onto the
    // flat top of an unrotated box (the ground), its footprint well inside
    // the top face and its bottom clearly above it. The contact is where the
    // capsule's lowest point reaches the top, found directly where the
    // world's sweep closes in on it step by step (to within its tolerance).
    // False when the sweep is not of that kind.
    bool DownOntoBoxTop(const PhysicsBody& body, const Vec3& from, const Vec3& to, Contact& c, float& fraction) const {
        if (body.resolved.kind != ColliderShape::Kind::Box || !(to.y < from.y) || body.rotation != IdentityQuat()) {
            return false;
        }
        const Vec3& centre = body.position;
        const Vec3& half = body.resolved.halfExtents;
        // The top face is flat inside the box's rounded rim (its margin).
        const float inset = body.shape->getMargin() + kClearance;
        const float radius = shape_.getRadius();
        if (std::abs(from.x - centre.x) + radius > half.x - inset ||
            std::abs(from.z - centre.z) + radius > half.z - inset) {
            return false;
        }
        const float top = centre.y + half.y;
        const float gap = (from.y - halfHeight_) - top;
        if (!(gap > kClearance)) return false;  // touching or below: leave it to the world
        const float length = from.y - to.y;
        if (gap > length) return true;  // ends above the top: no hit
        fraction = gap / length;
        c.hit = true;
        c.normal = Vec3(0.0f, 1.0f, 0.0f);
        c.point = Vec3(from.x, top, from.z);
        return true;
    }

    Contact Cast(const Vec3& from, const Vec3& to, float& fraction) const {
        if (Clear(from, to)) return {};
        const btBroadphaseProxy* sole = SoleSolid(from, to);
        if (sole) {
            Contact c;
            if (DownOntoBoxTop(*PhysicsWorld::Impl::BodyOf(sole), from, to, c, fraction)) return c;
        }
        PhysicsWorld::Impl::SweepMemo& memo = impl_.sweepMemo;
        const PhysicsBody* soleBody = sole ? PhysicsWorld::Impl::BodyOf(sole) : nullptr;
        const auto* soleObject = soleBody ? &soleBody->object : nullptr;
        if (soleBody && memo.valid && memo.bodyId == soleBody->id && memo.from == from && memo.to == to &&
            memo.radius == shape_.getRadius() && memo.halfHeight == shape_.getHalfHeight() &&
            SameShape(memo.shape, soleBody->resolved) && memo.pose == soleObject->getWorldTransform()) {
            // The very sweep against the very solid as last time: the same answer.
            Contact c;
            if (memo.hit) {
                c.hit = true;
                c.normal = memo.normal;
                c.point = memo.point;
                fraction = memo.fraction;
            }
            return c;
        }
        struct Callback : btCollisionWorld::ClosestConvexResultCallback {
            const Sweeper* sweeper = nullptr;
            btVector3 direction;
            Callback(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return sweeper->Blocks(PhysicsWorld::Impl::BodyOf(proxy));
            }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
                const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                        r.m_hitNormalLocal;
                // Touching something while moving away from it or along it is no hit.
                if (n.dot(direction) >= -1e-5f) return m_closestHitFraction;
                return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
            }
        };
        Callback cb(ToBt(from), ToBt(to));
        cb.sweeper = this;
        cb.direction = ToBt(glm::normalize(to - from));
        const btTransform a(btQuaternion::getIdentity(), ToBt(from));
        const btTransform b(btQuaternion::getIdentity(), ToBt(to));
        if (soleBody) {
            // What the world's sweep does with each solid the broadphase
            // offers; the others it would offer stay clear and add nothing.
            btCollisionObject* object = const_cast<btCollisionObject*>(soleObject);
            btCollisionWorld::objectQuerySingle(&shape_, a, b, object, object->getCollisionShape(),
                                                object->getWorldTransform(), cb, 0.0f);
        } else {
            impl_.world.convexSweepTest(&shape_, a, b, cb);
        }
        Contact c;
        if (cb.hasHit()) {
            c.hit = true;
            fraction = cb.m_closestHitFraction;
            const Vec3 n = ToVec(cb.m_hitNormalWorld);
            c.normal = glm::length(n) > kTiny ? glm::normalize(n) : glm::normalize(from - to);
            c.point = ToVec(cb.m_hitPointWorld);
        }
        if (soleBody) {
            memo.valid = true;
            memo.bodyId = soleBody->id;
            memo.from = from;
            memo.to = to;
            memo.radius = shape_.getRadius();
            memo.halfHeight = shape_.getHalfHeight();
            memo.shape = soleBody->resolved;
            memo.pose = soleObject->getWorldTransform();
            memo.hit = c.hit;
            memo.normal = c.normal;
            memo.point = c.point;
            memo.fraction = c.hit ? fraction : 1.0f;
        }
        return c;
    }

    PhysicsWorld::Impl& impl_;
    const PhysicsBody& self_;
    mutable btCapsuleShape shape_;  // Bullet takes shapes by non-const pointer
    float halfHeight_;               // of the grown capsule
    Vec3 extent_;                    // half size of the grown capsule's box
    bool gathered_ = false;
    Vec3 regionMin_{0.0f};
    Vec3 regionMax_{0.0f};
};

// The rules of one move: what counts as ground and as wall.
struct Walk {
    const Sweeper& sweep;
    float cosLimit;
    float stepOffset;

    bool Walkable(const Vec3& normal) const { return normal.y >= cosLimit; }

    // Ground to stand on, for a capsule centred at `center` with feet at
    // `foot`. Step edges count only for a character that stood on the ground
    // before the move: one that climbs, not one that falls past an edge.
    bool StandsOn(const Sweeper::Contact& c, const Vec3& center, float foot, bool climbing) const {
        if (!c.hit || c.normal.y <= 0.0f) return false;
        if (Walkable(c.normal)) return true;
        if (!climbing) return false;
        // The rounded bottom comes down on the edge of a step up (higher than
        // the feet were, by no more than the step offset): look for the step's
        // top just beyond the edge.
        const float above = c.point.y - foot;
        if (above <= kContactOffset || above > stepOffset + kContactOffset) return false;
        Vec3 out = Horizontal(c.point - center);
        if (glm::length(out) < kTiny) return false;
        out = glm::normalize(out) * kEdgeProbe;
        const auto top = sweep.SurfaceBelow(c.point + out + Vec3(0.0f, 2.0f * kEdgeProbe, 0.0f), 4.0f * kEdgeProbe);
        return top && Walkable(*top);
    }

    struct Result {
        Vec3 position;
        CollisionFlags flags = CollisionFlags::None;
        bool metWall = false;      // in the side pass
        bool slidDown = false;     // the down pass met a surface too steep to stand on
    };

    Result Run(Vec3 pos, const Vec3& motion, float lift, bool wasGrounded) const {
        Result r;
        const float foot = pos.y - sweep.HalfHeight();
        const Vec3 sideways = Horizontal(motion);
        Vec3 leftover;

        // Up.
        const float rise = std::max(motion.y, 0.0f);
        const float startY = pos.y;
        if (rise + lift > 0.0f) {
            const auto c = sweep.Advance(pos, Vec3(0.0f, rise + lift, 0.0f), leftover);
            if (c.hit && pos.y - startY < rise) r.flags |= CollisionFlags::Above;
        }
        const float liftUsed = std::max(0.0f, (pos.y - startY) - rise);

        // Side.
        Vec3 remaining = sideways;
        for (int i = 0; i < kMaxSlides && glm::length(remaining) > kTiny; ++i) {
            const auto c = sweep.Advance(pos, remaining, leftover);
            if (!c.hit) break;
            Vec3 n = c.normal;
            if (Walkable(n) && c.point.y - foot <= stepOffset + kContactOffset) {
                r.flags |= CollisionFlags::Below;  // a walkable slope: slide up along it
            } else {
                r.flags |= n.y < -0.1f ? CollisionFlags::Above : CollisionFlags::Sides;
                r.metWall = true;
                // Too steep or too high to climb: it blocks like an upright wall.
                n = Horizontal(n);
                if (glm::length(n) < kTiny) break;
                n = glm::normalize(n);
            }
            remaining = leftover - glm::dot(leftover, n) * n;
            // Never slide back against the wanted direction (corners).
            if (glm::dot(remaining, sideways) <= 0.0f) break;
        }

        // Down.
        remaining = Vec3(0.0f, -(std::max(-motion.y, 0.0f) + liftUsed), 0.0f);
        for (int i = 0; i < kMaxSlides && glm::length(remaining) > kTiny; ++i) {
            const auto c = sweep.Advance(pos, remaining, leftover);
            if (!c.hit) break;
            if (StandsOn(c, pos, foot, wasGrounded)) {
                r.flags |= CollisionFlags::Below;
                break;
            }
            r.flags |= CollisionFlags::Sides;  // too steep to stand on: slide down it
            r.slidDown = true;
            remaining = leftover - glm::dot(leftover, c.normal) * c.normal;
        }

        // Ground within reach of the skin.
        if (!HasFlag(r.flags, CollisionFlags::Below)) {
            Vec3 probe = pos;
            const auto c = sweep.Advance(probe, Vec3(0.0f, -(kContactOffset + kGroundProbe), 0.0f), leftover);
            if (StandsOn(c, pos, pos.y - sweep.HalfHeight(), wasGrounded)) r.flags |= CollisionFlags::Below;
        }
        r.position = pos;
        return r;
    }
};

}  // namespace

void CharacterController::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

ColliderShape CharacterController::Shape(const Vec3&) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.axis = 1;
    s.radius = radius_;
    s.height = height_;
    return s;
}

void CharacterController::DeclareFields(Fields& f) {
    f("center", center_)("radius", radius_)("height", height_)("slopeLimit", slopeLimit_)("stepOffset", stepOffset_)(
        "skinWidth", skinWidth_);
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
    PhysicsBody* body = Body();
    if (!IsActiveAndEnabled() || !body || !std::isfinite(motion.x + motion.y + motion.z)) return CollisionFlags::None;
    PhysicsWorld::Impl& impl = World()->Internals();
    // Size changes since the last step take effect before moving.
    impl.Sync(*body);

    const float radius = body->resolved.radius;
    const float skin = std::max(skinWidth_, 2.0f * kContactOffset);
    const float grow = skin - kContactOffset;
    Sweeper sweep(impl, *body, radius + grow, body->resolved.height - 2.0f * radius,
                        0.5f * body->resolved.height + grow);
    const Walk walk{sweep, std::cos(glm::radians(std::clamp(slopeLimit_, 0.0f, 90.0f))), std::max(stepOffset_, 0.0f)};

    const Vec3 from = Object().Position() + center_;
    if (!std::isfinite(from.x + from.y + from.z)) return CollisionFlags::None;  // Sync has warned
    const bool wasGrounded = IsGrounded();
    const bool standing = motion == Vec3(0.0f);
    if (standing && still_.valid && still_.world == impl.worldChanges && still_.from == from &&
        still_.wasGrounded == wasGrounded && still_.stepOffset == stepOffset_ && still_.slopeLimit == slopeLimit_ &&
        still_.skinWidth == skinWidth_) {
        collisionFlags_ = still_.flags;
        return collisionFlags_;
    }
    // Every sweep of the move stays within this of the start: the motion
    // (sideways, then up and down), the lift up and down, and the small
    // offsets and probes of each pass.
    const float lift = std::max(stepOffset_, 0.0f);
    const float travel = 2.0f * glm::length(motion) + 2.0f * lift + 0.25f;
    if (std::isfinite(travel)) sweep.Gather(from, travel + kRecoverSlack);
    const Vec3 start = sweep.Recover(from);
    const bool lifts = wasGrounded && glm::length(Horizontal(motion)) > kTiny && walk.stepOffset > 0.0f;
    Walk::Result result = walk.Run(start, motion, lifts ? walk.stepOffset : 0.0f, wasGrounded);
    if (lifts && (result.metWall || result.slidDown)) result = walk.Run(start, motion, 0.0f, wasGrounded);

    Object().SetPosition(result.position - center_);
    impl.Place(*body, result.position);
    collisionFlags_ = result.flags;
    still_.valid = standing && result.position == from;
    if (still_.valid) {
        still_.world = impl.worldChanges;
        still_.from = from;
        still_.wasGrounded = wasGrounded;
        still_.stepOffset = stepOffset_;
        still_.slopeLimit = slopeLimit_;
        still_.skinWidth = skinWidth_;
        still_.flags = result.flags;
    }
    return result.flags;
}

}  // namespace engine
