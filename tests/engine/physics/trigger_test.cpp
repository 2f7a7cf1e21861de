// Trigger contacts through the manual clock: one Frame(kFixedStep) is one step.
#include <cmath>
#include <functional>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using Reports = std::vector<std::string>;

// Drives trigger contacts one physics step at a time and compares the enter, stay and exit lines
// that listeners write with the exact list expected. A test places a trigger and a solid, attaches
// listeners, steps, and empties the shared list with Take, so each comparison covers the steps
// since the one before. Poses set between steps take effect in the next step. ContactCount is
// checked beside the reports in several tests, because a contact can exist with nobody listening
// to it.
TEST_F(PhysicsTest, EnterStayExitReachBothObjectsAtTheEdgeOfTheVolume) {
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
    auto* ball = Sphere("ball", {-3, 0, 0}, 0.25f);
    Listen(&zone->Object());
    Listen(&ball->Object());

    Step();
    EXPECT_EQ(Take(), Reports{});

    // The ball's surface 0.05 short of the zone's face, then 0.05 inside it.
    ball->Object().SetPosition({-1.3f, 0, 0});
    Step();
    EXPECT_EQ(Take(), Reports{});
    ball->Object().SetPosition({-1.2f, 0, 0});
    Step();
    // Both objects hear of the contact, the trigger's first. The step that enters reports no stay;
    // stays begin with the next one.
    EXPECT_EQ(Take(), (Reports{"zone enter ball", "ball enter zone"}));
    Step(2);
    EXPECT_EQ(Take(), (Reports{"zone stay ball", "ball stay zone", "zone stay ball", "ball stay zone"}));
    // One contact for the pair, although two objects are told about it.
    EXPECT_EQ(world.ContactCount(), 1u);

    ball->Object().SetPosition({0.5f, 0.3f, 0});  // moving inside is still a stay
    Step();
    EXPECT_EQ(Take(), (Reports{"zone stay ball", "ball stay zone"}));

    ball->Object().SetPosition({3, 0, 0});
    Step();
    // An exit is reported once, and the contact is gone from the count afterwards.
    EXPECT_EQ(Take(), (Reports{"zone exit ball", "ball exit zone"}));
    Step();
    EXPECT_EQ(Take(), Reports{});
    EXPECT_EQ(world.ContactCount(), 0u);
}

// Writes down enters only: its stays are the base one's, which asks for no more.
class EnterLog : public engine::ComponentOf<EnterLog> {
public:
    // Has to be set before the first enter arrives, since the handler writes through it without a
    // check.
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(engine::Collider& other) override {
        out->push_back(Object().Name() + " enter " + other.Object().Name());
    }
};

TEST_F(PhysicsTest, AContactNobodyWantsStaysOfGetsThemOnceAComponentThatWantsThemJoins) {
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
    auto* ball = Sphere("ball", {0, 0, 0}, 0.25f);
    zone->Object().AddComponent<EnterLog>()->out = &reports;
    // The first step enters; the other two would report stays if the zone's component had a
    // handler of its own for them.
    Step(3);
    EXPECT_EQ(Take(), Reports{"zone enter ball"});  // no stays: nobody wants them
    // Joins while the contact is running: the ball gets stays from the next step on but no enter,
    // because the contact began earlier. The zone's component still gets none.
    Listen(&ball->Object());
    Step(2);
    EXPECT_EQ(Take(), (Reports{"ball stay zone", "ball stay zone"}));
    // A component joining elsewhere in the scene changes nothing for the pair.
    runtime.CreateObject("elsewhere")->AddComponent<EnterLog>()->out = &reports;
    Step();
    EXPECT_EQ(Take(), Reports{"ball stay zone"});
}

