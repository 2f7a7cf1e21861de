// Ray casts and sphere overlaps.
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <span>

#include "engine/physics/character_controller.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::Physics;
using engine::QueryTriggers;

// Checks what ray casts and sphere overlaps return, comparing hits by object name and by distances
// worked out from the shapes placed. Single rays go through Physics::Raycast, batches through the
// world's Raycasts, which fills a caller's span of results, and volumes through OverlapSphere,
// whose list Names turns into strings without changing its order. A moved object is seen by a
// query after SyncTransforms or a physics step, so the tests call one of them between a change of
// pose and the query. Layer changes and switching off are queried straight away.
std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders) {
    std::vector<std::string> out;
    for (const engine::Collider* c : colliders) out.push_back(c->Object().Name());
    return out;
}

TEST_F(PhysicsTest, ARayReportsTheFirstSolidWithinItsLength) {
    Box("far", {0, 0, 10}, {1, 1, 1});
    // Placed after the far box, so an answer that followed creation order instead of distance
    // would name the wrong one.
    auto* nearBox = Box("near", {0, 0, 5}, {1, 1, 1});

    // The near face lies at z = 5 - 0.5 = 4.5. Distance is in world units, not in multiples of the
    // direction: with a direction of length 3 the latter would give 1.5.
    const auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 3});  // direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, nearBox);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    // The face at 4.5 lies between these two lengths, so 4.4 falls short and 4.6 reaches it. A
    // direction of zero length gives no hit rather than an error, and a ray pointing away finds
    // nothing behind it.
    EXPECT_EQ(HitName(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f)), "nothing");
    EXPECT_EQ(HitName(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.6f)), "near");
    EXPECT_EQ(HitName(Physics::Raycast({0, 0, 0}, {0, 0, 0})), "nothing");
    EXPECT_EQ(HitName(Physics::Raycast({0, 0, 0}, {0, 0, -1})), "nothing");
}

TEST_F(PhysicsTest, RaysFilterByLayerTriggerAndWhatIsInTheWorld) {
    // Near faces along the ray are zone 1.5, fence 3.5, crate 5.5 and wall 7.5, so the name that
    // comes back tells exactly which objects were passed over.
    Box("zone", {0, 0, 2}, {1, 1, 1}, /*trigger=*/true);
    auto* fence = Box("fence", {0, 0, 4}, {1, 1, 1});
    fence->Object().SetLayer(8);
    auto* crate = Box("crate", {0, 0, 6}, {1, 1, 1});
    Box("wall", {0, 0, 8}, {1, 1, 1});
    Box("body", {0, 0, 0}, {1, 1, 1});  // the ray starts inside it: an eye in its own body

    struct Case {
        const char* name;
        std::uint32_t mask;
        QueryTriggers triggers;
        const char* expected;
    };
    // The -1 case converts to a mask with every bit set, so layer 8 is in it and the fence is
    // found just as with kAllLayers.
    const Case cases[] = {
        {"triggers are skipped by default", engine::kAllLayers, QueryTriggers::Ignore, "fence"},
        {"unless asked for", engine::kAllLayers, QueryTriggers::Collide, "zone"},
        {"a mask without the fence's layer", ~engine::LayerBit(8), QueryTriggers::Ignore, "crate"},
        {"a mask of the fence's layer alone", engine::LayerBit(8), QueryTriggers::Ignore, "fence"},
        {"a mask of a layer nobody uses", engine::LayerBit(3), QueryTriggers::Collide, "nothing"},
        {"a designer's -1 mask", static_cast<std::uint32_t>(-1), QueryTriggers::Ignore, "fence"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitName(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, c.mask, c.triggers)), c.expected) << c.name;
    }

    // A layer changed after the queries above counts at once, for every kind of query.
    fence->Object().SetLayer(3);
    // No step or SyncTransforms comes between the layer change and these queries; unlike a pose, a
    // layer must not wait for one.
    EXPECT_EQ(HitName(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::LayerBit(8))), "nothing");
    EXPECT_EQ(HitName(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::LayerBit(3))), "fence");
    const engine::PhysicsWorld::Ray ray{{0, 0, 1}, 100.0f};
    std::optional<engine::RaycastHit> hit;
    // A batch of one ray, with a single optional as the place for its answer.
    world.Raycasts({0, 0, 0}, std::span(&ray, 1), std::span(&hit, 1), engine::LayerBit(3));
    EXPECT_EQ(HitName(hit), "fence");
    // The optional still holds the fence from the call above, so a miss has to clear its slot and
    // not merely leave it unwritten.
    world.Raycasts({0, 0, 0}, std::span(&ray, 1), std::span(&hit, 1), engine::LayerBit(8));
    EXPECT_EQ(HitName(hit), "nothing");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 4}, 0.2f, engine::LayerBit(8)).size(), 0u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 4}, 0.2f, engine::LayerBit(3)).size(), 1u);

    // One leaves by its collider, the other by its object. Both must drop out of queries at once,
    // which leaves the wall as the first solid.
    fence->SetEnabled(false);
    crate->Object().SetActive(false);
    EXPECT_EQ(HitName(Physics::Raycast({0, 0, 0}, {0, 0, 1})), "wall");
}

