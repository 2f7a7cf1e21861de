#pragma once
// Inside the physics module only: the Bullet collision world behind
// PhysicsWorld. No public header includes this file.
//
// Trigger contacts are kept per pair of (trigger, solid) colliders whose
// bounding boxes overlap in Bullet's broadphase: the broadphase tells us when
// such a pair appears or goes away, and the exact overlap test runs only for
// pairs that are new or have a member that moved since the last step. In a
// scene where nothing moves, a step costs one look at each collider's object.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/scene/lifetime.h"

namespace engine {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

struct ContactPair;

// One collider in the world.
struct PhysicsBody {
    // The local transform of the collider's object and of each ancestor, as
    // of the last sync: a change anywhere along the chain moves the collider.
    struct Link {
        const SceneObject* object;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };

    Collider* collider = nullptr;
    std::uint32_t id = 0;  // order of entering the world; never reused
    bool trigger = false;
    btCollisionObject object;
    std::unique_ptr<btConvexShape> shape;
    ColliderShape resolved;  // what `shape` was built from
    std::uint32_t shapeVersion = 0;
    Vec3 position{0.0f};  // pose of the volume's centre
    Quat rotation = IdentityQuat();
    std::vector<Link> chain;
    bool moved = false;  // listed in Impl::moved
    bool badPoseReported = false;
    std::vector<ContactPair*> pairs;
    // Its leaf in Impl::layerTrees[treeLayer], while that tree is kept.
    btDbvtNode* layerLeaf = nullptr;
    int treeLayer = -1;
    std::size_t index = 0;  // in Impl::bodies and Impl::watches
    std::uint64_t syncMark = 0;  // Impl::syncCount when last listed to sync
    // The last exact test of this volume against a sphere query (a search
    // repeated from a place that has not moved): the sphere, the pose and
    // volume tested, and whether they overlapped.
    struct SphereMemo {
        bool valid = false;
        bool overlaps = false;
        Vec3 center{0.0f};
        float radius = 0.0f;
        btTransform pose;
        ColliderShape shape;
    } sphereMemo;

    // True when `point` lies inside the volume (surface included).
    bool Contains(const Vec3& point) const;
};

struct ContactPair {
    PhysicsBody* trigger = nullptr;
    PhysicsBody* other = nullptr;
    bool touching = false;
    bool dirty = false;  // listed in Impl::dirty: test again at the next step
    bool alive = true;   // false once the broadphase dropped it (while still listed as dirty)
    std::uint64_t enteredStep = 0;
    // Runtime::ComponentSetVersion() + 1 when no component of either object
    // was found to want stays (0: not known). Components only lose their
    // wish for stays, so the answer holds until a component joins the scene.
    std::uint64_t noStaysAt = 0;
    std::size_t touchingIndex = 0;
};

enum class ContactEvent { Enter, Stay, Exit };

struct ContactReport {
    ContactEvent event;
    Weak<Collider> trigger;
    Weak<Collider> other;
    std::uint32_t triggerId;
    std::uint32_t otherId;
};

// Whether two resolved volumes are the same (they build the same shape).
bool SameShape(const ColliderShape& a, const ColliderShape& b);

// Colliders of `a` and `b` never touch each other when the objects are the
// same or one is an ancestor of the other.
bool SameHierarchy(const SceneObject& a, const SceneObject& b);

// What the step's sync reads for every body, kept in one dense array so that
// a scene where little moves costs one look at each object: a root object's
// local transform as of the last sync. Bodies on child objects (`root`
// false) always compare their whole chain.
struct PoseWatch {
    const SceneObject* object = nullptr;
    Vec3 position{0.0f};
    Quat rotation = IdentityQuat();
    Vec3 scale{1.0f};
    bool root = false;
    bool shapeChanged = true;  // a size, the centre or the trigger flag was set
};

// Bullet's pair cache, told that every pair in it is one the world tracks
// (the filter admits no others) and that none holds a collision algorithm:
// a body leaving the world then drops its own pairs instead of Bullet
// scanning every pair of the world.
class TrackedPairCache : public btHashedOverlappingPairCache {
public:
    void cleanProxyFromPairs(btBroadphaseProxy*, btDispatcher*) override {}
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
};

struct PhysicsWorld::Impl : public btOverlapFilterCallback, public btOverlappingPairCallback {
    explicit Impl(Runtime& runtime);
    ~Impl() override;