TEST_F(PhysicsTest, LeavingTheWorldInsideEndsTheContactSilentlyAndComingBackEntersAgain) {
    struct Case {
        const char* name;
        std::function<void(engine::Collider& zone, engine::Collider& ball)> leave;
        std::function<void(engine::Collider& zone, engine::Collider& ball)> comeBack;  // none: gone for good
    };
    // The pair can end by either collider, its object, a parent, or a change of kind: once the
    // ball is a trigger, two triggers are left, and those make no contact. A null comeBack marks
    // the cases in which the collider no longer exists.
    const Case cases[] = {
        {"ball disabled", [](auto&, auto& b) { b.SetEnabled(false); },
         [](auto&, auto& b) { b.SetEnabled(true); }},
        {"ball deactivated", [](auto&, auto& b) { b.Object().SetActive(false); },
         [](auto&, auto& b) { b.Object().SetActive(true); }},
        {"ball's parent deactivated", [](auto&, auto& b) { b.Object().Parent()->SetActive(false); },
         [](auto&, auto& b) { b.Object().Parent()->SetActive(true); }},
        {"zone disabled", [](auto& z, auto&) { z.SetEnabled(false); },
         [](auto& z, auto&) { z.SetEnabled(true); }},
        {"ball turned into a trigger", [](auto&, auto& b) { b.SetTrigger(true); },
         [](auto&, auto& b) { b.SetTrigger(false); }},
        {"ball's object destroyed", [](auto&, auto& b) { b.Object().GetRuntime()->Destroy(&b.Object()); }, nullptr},
        {"ball collider destroyed", [](auto&, auto& b) { b.GetRuntime().Destroy(&b); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime fresh;  // each case in a scene of its own
        auto* zone = fresh.CreateObject("zone")->AddComponent<engine::BoxCollider>();
        zone->SetTrigger(true);
        // The zone reaches 2 units each way and the ball sits at its centre, so no case ends the
        // contact by movement.
        zone->SetSize({4, 4, 4});
        auto* holder = fresh.CreateObject("holder");
        // The ball hangs under a holder so that one case can switch it off through its parent.
        auto* ball = fresh.CreateObject("ball", holder)->AddComponent<engine::SphereCollider>();
        for (engine::SceneObject* o : {&zone->Object(), &ball->Object()}) o->AddComponent<ContactLog>()->out = &reports;
        fresh.Frame(engine::Clock::kFixedStep);
        ASSERT_EQ(Take(), (Reports{"zone enter ball", "ball enter zone"}));

        c.leave(*zone, *ball);
        fresh.Frame(0.0f);  // a frame without a step: deferred destroys happen here
        // Two steps: the first would show an exit, the second a stay of a contact that had not
        // been dropped.
        fresh.Frame(engine::Clock::kFixedStep);
        fresh.Frame(engine::Clock::kFixedStep);
        EXPECT_EQ(Take(), Reports{});
        EXPECT_EQ(fresh.Service<engine::PhysicsWorld>().ContactCount(), 0u);
        // Also keeps the code below from touching a ball that has been destroyed.
        if (!c.comeBack) continue;

        c.comeBack(*zone, *ball);
        fresh.Frame(engine::Clock::kFixedStep);
        fresh.Frame(engine::Clock::kFixedStep);
        // Coming back counts as a new contact, so it enters before it stays. The zone is told
        // first even when the zone was the one that left and came back.
        EXPECT_EQ(Take(), (Reports{"zone enter ball", "ball enter zone", "zone stay ball", "ball stay zone"}));
    }
}

TEST_F(PhysicsTest, OnlyTriggersMeetingSolidsOfOtherObjectsReport) {
    struct Case {
        const char* name;
        std::function<void(PhysicsTest&)> build;
    };
    // The shapes overlap in all five cases, so it is the kind of collider, the owner or the
    // enabled state that prevents the contact, not distance.
    const Case cases[] = {
        {"two triggers",
         [](PhysicsTest& t) {
             t.Box("a", {0, 0, 0}, {2, 2, 2}, true);
             t.Sphere("b", {0.5f, 0, 0}, 0.5f, true);
         }},
        {"two solids",
         [](PhysicsTest& t) {
             t.Box("a", {0, 0, 0}, {2, 2, 2});
             t.Sphere("b", {0.5f, 0, 0}, 0.5f);
         }},
        {"trigger and solid on one object",
         [](PhysicsTest& t) {
             // The second collider goes on the same object, and an object does not report contact
             // with itself.
             auto* a = t.Box("a", {0, 0, 0}, {2, 2, 2}, true);
             a->Object().AddComponent<engine::SphereCollider>();
         }},
        {"trigger on a child of the solid's object",
         [](PhysicsTest& t) {
             // The solid sits on the parent and the trigger on its child. They are two objects,
             // yet a sensor attached to a body must not report that body.
             auto* body = t.Box("a", {0, 0, 0}, {1, 2, 1});
             engine::SceneObject* sensor = t.Place("b", {0, 0, 0}, &body->Object());
             sensor->AddComponent<engine::SphereCollider>()->SetTrigger(true);
         }},
        {"solid switched off before the first step",
         [](PhysicsTest& t) {
             t.Box("a", {0, 0, 0}, {2, 2, 2}, true);
             t.Sphere("b", {0, 0, 0}, 0.5f)->SetEnabled(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        c.build(*this);
        // Listeners go on root objects alone, so the child sensor has none; the contact count
        // below covers that case.
        for (std::size_t i = 0; i < runtime.RootCount(); ++i) Listen(runtime.Root(i));
        Step(2);
        EXPECT_EQ(Take(), Reports{});
        EXPECT_EQ(world.ContactCount(), 0u);
        // Destroying waits for the next frame, so the roots keep their indices during this loop.
        // The frame after it then empties the scene for the next case.
        for (std::size_t i = 0; i < runtime.RootCount(); ++i) runtime.Destroy(runtime.Root(i));
        runtime.Frame(0.0f);
    }
}

// Moves its object by `velocity` every physics step, before contacts are found.
class Mover : public engine::ComponentOf<Mover> {
public:
    Vec3 velocity{0.0f};
    void OnFixedUpdate() override {
        // Uses the clock's fixed step, not the frame time, so the distance per step does not
        // depend on how long the frame is.
        Object().Translate(velocity * GetRuntime().GetClock().FixedDeltaTime());
    }
};

TEST_F(PhysicsTest, ATriggerCarriedByAMovingParentMeetsAWallInTheStepItArrives) {
    Box("wall", {5, 0, 0}, {1, 4, 4});  // face at x = 4.5
    engine::SceneObject* carrier = Place("carrier", {0, 0, 0});
    // The shot has no mover of its own; it is moved through its parent, so the sensor's pose in
    // the world has to be worked out again after the carrier moves.
    carrier->AddComponent<Mover>()->velocity = {50, 0, 0};  // 1 unit per step
    engine::SceneObject* shot = Place("shot", {0, 0, 0}, carrier);
    shot->SetLocalScale(Vec3(2.0f));
    auto* sensor = shot->AddComponent<engine::SphereCollider>();
    sensor->SetRadius(0.3f);  // 0.6 at this scale: touches the wall once x > 3.9
    sensor->SetTrigger(true);
    Listen(shot);

    // At x = 3 the sensor reaches 3 + 0.6 = 3.6, short of the face at 4.5.
    Step(3);  // x = 3
    EXPECT_EQ(Take(), Reports{});
    // At x = 4 it reaches 4.6. The enter must come in this very step; contacts found from the
    // poses before the move would report it one step late.
    Step();  // x = 4
    EXPECT_EQ(Take(), Reports{"shot enter wall"});
}

// Among many still bodies a step looks only at what moved; every way of
// moving a collider must still reach it.
TEST_F(PhysicsTest, AmongManyStillBodiesEveryWayOfMovingAColliderIsSeen) {
    using engine::SceneObject;
    struct Case {
        const char* name;
        std::function<void(SceneObject& holder, SceneObject& ball, SceneObject& other)> move;
        bool enters;
    };
    // The ball starts at x = 4. Turning the holder by 180 degrees puts it at 2 - 2 = 0, scaling
    // the holder by 0.1 at 2 + 0.2 = 2.2, and the new parent at the origin leaves it at 2, all
    // inside the face at 2.5. A radius of 2.5 reaches back to 1.5 without moving anything. In the
    // last case the object that moves has no collider, so nothing may change.
    const Case cases[] = {
        {"its own position", [](auto&, auto& b, auto&) { b.SetPosition({0, 0, 0}); }, true},
        {"its parent's local position", [](auto& h, auto&, auto&) { h.SetLocalPosition({-2, 0, 0}); }, true},
        {"its parent's rotation",
         [](auto& h, auto&, auto&) { h.SetRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0))); }, true},
        {"its parent's scale", [](auto& h, auto&, auto&) { h.SetLocalScale({0.1f, 1, 1}); }, true},
        {"a new parent", [](auto&, auto& b, auto& o) { b.SetParent(&o, /*keepWorld=*/false); }, true},
        {"its radius", [](auto&, auto& b, auto&) { b.template GetComponent<engine::SphereCollider>()->SetRadius(2.5f); },
         true},
        {"another object", [](auto&, auto&, auto& o) { o.SetPosition({4, 0, 0}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime rt;
        auto& physics = rt.Service<engine::PhysicsWorld>();
        auto box = [&rt](const std::string& name, const Vec3& at, const Vec3& size, bool trigger) {
            SceneObject* o = rt.CreateObject(name);
            o->SetPosition(at);
            auto* b = o->AddComponent<engine::BoxCollider>();
            b->SetSize(size);
            b->SetTrigger(trigger);
        };
        // The still boxes begin at x = 100 and stand 3 apart at size 1, so they touch neither each
        // other nor the zone and add nothing to the contact count.
        for (int i = 0; i < 64; ++i) box("still", {100.0f + 3.0f * i, 0, 0}, {1, 1, 1}, false);
        box("zone", {0, 0, 0}, {5, 2, 2}, true);  // faces at x = -2.5 and 2.5
        SceneObject* holder = rt.CreateObject("holder");
        holder->SetPosition({2, 0, 0});
        SceneObject* ball = rt.CreateObject("ball", holder);
        ball->SetLocalPosition({2, 0, 0});  // at x = 4, outside
        ball->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        std::vector<std::string> seen;
        ball->AddComponent<ContactLog>()->out = &seen;
        SceneObject* other = rt.CreateObject("other");
        // Two steps with nothing moving, so that the change below is made to a scene already at
        // rest and not to colliders that have just joined.
        rt.Frame(engine::Clock::kFixedStep);
        rt.Frame(engine::Clock::kFixedStep);
        EXPECT_TRUE(seen.empty());

        c.move(*holder, *ball, *other);
        rt.Frame(engine::Clock::kFixedStep);
        rt.Frame(engine::Clock::kFixedStep);
        // One enter and one stay over two steps: the change has to be noticed in the first step
        // after it, otherwise the stay would be missing.
        EXPECT_EQ(seen, c.enters ? (Reports{"ball enter zone", "ball stay zone"}) : Reports{});
        EXPECT_EQ(physics.ContactCount(), c.enters ? 1u : 0u);
    }
}

TEST_F(PhysicsTest, ReportsComeExitsThenEntersThenStaysInTheOrderCollidersEnteredTheWorld) {
    auto* first = Box("first", {0, 0, 0}, {2, 2, 2}, true);
    auto* second = Box("second", {10, 0, 0}, {2, 2, 2}, true);
    auto* third = Box("third", {20, 0, 0}, {2, 2, 2}, true);
    auto* ball = Sphere("ball", {0, 0, 0}, 0.5f);
    Sphere("pebble", {20, 0, 0}, 0.5f);
    // Listeners are attached in reverse order, so reports that followed the order of listeners
    // would come out third before first.
    for (engine::Collider* c : {static_cast<engine::Collider*>(third), static_cast<engine::Collider*>(second),
                                static_cast<engine::Collider*>(first)}) {
        Listen(&c->Object());
    }
    Step();
    EXPECT_EQ(Take(), (Reports{"first enter ball", "third enter pebble"}));

    ball->Object().SetPosition({10, 0, 0});
    Step();
    // One step holds all three kinds: the ball leaves the first zone and enters the second while
    // the pebble rests in the third. The ball and the pebble have no listeners, so each contact
    // writes one line.
    EXPECT_EQ(Take(), (Reports{"first exit ball", "second enter ball", "third stay pebble"}));
}

// Switches a collider off when its own object reports an enter.
class SwitchOff : public engine::ComponentOf<SwitchOff> {
public:
    engine::Collider* target = nullptr;
    // Disables `target` whatever the other collider is, in the middle of the step's reports, so
    // reports still to come in that step have to take the change into account.
    void OnTriggerEnter(engine::Collider&) override { target->SetEnabled(false); }
};

TEST_F(PhysicsTest, AColliderSwitchedOffByAHandlerGetsAndCausesNoFurtherReports) {
    auto* near = Box("near", {0, 0, 0}, {2, 2, 2}, true);
    auto* far = Box("far", {0.5f, 0, 0}, {2, 2, 2}, true);
    auto* ball = Sphere("ball", {0.2f, 0, 0}, 0.5f);
    // The log joins before the switch, so the near object's line is written before the ball goes
    // off.
    Listen(&near->Object());
    near->Object().AddComponent<SwitchOff>()->target = ball;
    Listen(&far->Object());
    Listen(&ball->Object());

    Step();
    // Without the switch there would be four lines. Once the ball is off, it is not told about
    // either zone, and the far zone is not told about the ball.
    EXPECT_EQ(Take(), Reports{"near enter ball"});
    Step();
    // The ended contact leaves no exit behind for the next step.
    EXPECT_EQ(Take(), Reports{});
}

TEST_F(PhysicsTest, ACharacterControllerWalksIntoAZoneAndIsSwitchedOffAndOnInside) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* zone = Box("camp", {4, 1, 0}, {2, 2, 2}, true);  // standing on the floor: touching it is no contact
    engine::SceneObject* player = Place("player", {0, 1.1f, 0});
    auto* controller = player->AddComponent<engine::CharacterController>();
    Listen(&zone->Object());
    Listen(player);

    Step();
    // The moves happen between steps and report nothing themselves; the contact is found by the
    // next step. The zone's near face is at x = 3, so the controller's body already reaches
    // inside.
    for (int i = 0; i < 30; ++i) controller->Move({0.1f, 0, 0});  // to x = 3
    Step();
    // Take also covers the step before the walk, so this shows that nothing was reported at x = 0.
    // The floor, which shares the zone's lower face at y = 0, adds no line either.
    EXPECT_EQ(Take(), (Reports{"camp enter player", "player enter camp"}));

    // Death inside the zone switches the controller off, revival on again.
    controller->SetEnabled(false);
    Step();
    EXPECT_EQ(Take(), Reports{});
    controller->SetEnabled(true);
    Step();
    // The controller has not moved, so the second enter comes from switching it on alone.
    EXPECT_EQ(Take(), (Reports{"camp enter player", "player enter camp"}));
}

TEST_F(PhysicsTest, APoseThatIsNotANumberIsReportedOnceAndTheColliderStaysPut) {
    log.Expect("not a number");
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
    auto* ball = Sphere("ball", {0, 0, 0}, 0.5f);
    Listen(&zone->Object());
    Step();
    ASSERT_EQ(Take(), Reports{"zone enter ball"});

    // All three coordinates become not-a-number. The collider keeps its last valid pose at the
    // origin, so the contact goes on as stays instead of ending.
    ball->Object().SetPosition(Vec3(std::nanf("")));
    Step(3);
    EXPECT_EQ(Take(), (Reports{"zone stay ball", "zone stay ball", "zone stay ball"}));
    // The bad pose lasts for three steps but is logged once.
    EXPECT_EQ(log.Lines().size(), 1u);
    // Queries see the old pose too: the ray finds the ball at the origin and passes over the zone,
    // because triggers are skipped by default.
    EXPECT_EQ(HitName(engine::Physics::Raycast({0, 0, -5}, {0, 0, 1})), "ball");

    // A valid position is taken up again in the next step, and the contact then ends with a normal
    // exit.
    ball->Object().SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(Take(), Reports{"zone exit ball"});
}

}  // namespace
}  // namespace physics_test