TEST_F(PhysicsTest, VolumesFollowRotationScaleAndCentre) {
    struct Case {
        const char* name;
        std::function<void(engine::SceneObject&)> build;  // the target at the origin
        Vec3 from, direction;
        float distance;
    };
    const Case cases[] = {
        {"box turned a quarter about y, stretched along z",
         [](engine::SceneObject& o) {
             // The quarter turn lays local z along world x. The depth there is 1 * 3 = 3, so the
             // face is at x = -1.5 and the ray from -10 travels 8.5. The width of 2 would give 9
             // instead.
             o.SetRotation(engine::EulerDegrees({0, 90, 0}));
             o.SetLocalScale({1, 1, 3});
             o.AddComponent<engine::BoxCollider>()->SetSize({2, 1, 1});
         },
         {-10, 0, 0}, {1, 0, 0}, 8.5f},
        {"box centre offset in the turned frame, scaled by the parent",
         [](engine::SceneObject& o) {
             // The ray comes from +x and stops at x = 3, the offset of 2 plus a half size of 1
             // after scaling, hence 10 - 3 = 7. An offset left unscaled would give 8, and one left
             // unturned would give 9.
             o.SetRotation(engine::EulerDegrees({0, 90, 0}));
             o.SetLocalScale(Vec3(2.0f));
             auto* box = o.AddComponent<engine::BoxCollider>();
             box->SetCenter({0, 0, 1});  // 2 units along world x after scale and turn
         },
         {10, 0, 0}, {-1, 0, 0}, 7.0f},
        {"sphere takes the largest scale axis",
         [](engine::SceneObject& o) {
             // The radius becomes 0.5 * 3 = 1.5 in all directions, also along x where the scale is
             // 1, so the ray travels 10 - 1.5 = 8.5.
             o.SetLocalScale({1, 3, -2});
             o.AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
         },
         {-10, 0, 0}, {1, 0, 0}, 8.5f},
        {"capsule along x reaches its ends",
         [](engine::SceneObject& o) {
             // Height counts the round ends: 4 units reach from x = -2 to 2, so the ray travels 8.
             // If the ends were added on top, it would stop sooner.
             auto* c = o.AddComponent<engine::CapsuleCollider>();
             c->SetDirection(engine::CapsuleDirection::X);
             c->SetHeight(4.0f);
         },
         {-10, 0, 0}, {1, 0, 0}, 8.0f},
        {"capsule along x is thin across",
         [](engine::SceneObject& o) {
             // The same capsule met from the side: only the default radius of 0.5 stands in the
             // way, which gives 10 - 0.5 = 9.5.
             auto* c = o.AddComponent<engine::CapsuleCollider>();
             c->SetDirection(engine::CapsuleDirection::X);
             c->SetHeight(4.0f);
         },
         {0, -10, 0}, {0, 1, 0}, 9.5f},
        {"capsule shorter than its width is a sphere",
         [](engine::SceneObject& o) {
             // A height of 0.5 is less than the width of 2, so the radius decides and the hit
             // comes at 10 - 1 = 9. Half the height would give 9.75.
             auto* c = o.AddComponent<engine::CapsuleCollider>();
             c->SetRadius(1.0f);
             c->SetHeight(0.5f);
         },
         {0, -10, 0}, {0, 1, 0}, 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* target = Place("target", {0, 0, 0});
        c.build(*target);
        // The builders change rotation and scale after the object exists, so the new pose has to
        // be handed to the world before the ray is cast.
        Physics::SyncTransforms();
        const auto hit = Physics::Raycast(c.from, c.direction);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, c.distance, 0.02f);
        runtime.Destroy(target);
        // Destroying waits for a frame. Without this one the old target would still stand at the
        // origin when the next case casts its ray; a frame of zero length takes no physics step.
        runtime.Frame(0.0f);
    }
}