    // btOverlapFilterCallback: the broadphase keeps trigger-solid pairs only.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    // btOverlappingPairCallback: pairs appearing and going away.
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    PhysicsBody* AddBody(Collider& collider);
    void RemoveBody(PhysicsBody* body);
    // Re-reads the pose and volume when anything changed; true if it did.
    bool Sync(PhysicsBody& body);
    void SyncAll();
    // Places a body at a new pose (the character controller after a move).
    void Place(PhysicsBody& body, const Vec3& position);
    void MarkMoved(PhysicsBody& body);
    // Copies the body's own link of its chain into its watch.
    void Watch(const PhysicsBody& body);
    void ShapeChanged(PhysicsBody& body) {
        if (watches[body.index].shapeChanged) return;
        watches[body.index].shapeChanged = true;
        shapeChanged.push_back(&body);
    }
    // Every body whose pose or volume may have changed: all of them, or
    // those on the objects the runtime lists as moved and their descendants.
    void CollectMoved(const SceneObject& object);
    void SyncEvery();
    // Each body's broadphase handle carries its object's layer bit as its
    // filter group, so that a query's layer test needs only the handle the
    // broadphase hands it; brought up to date before each query.
    void RefreshLayers();
    static int LayerGroup(const PhysicsBody& body) {
        return static_cast<int>(LayerBit(body.collider->Object().Layer()));
    }
    std::uint64_t layersSeen = ~std::uint64_t{0};
    // Per layer, a tree of the broadphase boxes of the bodies on it, for rays
    // that look at a few layers only (an enemy's sight): they walk those
    // trees, not the broadphase's, where the boxes of a crowd on a layer
    // they ignore lie in their way. A layer's tree is kept from the first
    // ray that asks for it on; null until then.
    static constexpr int kMostTreeLayers = 4;
    std::array<std::unique_ptr<btDbvt>, 32> layerTrees;
    // Puts the body's leaf in the tree of its broadphase handle's layer, or
    // takes it out (no handle, or the tree not kept).
    void PlaceInLayerTree(PhysicsBody& body);
    void LeaveLayerTree(PhysicsBody& body);
    btDbvt& LayerTree(int layer);
    // Bullet's ray test over the bodies whose handles' groups meet `mask`.
    void RayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
                 std::uint32_t mask);
    void Step();
    // Builds the tree of still boxes anew once it has doubled since the last build.
    void RebuildStillTree();
    bool Touching(const ContactPair& pair);

    ContactPair* NewPair(PhysicsBody* trigger, PhysicsBody* other);
    void DropPair(ContactPair* pair, bool report);
    void SetTouching(ContactPair* pair, bool touching);
    ContactReport Report(ContactEvent event, const ContactPair& pair) const;
    void Deliver(const ContactReport& report);

    static PhysicsBody* BodyOf(const btBroadphaseProxy* proxy);
    static PhysicsBody* BodyOf(const btCollisionObject* object);

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    TrackedPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    Runtime& runtime;
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<PoseWatch> watches;
    std::vector<PhysicsBody*> shapeChanged;  // their watch has shapeChanged set
    std::vector<SceneObject*> movedObjects;
    std::vector<PhysicsBody*> toSync;
    std::uint64_t syncCount = 0;
    std::uint32_t nextId = 1;
    std::uint64_t stepCount = 0;
    // Changes whenever a body enters or leaves the world or takes a new pose
    // or volume: a query asked again while it stays the same has the same answer.
    std::uint64_t worldChanges = 0;
    // Leaves of the broadphase's tree of still boxes when it was last built
    // top-down (at most its size now).
    int stillTreeBuilt = 0;
    // The body leaving the world right now: its pairs end without a report.
    PhysicsBody* leaving = nullptr;
    bool tearingDown = false;

    std::vector<std::unique_ptr<ContactPair>> pairStorage;
    std::vector<ContactPair*> freePairs;
    std::vector<ContactPair*> dirty;
    std::vector<ContactPair*> touching;
    std::vector<PhysicsBody*> moved;
    // The solids around a character controller's move (its own scratch list).
    std::vector<const btBroadphaseProxy*> nearbySolids;
    // A character controller's last sweep against a single solid (a
    // character standing still probes the ground below it every frame): the
    // capsule, its path, the solid's id, volume and pose, and what it met.
    struct SweepMemo {
        bool valid = false;
        float radius = 0.0f;
        float halfHeight = 0.0f;
        Vec3 from{0.0f};
        Vec3 to{0.0f};
        std::uint32_t bodyId = 0;
        ColliderShape shape;
        btTransform pose;
        bool hit = false;
        float fraction = 1.0f;
        Vec3 normal{0.0f};
        Vec3 point{0.0f};
    } sweepMemo;
    // Exits found outside the evaluation (pairs the broadphase dropped after
    // a move); reported with the next step's exits.
    std::vector<ContactReport> pendingExits;
};

}  // namespace engine
