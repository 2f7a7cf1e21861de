// Index of this file (search for "[SECTION] Name"):
//   Helpers
//   Impl: the collision world behind the interface
//   World: the calls of PhysicsWorld
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_world.h"

namespace engine {
namespace {

// Smallest size a volume gets (zero or negative sizes are taken as this).
constexpr float kMinExtent = 1e-4f;
// Bullet rounds box corners by its collision margin; a small margin keeps the
// rounding invisible without making its distance algorithms fragile.
constexpr float kBoxMargin = 0.01f;

// Expects sizes that went through Sanitized. Bullet's capsules take the distance between the cap
// centres, not the full height: height 2 with radius 0.5 gives a cylinder of 1.
std::unique_ptr<btConvexShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            const float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            // At most a quarter of the thinnest half extent, so a thin box keeps a core inside its
            // margin: 0.02 gives a margin of 0.005, 1.0 gives 0.01.
            box->setMargin(std::min(kBoxMargin, 0.25f * smallest));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape::Kind::Capsule: {
            const float cylinder = s.height - 2.0f * s.radius;
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
            return std::make_unique<btCapsuleShape>(s.radius, cylinder);
        }
    }
    return nullptr;
}

// NaN and infinity become 0, which Sanitized then raises to its minimum sizes.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// Clamps what a collider reports into sizes Bullet can work with.
ColliderShape Sanitized(ColliderShape s) {
    s.halfExtents = glm::max(glm::abs(Vec3(Finite(s.halfExtents.x), Finite(s.halfExtents.y), Finite(s.halfExtents.z))),
                             Vec3(kMinExtent));
    s.radius = std::max(std::abs(Finite(s.radius)), kMinExtent);
    // Uses the radius already cleaned above, so the cylinder length in MakeShape cannot go
    // negative: height 0.6 with radius 0.5 becomes 1.0.
    s.height = std::max(std::abs(Finite(s.height)), 2.0f * s.radius);
    s.axis = std::clamp(s.axis, 0, 2);
    return s;
}

// Surfaces that merely touch (a zone standing on the ground) do not overlap.
constexpr float kTouchTolerance = 1e-4f;

// Whether a stay of the pair reaches anyone: a component of either object
// that has not told it has no use for stays. Most contacts (a zone on the
// ground it stands on) have none, and their stays are not even listed.
bool WantsStays(const ContactPair& pair) {
    for (const PhysicsBody* body : {pair.trigger, pair.other}) {
        const SceneObject& object = body->collider->Object();
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            const Component* c = object.ComponentAt(i);
            if (!c->Destroyed() && c->WantsTriggerStay()) return true;
        }
    }
    return false;
}

// Ids are handed out in order of entry, so delivery order does not depend on pointers or on how
// the pair lists were shuffled.
bool ReportOrder(const ContactReport& a, const ContactReport& b) {
    return a.triggerId != b.triggerId ? a.triggerId < b.triggerId : a.otherId < b.otherId;
}

}  // namespace

// [SECTION] Helpers

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height &&
           a.axis == b.axis;
}

bool SameHierarchy(const SceneObject& a, const SceneObject& b) {
    // One object must be the other or its ancestor; two siblings under the same parent do not
    // count.
    return &a == &b || a.IsDescendantOf(&b) || b.IsDescendantOf(&a);
}

bool PhysicsBody::Contains(const Vec3& point) const {
    // Brings the point into the body's own frame; the conjugate is the inverse only for a unit
    // quaternion.
    const Vec3 local = glm::conjugate(rotation) * (point - position);
    switch (resolved.kind) {
        case ColliderShape::Kind::Box:
            return std::abs(local.x) <= resolved.halfExtents.x && std::abs(local.y) <= resolved.halfExtents.y &&
                   std::abs(local.z) <= resolved.halfExtents.z;
        case ColliderShape::Kind::Sphere:
            return glm::length(local) <= resolved.radius;
        case ColliderShape::Kind::Capsule: {
            // Half the segment between the cap centres: height 2 and radius 0.5 give 0.5.
            // Sanitized keeps it from going below zero, which the clamp needs.
            const float half = 0.5f * resolved.height - resolved.radius;
            Vec3 nearest(0.0f);
            nearest[resolved.axis] = std::clamp(local[resolved.axis], -half, half);
            return glm::length(local - nearest) <= resolved.radius;
        }
    }
    return false;
}

// AddBody stores the body as user pointer; an object without one, such as the probe of
// OverlapSphere, gives null.
PhysicsBody* PhysicsWorld::Impl::BodyOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
}

PhysicsBody* PhysicsWorld::Impl::BodyOf(const btBroadphaseProxy* proxy) {
    return proxy ? BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) : nullptr;
}

// [SECTION] Impl: the collision world behind the interface