TEST_F(PhysicsTest, QueriesSeeObjectsMovedSinceTheLastStepAfterASync) {
    auto* crate = Box("crate", {0, 0, 5}, {1, 1, 1});
    crate->Object().SetPosition({0, 0, 8});
    // The object is already at z = 8, but the world still answers from z = 5: 4.5 before the sync
    // and 7.5 after it. Code that moves objects and queries in the same frame must sync first.
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 4.5f, 1e-3f);
    Physics::SyncTransforms();
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 7.5f, 1e-3f);
}

// A ray that looks at a few layers walks a tree of those layers' bodies of its
// own: every change to a body after that tree is first built must reach it.
TEST_F(PhysicsTest, ARayOnAFewLayersSeesEveryChangeMadeAfterItsFirstLook) {
    constexpr int kSeen = 6;
    // Two layers, 6 and 7, so that a body can move from one seen layer to the other without
    // leaving the mask.
    const std::uint32_t mask = engine::LayerBit(kSeen) | engine::LayerBit(kSeen + 1);
    // The crowd fills the ray's path from z = 0.9 to about 3.8, nearer than all the other bodies,
    // so a ray that failed to skip layer 2 would name it first.
    for (int i = 0; i < 10; ++i) {  // a crowd on a layer the ray ignores, across its way
        Box("crowd", {0, 0, 1.0f + 0.3f * static_cast<float>(i)}, {0.2f, 0.2f, 0.2f})->Object().SetLayer(2);
    }
    auto* post = Box("post", {5, 0, 9}, {1, 1, 1});  // off the ray
    post->Object().SetLayer(kSeen);
    // Joins the name with the distance in rounded tenths, so one string checks both: a post whose
    // face is at 8.5 reads "post 85".
    const auto seen = [&] {
        Physics::SyncTransforms();
        const auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, mask);
        if (!hit) return std::string("nothing");
        return hit->collider->Object().Name() + " " + std::to_string(std::lround(hit->distance * 10));
    };
    EXPECT_EQ(seen(), "nothing");  // the first look builds the tree

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* expected;
    };
    engine::BoxCollider* added = nullptr;
    // Created after the first look, so the walker itself is already a late addition that the tree
    // has to take in.
    auto* walker = Place("walker", {3, 0, 5.5f})->AddComponent<engine::CharacterController>();
    walker->Object().SetLayer(kSeen);
    // The steps build on each other and must keep this order. The post stays grown to z = 7.5 from
    // the third one on, so "post 75" is what the ray falls back to whenever something nearer goes
    // away. The lambdas capture by reference because `added` is null until its step fills it, and
    // no step uses it after the one that destroys it.
    const Step steps[] = {
        {"moved onto the ray", [&] { post->Object().SetPosition({0, 0, 9}); }, "post 85"},
        {"moved beside it", [&] { post->Object().SetPosition({2, 0, 9}); }, "nothing"},
        {"grown across it", [&] { post->SetSize({5, 1, 3}); }, "post 75"},
        {"a character walked onto the ray", [&] { walker->Move({-3, 0, 0}); }, "walker 50"},
        {"and off it", [&] { walker->Move({3, 0, 0}); }, "post 75"},
        {"a body added on the layer",
         [&] {
             added = Box("added", {0, 0, 4}, {1, 1, 1});
             added->Object().SetLayer(kSeen);
         },
         "added 35"},
        {"its layer left for an ignored one", [&] { added->Object().SetLayer(3); }, "post 75"},
        {"its layer the other seen one", [&] { added->Object().SetLayer(kSeen + 1); }, "added 35"},
        {"disabled", [&] { added->SetEnabled(false); }, "post 75"},
        {"enabled again", [&] { added->SetEnabled(true); }, "added 35"},
        {"destroyed", [&] { runtime.Destroy(&added->Object()); runtime.Frame(0.0f); }, "post 75"},
        {"a crowd member joining a seen layer", [&] { runtime.Find("crowd")->SetLayer(kSeen + 1); }, "crowd 9"},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(seen(), step.expected) << step.what;
    }
}