PhysicsWorld::Impl::Impl(Runtime& owner) : runtime(owner) {
    // Poses are pushed to the broadphase only when they change (Sync).
    world.setForceUpdateAllAabbs(false);
    // A moving collider's box in the broadphase tree reaches ahead by half
    // its last move, so one that keeps moving the same way stays inside it
    // for a while: the tree is neither re-fitted nor searched for new pairs
    // on every step (pairs only say where to run the exact test).
    broadphase.setVelocityPrediction(1.0f);
    // Boxes that stopped moving go to the tree of still ones. Bullet then
    // re-balances a share of that whole tree on every step, which makes a
    // step's cost grow with the size of the level; instead the tree is
    // rebuilt at once whenever it has doubled (RebuildStillTree).
    broadphase.m_fupdates = 0;
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    cache->setOverlapFilterCallback(this);
    cache->setInternalGhostPairCallback(this);
}

PhysicsWorld::Impl::~Impl() {
    // Take every body out while this object is whole: Bullet reports the
    // pairs it drops to the callbacks above.
    tearingDown = true;
    while (!bodies.empty()) RemoveBody(bodies.back().get());
    // The cache must not call back into this object while its members are being destroyed.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(nullptr);
}

// Only a trigger with a solid makes a pair. Two solids or two triggers are turned away here, so
// they cost no shape test and cause no reports.
bool PhysicsWorld::Impl::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const PhysicsBody* a = BodyOf(proxy0);
    const PhysicsBody* b = BodyOf(proxy1);
    return a && b && a->trigger != b->trigger;
}

// Bullet passes the proxies in no useful order; NewPair wants the trigger first. The cache keeps
// its own pair and ignores the null returned here.
btBroadphasePair* PhysicsWorld::Impl::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    PhysicsBody* a = BodyOf(proxy0);
    PhysicsBody* b = BodyOf(proxy1);
    if (a && b && a->trigger != b->trigger) {
        if (a->trigger) {
            NewPair(a, b);
        } else {
            NewPair(b, a);
        }
    }
    return nullptr;
}

void* PhysicsWorld::Impl::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher*) {
    PhysicsBody* a = BodyOf(proxy0);
    PhysicsBody* b = BodyOf(proxy1);
    if (!a || !b) return nullptr;
    // Search the shorter list: a large trigger zone may hold many pairs.
    PhysicsBody* shorter = a->pairs.size() <= b->pairs.size() ? a : b;
    PhysicsBody* partner = shorter == a ? b : a;
    for (ContactPair* p : shorter->pairs) {
        if (p->trigger == partner || p->other == partner) {
            // A body being taken out, or a world being torn down, ends its contacts without exit
            // reports; boxes that merely drifted apart do report.
            const bool silent = tearingDown || a == leaving || b == leaving;
            // DropPair edits the very list this loop walks, so the loop has to end right after it.
            DropPair(p, !silent);
            break;
        }
    }
    return nullptr;
}

void PhysicsWorld::Impl::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher*) {
    PhysicsBody* body = BodyOf(proxy);
    if (!body) return;
    while (!body->pairs.empty()) DropPair(body->pairs.back(), !(tearingDown || body == leaving));
}

// Pairs are pooled: a dropped one is reset and reused before a new one is allocated. pairStorage
// owns them all; the other lists hold plain pointers.
ContactPair* PhysicsWorld::Impl::NewPair(PhysicsBody* trigger, PhysicsBody* other) {
    ContactPair* p;
    if (freePairs.empty()) {
        pairStorage.push_back(std::make_unique<ContactPair>());
        p = pairStorage.back().get();
    } else {
        p = freePairs.back();
        freePairs.pop_back();
        *p = ContactPair{};
    }
    p->trigger = trigger;
    p->other = other;
    // A pair only means that the bounding boxes overlap. Starting dirty makes the next Step test
    // the real shapes even if neither body moves again.
    p->dirty = true;
    dirty.push_back(p);
    trigger->pairs.push_back(p);
    other->pairs.push_back(p);
    return p;
}

void PhysicsWorld::Impl::DropPair(ContactPair* pair, bool report) {
    if (pair->touching) {
        // Captured before the bodies are cleared below, because Report reads both. The report
        // waits in pendingExits until a Step collects it.
        if (report) pendingExits.push_back(Report(ContactEvent::Exit, *pair));
        SetTouching(pair, false);
    }
    for (PhysicsBody* body : {pair->trigger, pair->other}) {
        auto& list = body->pairs;
        auto it = std::find(list.begin(), list.end(), pair);
        if (it != list.end()) {
            *it = list.back();
            // The last entry has filled the gap, so a body's pair list keeps no order.
            list.pop_back();
        }
    }
    pair->alive = false;
    pair->trigger = nullptr;
    pair->other = nullptr;
    // A pair still listed as dirty is recycled when that list is worked off.
    if (!pair->dirty) freePairs.push_back(pair);
}

// Keeps `touching` dense, with each pair knowing its slot, so removal needs no search. Dropping A
// from [A, B, C] leaves [C, B] and sets C's index to 0.
void PhysicsWorld::Impl::SetTouching(ContactPair* pair, bool now) {
    if (pair->touching == now) return;
    pair->touching = now;
    if (now) {
        pair->touchingIndex = touching.size();
        touching.push_back(pair);
    } else {
        ContactPair* last = touching.back();
        touching[pair->touchingIndex] = last;
        last->touchingIndex = pair->touchingIndex;
        touching.pop_back();
    }
}

// Reports hold weak references and ids, not bodies, because a callback may destroy a collider or
// re-enter it before its report is delivered. The pair must still have both bodies.
ContactReport PhysicsWorld::Impl::Report(ContactEvent event, const ContactPair& pair) const {
    return ContactReport{event, Weak<Collider>(pair.trigger->collider), Weak<Collider>(pair.other->collider),
                         pair.trigger->id, pair.other->id};
}

PhysicsBody* PhysicsWorld::Impl::AddBody(Collider& collider) {
    auto owned = std::make_unique<PhysicsBody>();
    PhysicsBody* body = owned.get();
    body->collider = &collider;
    body->id = nextId++;
    body->trigger = collider.IsTrigger();
    body->index = bodies.size();
    body->object.setUserPointer(body);
    if (body->trigger) body->object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    bodies.push_back(std::move(owned));
    watches.emplace_back();
    ++worldChanges;
    // Build the shape and pose before Bullet sees the object.
    body->shapeVersion = collider.ShapeVersion() + 1;
    Sync(*body);
    world.addCollisionObject(&body->object, LayerGroup(*body), btBroadphaseProxy::AllFilter);
    PlaceInLayerTree(*body);
    return body;
}

void PhysicsWorld::Impl::RemoveBody(PhysicsBody* body) {
    ++worldChanges;
    leaving = body;
    LeaveLayerTree(*body);
    world.removeCollisionObject(&body->object);  // drops its pairs through the callbacks, silently
    leaving = nullptr;
    while (!body->pairs.empty()) DropPair(body->pairs.back(), false);
    if (body->moved) std::erase(moved, body);
    std::erase(shapeChanged, body);
    const std::size_t index = body->index;
    if (index + 1 != bodies.size()) {
        bodies[index] = std::move(bodies.back());
        bodies[index]->index = index;
        watches[index] = watches.back();
    }
    bodies.pop_back();
    watches.pop_back();
}

bool PhysicsWorld::Impl::Sync(PhysicsBody& body) {
    const Collider& c = *body.collider;
    bool changed = body.shapeVersion != c.ShapeVersion();
    std::size_t depth = 0;
    for (const SceneObject* o = &c.Object(); o && !changed; o = o->Parent(), ++depth) {
        if (depth == body.chain.size()) {
            changed = true;
            break;
        }
        const PhysicsBody::Link& link = body.chain[depth];
        changed = link.object != o || link.position != o->LocalPosition() || link.rotation != o->LocalRotation() ||
                  link.scale != o->LocalScale();
    }
    if (!changed && depth != body.chain.size()) changed = true;
    if (!changed) return false;
    ++worldChanges;

    body.chain.clear();
    for (const SceneObject* o = &c.Object(); o; o = o->Parent()) {
        body.chain.push_back({o, o->LocalPosition(), o->LocalRotation(), o->LocalScale()});
    }
    const SceneObject& obj = c.Object();
    Vec3 scale(1.0f);
    Vec3 position;
    Quat rotation = IdentityQuat();
    if (c.IsUpright()) {
        position = obj.Position() + c.Center();
    } else {
        scale = glm::abs(obj.LossyScale());
        rotation = obj.Rotation();
        position = obj.Position() + rotation * (scale * c.Center());
    }
    if (!std::isfinite(position.x + position.y + position.z) ||
        !std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w)) {
        // Bullet's broadphase breaks on such a pose: keep the last good one
        // (the origin for a collider that never had one).
        if (!body.badPoseReported) {
            Log::Warning("physics", "'" + obj.Name() + "' has a position or rotation that is not a number; its " +
                                        c.TypeName() + " stays where it was");
            body.badPoseReported = true;
        }
        if (body.shape) return false;
        position = body.position;
        rotation = body.rotation;
    }
    body.position = position;
    body.rotation = rotation;
    const ColliderShape resolved = Sanitized(c.Shape(scale));
    if (!body.shape || !SameShape(resolved, body.resolved)) {
        body.resolved = resolved;
        body.shape = MakeShape(resolved);
        body.object.setCollisionShape(body.shape.get());
    }
    body.shapeVersion = c.ShapeVersion();
    Watch(body);
    body.object.setWorldTransform(btTransform(ToBt(body.rotation), ToBt(body.position)));
    if (body.object.getBroadphaseHandle()) {
        world.updateSingleAabb(&body.object);
        PlaceInLayerTree(body);
        MarkMoved(body);
    }
    return true;
}

void PhysicsWorld::Impl::Place(PhysicsBody& body, const Vec3& position) {
    ++worldChanges;
    body.position = position;
    body.chain.clear();
    for (const SceneObject* o = &body.collider->Object(); o; o = o->Parent()) {
        body.chain.push_back({o, o->LocalPosition(), o->LocalRotation(), o->LocalScale()});
    }
    Watch(body);
    body.object.setWorldTransform(btTransform(ToBt(body.rotation), ToBt(body.position)));
    world.updateSingleAabb(&body.object);
    PlaceInLayerTree(body);
    MarkMoved(body);
}