TEST_F(PhysicsTest, RaysCastTogetherAnswerAsEachAlone) {
    Box("wall", {3, 0, 0}, {0.4f, 3, 6});
    Box("twin-a", {-3, 0, 0}, {1, 1, 1});  // two boxes in one place: equal hits
    Box("twin-b", {-3, 0, 0}, {1, 1, 1});
    Box("zone", {0, 0, 3}, {2, 2, 2}, /*trigger=*/true);
    Box("around", {0, 0, 0}, {0.5f, 0.5f, 0.5f});  // holds the origin: never hit
    // The one object put on layer 5, so the three masks below mean everything, the ball alone, and
    // everything but the ball.
    Sphere("ball", {0, 0, -4}, 1.0f)->Object().SetLayer(5);
    Box("post", {2, 0, 2}, {0.5f, 4, 0.5f})->Object().SetRotation(engine::EulerDegrees({0, 30, 0}));
    Box("ledge", {-2, -0.5f, -2}, {1, 1, 1});  // top face level with the origin: rays graze it
    Box("ground", {0, -1.5f, 0}, {20, 1, 20});

    std::vector<engine::PhysicsWorld::Ray> rays;
    // Directions go round the circle in 7.5 degree turns. The level rays have lengths from 2 to 6,
    // so some stop short of what others reach; the tilted ones have no limit and a direction that
    // is not unit length.
    for (int i = 0; i < 48; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 48.0f;
        rays.push_back({Vec3(std::cos(a), 0, std::sin(a)), 2.0f + static_cast<float>(i % 5)});
        rays.push_back({Vec3(std::cos(a), -0.3f, std::sin(a)), std::numeric_limits<float>::infinity()});
    }
    rays.push_back({Vec3(0, -1, 0), 5.0f});
    rays.push_back({Vec3(0, 0, 0), 5.0f});   // no direction
    rays.push_back({Vec3(1, 0, 0), -1.0f});  // no length
    std::vector<std::optional<engine::RaycastHit>> together(rays.size());
    int hits = 0;
    // The result array is used again for all six passes, so an answer left over from an earlier
    // mask would show up as a difference from the single ray.
    for (const std::uint32_t mask : {engine::kAllLayers, engine::LayerBit(5), ~engine::LayerBit(5)}) {
        for (const QueryTriggers triggers : {QueryTriggers::Ignore, QueryTriggers::Collide}) {
            world.Raycasts({0, 0, 0}, rays, together, mask, triggers);
            for (std::size_t i = 0; i < rays.size(); ++i) {
                SCOPED_TRACE(i);
                const auto alone = Physics::Raycast({0, 0, 0}, rays[i].direction, rays[i].maxDistance, mask, triggers);
                // Must be an ASSERT: once the names agree and the single ray has hit, the batch's
                // optional is known to hold a value and can be read below.
                ASSERT_EQ(HitName(together[i]), HitName(alone));
                if (!alone) continue;
                ++hits;
                // Compared exactly, not with a tolerance: the batch has to give the very same
                // values as the single ray, including which of the twins wins.
                EXPECT_EQ(together[i]->point, alone->point);
                EXPECT_EQ(together[i]->normal, alone->normal);
                EXPECT_EQ(together[i]->distance, alone->distance);
            }
        }
    }
    // Two misses also agree, so without a floor on the hits the test could pass while finding
    // nothing.
    EXPECT_GT(hits, 40);
}