// Copies the first chain link into the compact array SyncAll scans. The chain must not be empty.
void PhysicsWorld::Impl::Watch(const PhysicsBody& body) {
    PoseWatch& w = watches[body.index];
    const PhysicsBody::Link& own = body.chain.front();
    w.object = own.object;
    w.position = own.position;
    w.rotation = own.rotation;
    w.scale = own.scale;
    // Without a parent the object's own local pose decides everything; otherwise SyncAll has to
    // compare the whole chain.
    w.root = body.chain.size() == 1;
    w.shapeChanged = false;
}

void PhysicsWorld::Impl::MarkMoved(PhysicsBody& body) {
    // The flag keeps a body from being listed twice and tells RemoveBody whether to search the
    // list.
    if (body.moved) return;
    body.moved = true;
    moved.push_back(&body);
}

namespace {

// The collider's object and its ancestors are the ones of the last sync,
// with the same local poses.
bool SameChain(const PhysicsBody& body) {
    const SceneObject* o = body.chain.empty() ? nullptr : body.chain.front().object;
    for (const PhysicsBody::Link& link : body.chain) {
        // When the hierarchy is now shorter than the chain, `o` is null here and the pointer
        // comparison fails before anything reads through it.
        if (o != link.object || o->LocalPosition() != link.position || o->LocalRotation() != link.rotation ||
            o->LocalScale() != link.scale) {
            return false;
        }
        o = o->Parent();
    }
    // An object left over means that a parent was added above the old root.
    return o == nullptr;
}

}  // namespace

void PhysicsWorld::Impl::SyncEvery() {
    // The loop is bound by fetching each object from memory: ask for the
    // objects a few entries ahead while comparing this one. A size or centre
    // that changed is flagged in the watch (ShapeChanged), so an unchanged
    // body is known without reading its collider.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < watches.size(); ++i) {
        if (i + kAhead < watches.size()) {
            __builtin_prefetch(&watches[i + kAhead].object->LocalPosition());
            if (!watches[i + kAhead].root) __builtin_prefetch(bodies[i + kAhead]->chain.data());
        }
        const PoseWatch& w = watches[i];
        const SceneObject* o = w.object;
        if (!w.shapeChanged) {
            if (w.root) {
                if (!o->Parent() && o->LocalPosition() == w.position && o->LocalRotation() == w.rotation &&
                    o->LocalScale() == w.scale) {
                    continue;
                }
            } else if (SameChain(*bodies[i])) {
                continue;
            }
        }
        Sync(*bodies[i]);
    }
    shapeChanged.clear();
    for (std::size_t i = 0; i < watches.size(); ++i) {
        if (watches[i].shapeChanged) shapeChanged.push_back(bodies[i].get());  // a bad pose kept it
    }
}

void PhysicsWorld::Impl::CollectMoved(const SceneObject& object) {
    // The object's bodies are those of its colliders in the world.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const Collider* collider = ComponentAs<Collider>(object.ComponentAt(i));
        PhysicsBody* body = collider ? BodyOfCollider(*collider) : nullptr;
        if (!body || body->syncMark == syncCount) continue;
        body->syncMark = syncCount;
        toSync.push_back(body);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectMoved(*object.Child(i));
}

void PhysicsWorld::Impl::SyncAll() {
    // A pose changes only through the object setters, which list the object
    // with the runtime: only bodies on listed objects (or below them) and
    // bodies whose volume changed can need a sync. When much of the scene
    // moved, looking at every body costs less.
    runtime.TakeMovedObjects(movedObjects);
    if (movedObjects.size() + shapeChanged.size() > watches.size() / 8) {
        SyncEvery();
        return;
    }
    ++syncCount;
    toSync.clear();
    for (const SceneObject* o : movedObjects) CollectMoved(*o);
    for (PhysicsBody* body : shapeChanged) {
        if (body->syncMark == syncCount) continue;
        body->syncMark = syncCount;
        toSync.push_back(body);
    }
    shapeChanged.clear();
    // In the order of a sync of every body.
    std::sort(toSync.begin(), toSync.end(), [](const PhysicsBody* a, const PhysicsBody* b) { return a->index < b->index; });
    for (PhysicsBody* body : toSync) {
        Sync(*body);
        if (watches[body->index].shapeChanged) shapeChanged.push_back(body);  // a bad pose kept it
    }
}

bool PhysicsWorld::Impl::Touching(const ContactPair& pair) {
    const PhysicsBody& a = *pair.trigger;
    const PhysicsBody& b = *pair.other;
    // A trigger does not report its own object, its ancestors or its descendants.
    if (SameHierarchy(a.collider->Object(), b.collider->Object())) return false;
    // GJK on the shapes' cores; Bullet's convex shapes are their core grown
    // by the margin (spheres and capsules: a point or segment grown by the
    // radius), so the shapes overlap when the cores come closer than the two
    // margins, or meet.
    const btTransform& ta = a.object.getWorldTransform();
    const btTransform& tb = b.object.getWorldTransform();
    btGjkEpaSolver2::sResults result;
    if (btGjkEpaSolver2::Distance(a.shape.get(), ta, b.shape.get(), tb, tb.getOrigin() - ta.getOrigin(), result)) {
        // Spheres of radius 0.5 and 0.3 have points as cores, so they count as touching when the
        // centres are closer than 0.8 - 0.0001 = 0.7999.
        return result.distance < a.shape->getMargin() + b.shape->getMargin() - kTouchTolerance;
    }
    // Distance also fails when the cores themselves meet, which is a sure overlap.
    if (result.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    // GJK gave up (degenerate shapes): ask Bullet's general contact test.
    struct Overlap : btCollisionWorld::ContactResultCallback {
        bool found = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() < -kTouchTolerance) found = true;
            return 0.0f;
        }
    } overlap;
    world.contactPairTest(&pair.trigger->object, &pair.other->object, overlap);
    return overlap.found;
}

// Bullet's own version scans the whole cache. This one follows the body's pair list, so the cost
// of taking a body out depends on its own pairs.
void TrackedPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    PhysicsBody* body = PhysicsWorld::Impl::BodyOf(proxy);
    if (!body) {
        btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
        return;
    }
    while (!body->pairs.empty()) {
        const ContactPair* p = body->pairs.back();
        const std::size_t before = body->pairs.size();
        // Reaches Impl::removeOverlappingPair, which drops the pair from both bodies.
        removeOverlappingPair(p->trigger->object.getBroadphaseHandle(), p->other->object.getBroadphaseHandle(),
                              dispatcher);
        assert(body->pairs.size() < before && "a pair the world tracks is missing from Bullet's cache");
        // Where assert is compiled out, this keeps a pair missing from the cache from causing an
        // endless loop.
        if (body->pairs.size() >= before) break;
    }
}

void PhysicsWorld::Impl::RefreshLayers() {
    if (layersSeen == SceneObject::LayerVersion()) return;
    for (const auto& body : bodies) {
        btBroadphaseProxy* proxy = body->object.getBroadphaseHandle();
        if (!proxy) continue;
        const int group = LayerGroup(*body);
        if (proxy->m_collisionFilterGroup == group) continue;
        proxy->m_collisionFilterGroup = group;
        PlaceInLayerTree(*body);
    }
    layersSeen = SceneObject::LayerVersion();
}

namespace {

int LayerOfGroup(int group) {
    const auto bits = static_cast<std::uint32_t>(group);
    return bits == 0 ? -1 : static_cast<int>(__builtin_ctz(bits));
}

}  // namespace

void PhysicsWorld::Impl::LeaveLayerTree(PhysicsBody& body) {
    if (!body.layerLeaf) return;
    layerTrees[static_cast<std::size_t>(body.treeLayer)]->remove(body.layerLeaf);
    body.layerLeaf = nullptr;
    body.treeLayer = -1;
}

void PhysicsWorld::Impl::PlaceInLayerTree(PhysicsBody& body) {
    const btBroadphaseProxy* proxy = body.object.getBroadphaseHandle();
    const int layer = proxy ? LayerOfGroup(proxy->m_collisionFilterGroup) : -1;
    if (body.layerLeaf && body.treeLayer != layer) LeaveLayerTree(body);
    if (layer < 0 || !layerTrees[static_cast<std::size_t>(layer)]) return;
    btDbvt& tree = *layerTrees[static_cast<std::size_t>(layer)];
    btDbvtVolume box = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    if (body.layerLeaf) {
        tree.update(body.layerLeaf, box);
    } else {
        body.layerLeaf = tree.insert(box, &body);
        body.treeLayer = layer;
    }
}

btDbvt& PhysicsWorld::Impl::LayerTree(int layer) {
    std::unique_ptr<btDbvt>& tree = layerTrees[static_cast<std::size_t>(layer)];
    if (!tree) {
        tree = std::make_unique<btDbvt>();
        for (const auto& body : bodies) {
            const btBroadphaseProxy* proxy = body->object.getBroadphaseHandle();
            if (proxy && LayerOfGroup(proxy->m_collisionFilterGroup) == layer) PlaceInLayerTree(*body);
        }
        tree->optimizeTopDown();
    }
    return *tree;
}

void PhysicsWorld::Impl::RayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
                                 std::uint32_t mask) {
    if (std::popcount(mask) > kMostTreeLayers) {
        world.rayTest(from, to, result);
        return;
    }
    // What Bullet's own ray test does with each box the ray meets.
    struct Visit : btDbvt::ICollide {
        btTransform fromPose;
        btTransform toPose;
        btCollisionWorld::RayResultCallback* result = nullptr;
        void Process(const btDbvtNode* leaf) override {
            if (result->m_closestHitFraction == btScalar(0)) return;
            auto* body = static_cast<PhysicsBody*>(leaf->data);
            if (!result->needsCollision(body->object.getBroadphaseHandle())) return;
            btCollisionWorld::rayTestSingle(fromPose, toPose, &body->object, body->object.getCollisionShape(),
                                            body->object.getWorldTransform(), *result);
        }
    } visit;
    visit.fromPose.setIdentity();
    visit.fromPose.setOrigin(from);
    visit.toPose.setIdentity();
    visit.toPose.setOrigin(to);
    visit.result = &result;
    for (std::uint32_t bits = mask; bits != 0; bits &= bits - 1) {
        const btDbvt& tree = LayerTree(static_cast<int>(__builtin_ctz(bits)));
        if (tree.m_root) btDbvt::rayTest(tree.m_root, from, to, visit);
    }
}