TEST_F(PhysicsTest, ASphereOverlapListsWhatIsInsideOnceInWorldOrder) {
    Sphere("edge-out", {4.6f, 0, 0}, 0.5f);  // 0.1 beyond a radius-4 query
    Sphere("edge-in", {-4.4f, 0, 0}, 0.5f);
    Box("camp", {0, 0, 0}, {50, 50, 50}, /*trigger=*/true);  // holds the whole query sphere
    auto* tree = Box("tree", {0, 0, 2}, {1, 3, 1});
    tree->Object().SetLayer(5);
    Box("ground", {0, -1, 0}, {20, 1, 20});
    Place("player", {1, 0, 1})->AddComponent<engine::CharacterController>();
    Sphere("hidden", {0, 0, 0}, 1.0f)->Object().SetActive(false);

    // Triggers are listed by default here, while Raycast skips them. The camp counts although the
    // query sphere touches none of its faces, and the order is the order of creation, not of
    // distance.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 4.0f)),
              (std::vector<std::string>{"edge-in", "camp", "tree", "ground", "player"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 4.0f, engine::kAllLayers, QueryTriggers::Ignore)),
              (std::vector<std::string>{"edge-in", "tree", "ground", "player"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 4.0f, engine::LayerBit(5))), std::vector<std::string>{"tree"});
    // A zero radius gives an empty list, even though the point lies inside the camp.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 0.0f)), std::vector<std::string>{});

    // A filter keeps only what it accepts, still tested exactly and in world order.
    const auto notGround = [](const engine::Collider& c) { return c.Object().Name() != "ground"; };
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 4.0f, notGround, engine::kAllLayers, QueryTriggers::Ignore)),
              (std::vector<std::string>{"edge-in", "tree", "player"}));
    // "edge-out" passes this filter by name but is still left out, since its surface starts at
    // 4.1: the filter narrows the result and does not replace the overlap test.
    const auto edges = [](const engine::Collider& c) { return c.Object().Name().starts_with("edge"); };
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 4.0f, edges)), std::vector<std::string>{"edge-in"});
}

TEST_F(PhysicsTest, ARepeatedSphereOverlapSeesVolumesThatChanged) {
    // A bar near the query's edge: inside its bounding box in every case.
    auto* bar = Box("bar", {1.5f, 0, 1.5f}, {0.1f, 0.1f, 1.0f});
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
    };
    // The bar's nearest edge is at x = 1.45, z = 1.0, about 1.76 from the origin, so a radius of 2
    // finds it. Moved, it is about 2.04 away, shrunk 2.05 and turned 2.07: each change takes it
    // just outside, where only an exact test on fresh data sees the difference.
    const Case cases[] = {
        {"moved", [&] { bar->Object().SetPosition({1.7f, 0, 1.7f}); },
         [&] { bar->Object().SetPosition({1.5f, 0, 1.5f}); }},
        {"shrunk", [&] { bar->SetSize({0.1f, 0.1f, 0.1f}); }, [&] { bar->SetSize({0.1f, 0.1f, 1.0f}); }},
        {"turned", [&] { bar->Object().SetRotation(engine::EulerDegrees({0, -45, 0})); },
         [&] { bar->Object().SetRotation(engine::IdentityQuat()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings the undo of the case before into the world, so each case starts with the bar
        // inside.
        Step();
        EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.0f)), std::vector<std::string>{"bar"});
        c.change();
        Step();
        EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.0f)), std::vector<std::string>{});
        c.undo();
    }
    Step();
    // The bar is back at 1.76, just beyond 1.7. With the centre shifted to z = 0.2 it is about
    // 1.66 away. Both queries follow a similar one over an unchanged world, so neither may get the
    // other's answer.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.7f)), std::vector<std::string>{}) << "a smaller sphere";
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0.2f}, 2.0f)), std::vector<std::string>{"bar"}) << "moved";
}

}  // namespace
}  // namespace physics_test