void PhysicsWorld::Impl::RebuildStillTree() {
    btDbvt& still = broadphase.m_sets[1];
    stillTreeBuilt = std::min(stillTreeBuilt, still.m_leaves);
    if (still.m_leaves <= 2 * stillTreeBuilt + 32) return;
    still.optimizeTopDown();
    stillTreeBuilt = still.m_leaves;
}

void PhysicsWorld::Impl::Step() {
    ++stepCount;
    SyncAll();
    // Drops pairs whose boxes no longer overlap (reported as exits).
    broadphase.calculateOverlappingPairs(&dispatcher);
    RebuildStillTree();
    for (PhysicsBody* body : moved) {
        body->moved = false;
        for (ContactPair* p : body->pairs) {
            if (!p->dirty) {
                p->dirty = true;
                dirty.push_back(p);
            }
        }
    }
    moved.clear();

    std::vector<ContactReport> exits;
    exits.swap(pendingExits);
    std::vector<ContactReport> enters;
    for (ContactPair* p : dirty) {
        p->dirty = false;
        if (!p->alive) {
            freePairs.push_back(p);
            continue;
        }
        const bool now = Touching(*p);
        if (now == p->touching) continue;
        SetTouching(p, now);
        if (now) {
            p->enteredStep = stepCount;
            enters.push_back(Report(ContactEvent::Enter, *p));
        } else {
            exits.push_back(Report(ContactEvent::Exit, *p));
        }
    }
    dirty.clear();
    std::vector<ContactReport> stays;
    const std::uint64_t components = runtime.ComponentSetVersion() + 1;
    for (ContactPair* p : touching) {
        if (p->enteredStep == stepCount || p->noStaysAt == components) continue;
        if (WantsStays(*p)) {
            stays.push_back(Report(ContactEvent::Stay, *p));
        } else {
            p->noStaysAt = components;
        }
    }
    std::sort(exits.begin(), exits.end(), ReportOrder);
    std::sort(enters.begin(), enters.end(), ReportOrder);
    std::sort(stays.begin(), stays.end(), ReportOrder);
    for (const auto* group : {&exits, &enters, &stays}) {
        for (const ContactReport& r : *group) Deliver(r);
    }
}

void PhysicsWorld::Impl::Deliver(const ContactReport& r) {
    // Only a callback can end a collider or take it out of the world, so the
    // pair is checked again after each one.
    auto valid = [&r] {
        const Collider* t = r.trigger.Get();
        const Collider* o = r.other.Get();
        return t && o && t->WorldId() == r.triggerId && o->WorldId() == r.otherId;
    };
    if (!valid()) return;
    for (int side = 0; side < 2; ++side) {
        Collider& self = side == 0 ? *r.trigger.Get() : *r.other.Get();
        Collider& other = side == 0 ? *r.other.Get() : *r.trigger.Get();
        SceneObject& object = self.Object();
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            Component* c = object.ComponentAt(i);
            if (r.event == ContactEvent::Stay && !c->WantsTriggerStay()) continue;
            if (c->Destroyed() || !c->Started() || !c->IsActiveAndEnabled()) continue;
            switch (r.event) {
                case ContactEvent::Enter: c->OnTriggerEnter(other); break;
                case ContactEvent::Stay: c->OnTriggerStay(other); break;
                case ContactEvent::Exit: c->OnTriggerExit(other); break;
            }
            if (!valid()) return;
        }
    }
}

// [SECTION] World: the calls of PhysicsWorld

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime)) {}

PhysicsWorld::~PhysicsWorld() {
    // Colliders can outlive the world. Clearing their links first keeps a later OnDisable or
    // destructor from calling into a deleted world.
    for (auto& body : impl_->bodies) {
        body->collider->world_ = nullptr;
        body->collider->body_ = nullptr;
    }
    impl_.reset();
}

void PhysicsWorld::Step() { impl_->Step(); }

// Lets queries see objects moved since the last step. No reports are delivered; the moved bodies
// stay marked for the next Step.
void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

std::size_t PhysicsWorld::ColliderCount() const { return impl_->bodies.size(); }

// Counts pairs whose shapes overlapped when last tested, not those whose boxes alone overlap.
std::size_t PhysicsWorld::ContactCount() const { return impl_->touching.size(); }

void PhysicsWorld::Add(Collider& collider) {
    if (collider.body_) return;
    collider.world_ = this;
    collider.body_ = impl_->AddBody(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (!collider.body_ || collider.world_ != this) return;
    // Ends contacts silently. Once the body link is cleared, reports still waiting for this
    // collider fail the id check in Deliver.
    impl_->RemoveBody(collider.body_);
    collider.body_ = nullptr;
    collider.world_ = nullptr;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggers triggers) {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0.0f) ||
        !std::isfinite(origin.x + origin.y + origin.z)) {
        return std::nullopt;
    }
    const float reach = std::min(maxDistance, kMaxRayLength);
    const Vec3 dir = direction / length;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * reach);

    struct Ray : btCollisionWorld::ClosestRayResultCallback {
        Ray(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
        std::uint32_t mask = kAllLayers;
        bool hitTriggers = false;
        Vec3 start{0.0f};
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if ((mask & static_cast<std::uint32_t>(proxy->m_collisionFilterGroup)) == 0) return false;  // its layer
            const PhysicsBody* body = Impl::BodyOf(proxy);
            if (!body || (body->trigger && !hitTriggers)) return false;
            // A ray from inside a volume (an eye inside its own body) does not see it.
            return !body->Contains(start);
        }
    } ray(from, to);
    ray.mask = layerMask;
    ray.hitTriggers = triggers == QueryTriggers::Collide;
    ray.start = origin;
    impl_->RefreshLayers();
    impl_->RayTest(from, to, ray, layerMask);
    if (!ray.hasHit()) return std::nullopt;

    RaycastHit hit;
    hit.collider = Impl::BodyOf(ray.m_collisionObject)->collider;
    hit.point = ToVec(ray.m_hitPointWorld);
    const Vec3 n = ToVec(ray.m_hitNormalWorld);
    hit.normal = glm::length(n) > 0.0f ? glm::normalize(n) : -dir;
    hit.distance = ray.m_closestHitFraction * reach;
    return hit;
}

namespace {

// Whether the segment from `a` to `b` passes through the box (in doubles,
// far from the float noise of the world's own test).
bool SegmentThroughBox(const Vec3& a, const Vec3& b, const Vec3& lo, const Vec3& hi) {
    double enter = 0.0;
    double leave = 1.0;
    for (int i = 0; i < 3; ++i) {
        const double from = a[i];
        const double d = static_cast<double>(b[i]) - from;
        if (lo[i] > hi[i]) return false;
        if (d == 0.0) {
            if (from < lo[i] || from > hi[i]) return false;
            continue;
        }
        double t0 = (lo[i] - from) / d;
        double t1 = (hi[i] - from) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

bool BoxesApart(const Vec3& lo, const Vec3& hi, const btVector3& min, const btVector3& max) {
    return lo.x > max.x() || lo.y > max.y() || lo.z > max.z() || hi.x < min.x() || hi.y < min.y() || hi.z < min.z();
}

}  // namespace

void PhysicsWorld::Raycasts(const Vec3& origin, std::span<const Ray> rays, std::span<std::optional<RaycastHit>> hits,
                            std::uint32_t layerMask, QueryTriggers triggers) {
    // Each ray is answered from the colliders around all of them, tested one
    // by one, when that answer is sure to be the world's own: a collider
    // whose box the ray clearly misses cannot be hit, one it clearly passes
    // through is one the world would test, and the nearest hit is the
    // world's when no other collider is hit at the very same distance. A
    // ray near the edge of a box, or with two equal hits, asks the world.
    // Clearance from a box that rules out a hit (Bullet's ray tests resolve
    // to about 0.0001).
    constexpr float kSure = 0.005f;
    assert(hits.size() >= rays.size());
    const bool hitTriggers = triggers == QueryTriggers::Collide;
    struct Cast {
        bool valid = false;
        float reach = 0.0f;
        Vec3 dir{0.0f};
        Vec3 to{0.0f};
    };
    std::vector<Cast> casts(rays.size());
    const bool originOk = std::isfinite(origin.x + origin.y + origin.z);
    Vec3 lo = origin;
    Vec3 hi = origin;
    bool any = false;
    for (std::size_t i = 0; i < rays.size(); ++i) {
        hits[i].reset();
        const float length = glm::length(rays[i].direction);
        if (!originOk || !(length > 1e-12f) || !std::isfinite(length) || !(rays[i].maxDistance > 0.0f)) continue;
        Cast& c = casts[i];
        c.valid = true;
        c.reach = std::min(rays[i].maxDistance, kMaxRayLength);
        c.dir = rays[i].direction / length;
        c.to = origin + c.dir * c.reach;
        lo = glm::min(lo, c.to);
        hi = glm::max(hi, c.to);
        any = true;
    }
    if (!any) return;

    struct Collect : btBroadphaseAabbCallback {
        std::uint32_t mask = kAllLayers;
        bool hitTriggers = false;
        Vec3 start{0.0f};
        std::vector<PhysicsBody*> found;
        bool process(const btBroadphaseProxy* proxy) override {
            // As Raycast's filter.
            if ((mask & static_cast<std::uint32_t>(proxy->m_collisionFilterGroup)) == 0) return true;
            PhysicsBody* body = Impl::BodyOf(proxy);
            if (!body || (body->trigger && !hitTriggers)) return true;
            if (!body->Contains(start)) found.push_back(body);
            return true;
        }
    } collect;
    collect.mask = layerMask;
    collect.hitTriggers = hitTriggers;
    collect.start = origin;
    impl_->RefreshLayers();
    impl_->broadphase.aabbTest(ToBt(lo - Vec3(kSure)), ToBt(hi + Vec3(kSure)), collect);
    // In world order, so that a run does not depend on the broadphase's tree.
    std::sort(collect.found.begin(), collect.found.end(),
              [](const PhysicsBody* a, const PhysicsBody* b) { return a->id < b->id; });

    for (std::size_t i = 0; i < rays.size(); ++i) {
        const Cast& c = casts[i];
        if (!c.valid) continue;
        const btVector3 from = ToBt(origin);
        const btVector3 to = ToBt(c.to);
        const Vec3 segLo = glm::min(origin, c.to) - Vec3(kSure);
        const Vec3 segHi = glm::max(origin, c.to) + Vec3(kSure);
        btTransform fromTrans;
        fromTrans.setIdentity();
        fromTrans.setOrigin(from);
        btTransform toTrans;
        toTrans.setIdentity();
        toTrans.setOrigin(to);
        bool unsure = false;
        bool tie = false;
        std::optional<btCollisionWorld::ClosestRayResultCallback> best;
        for (PhysicsBody* body : collect.found) {
            const btBroadphaseProxy* proxy = body->object.getBroadphaseHandle();
            if (BoxesApart(segLo, segHi, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
            if (!SegmentThroughBox(origin, c.to, ToVec(proxy->m_aabbMin) + Vec3(kSure),
                                   ToVec(proxy->m_aabbMax) - Vec3(kSure))) {
                unsure = true;
                break;
            }
            btCollisionWorld::ClosestRayResultCallback one(from, to);
            btCollisionWorld::rayTestSingle(fromTrans, toTrans, &body->object, body->object.getCollisionShape(),
                                            body->object.getWorldTransform(), one);
            if (!one.hasHit()) continue;
            if (best && one.m_closestHitFraction == best->m_closestHitFraction) tie = true;
            if (!best || one.m_closestHitFraction < best->m_closestHitFraction) {
                best = one;
                tie = false;
            }
        }
        if (unsure || tie) {
            hits[i] = Raycast(origin, rays[i].direction, rays[i].maxDistance, layerMask, triggers);
            continue;
        }
        if (!best) continue;
        RaycastHit hit;
        hit.collider = Impl::BodyOf(best->m_collisionObject)->collider;
        hit.point = ToVec(best->m_hitPointWorld);
        const Vec3 n = ToVec(best->m_hitNormalWorld);
        hit.normal = glm::length(n) > 0.0f ? glm::normalize(n) : -c.dir;
        hit.distance = best->m_closestHitFraction * c.reach;
        hits[i] = hit;
    }
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                                   QueryTriggers triggers) {
    return OverlapSphere(center, radius, {}, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   const std::function<bool(const Collider&)>& accept,
                                                   std::uint32_t layerMask, QueryTriggers triggers) {
    std::vector<Collider*> out;
    if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(center.x + center.y + center.z)) return out;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

    struct Query : btCollisionWorld::ContactResultCallback {
        std::uint32_t mask = kAllLayers;
        bool hitTriggers = true;
        const btCollisionObject* probe = nullptr;
        const std::function<bool(const Collider&)>* accept = nullptr;
        Vec3 center{0.0f};
        float radius = 0.0f;
        std::vector<PhysicsBody*> found;
        mutable std::vector<PhysicsBody*> tested;  // exact tests run, to remember
        mutable std::vector<PhysicsBody*> known;   // overlapping as last time
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if ((mask & static_cast<std::uint32_t>(proxy->m_collisionFilterGroup)) == 0) return false;  // its layer
            PhysicsBody* body = Impl::BodyOf(proxy);
            if (!body || (body->trigger && !hitTriggers)) return false;
            if (*accept && !(*accept)(*body->collider)) return false;
            const PhysicsBody::SphereMemo& m = body->sphereMemo;
            if (m.valid && m.center == center && m.radius == radius && SameShape(m.shape, body->resolved) &&
                m.pose == body->object.getWorldTransform()) {
                if (m.overlaps) known.push_back(body);
                return false;
            }
            tested.push_back(body);
            return true;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            if (cp.getDistance() >= -kTouchTolerance) return 0.0f;
            const btCollisionObject* hit = a->getCollisionObject() == probe ? b->getCollisionObject()
                                                                             : a->getCollisionObject();
            if (PhysicsBody* body = Impl::BodyOf(hit)) found.push_back(body);
            return 0.0f;
        }
    } query;
    query.mask = layerMask;
    query.hitTriggers = triggers == QueryTriggers::Collide;
    query.probe = &probe;
    query.accept = &accept;
    query.center = center;
    query.radius = radius;
    impl_->RefreshLayers();
    impl_->world.contactTest(&probe, query);
    // The exact test depends only on the sphere, the volume and its pose.
    for (PhysicsBody* body : query.tested) {
        PhysicsBody::SphereMemo& m = body->sphereMemo;
        m.valid = true;
        m.overlaps = std::find(query.found.begin(), query.found.end(), body) != query.found.end();
        m.center = center;
        m.radius = radius;
        m.pose = body->object.getWorldTransform();
        m.shape = body->resolved;
    }
    query.found.insert(query.found.end(), query.known.begin(), query.known.end());

    std::sort(query.found.begin(), query.found.end(),
              [](const PhysicsBody* a, const PhysicsBody* b) { return a->id < b->id; });
    query.found.erase(std::unique(query.found.begin(), query.found.end()), query.found.end());
    out.reserve(query.found.size());
    for (PhysicsBody* body : query.found) out.push_back(body->collider);
    return out;
}

}  // namespace engine
