// Component lifecycle through the manual clock: order of callbacks, start
// before the first frame, activation, deferred destroy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/runtime.h"
#include "tests/support/log_capture.h"

namespace {

// Shared log of all the components in these tests. Tests clear it after their setup so that an
// expected list holds only the calls of the step under test.
std::vector<std::string> g_calls;

// Writes one "id.callback" line per lifecycle call, so a whole frame can be compared as an ordered
// list.
class Probe : public engine::ComponentOf<Probe> {
public:
    // Read at the moment of each callback. When an active object gets the component, create and
    // enable run inside AddComponent, so they log "p" even if the caller sets another id right
    // after.
    std::string id = "p";
    void OnCreate() override { g_calls.push_back(id + ".create"); }
    void OnEnable() override { g_calls.push_back(id + ".enable"); }
    void OnStart() override { g_calls.push_back(id + ".start"); }
    void OnFixedUpdate() override { g_calls.push_back(id + ".fixed"); }
    void OnUpdate() override { g_calls.push_back(id + ".update"); }
    void OnLateUpdate() override { g_calls.push_back(id + ".late"); }
    void OnDisable() override { g_calls.push_back(id + ".disable"); }
    void OnDestroy() override { g_calls.push_back(id + ".destroy"); }
    void OnFocus(bool f) override { g_calls.push_back(id + (f ? ".focus" : ".blur")); }
    void DeclareFields(engine::Fields& f) override { f("id", id); }
};

// Creates another probe from its first update.
class Spawner : public engine::ComponentOf<Spawner> {
public:
    // Limits the spawner to one probe; without it each further frame would add another and the
    // expected lists would grow.
    bool spawned = false;
    void OnUpdate() override {
        g_calls.push_back("spawner.update");
        if (spawned) return;
        spawned = true;
        auto* p = GetRuntime().CreateObject("late")->AddComponent<Probe>();
        p->id = "late";
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // Declared before the runtime and so destroyed after it: the capture still exists while the
    // runtime shuts down.
    testing_support::LogCapture log;
    engine::Runtime rt;
};

TEST_F(LifecycleTest, CallbacksOfTheFirstFramesComeInOrder) {
    auto* p = rt.CreateObject("a")->AddComponent<Probe>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.create", "p.enable"}));
    (void)p;
    g_calls.clear();
    // The start comes first, ahead of even the physics step, so no fixed update reaches a
    // component that has not started.
    rt.Frame(0.02f);  // exactly one physics step
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.start", "p.fixed", "p.update", "p.late"}));
    g_calls.clear();
    // The step before used up its whole 0.02 s, so 0.01 s is only half of the next step and the
    // fixed update is left out.
    rt.Frame(0.01f);  // no physics step due yet
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.update", "p.late"}));
}

TEST_F(LifecycleTest, ComponentCreatedDuringAFrameStartsBeforeItsFirstUpdate) {
    rt.CreateObject("s")->AddComponent<Spawner>();
    // At 0.001 s no physics step falls due, which keeps fixed updates out of the lists. The new
    // probe is created and enabled inside the spawner's update, but gets no start, update or late
    // update in this frame.
    rt.Frame(0.001f);
    // The id is set after AddComponent, so creation still reports the default.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"spawner.update", "p.create", "p.enable"}));
    g_calls.clear();
    rt.Frame(0.001f);
    // Pending starts run before the update pass, so "late.start" precedes the update of the
    // spawner, although the spawner was created first.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.start", "spawner.update", "late.update", "late.late"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallbacksUntilActivated) {
    engine::SceneObject* o = rt.CreateObject("a");
    o->SetActive(false);
    o->AddComponent<Probe>();
    rt.Advance(0.1);
    // Not even OnCreate has run: a component added to an inactive object is created at the first
    // activation, not inside AddComponent.
    EXPECT_TRUE(g_calls.empty());
    o->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.create", "p.enable"}));
    g_calls.clear();
    rt.Frame(0.01f);
    // The start waits for the next frame, just as it does for a component that was active from the
    // beginning.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.start", "p.update", "p.late"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivationDoesNotRestart) {
    engine::SceneObject* parent = rt.CreateObject("parent");
    engine::SceneObject* child = parent->CreateChild("child");
    child->AddComponent<Probe>();
    rt.Frame(0.01f);
    g_calls.clear();
    parent->SetActive(false);
    // ActiveInHierarchy also depends on the ancestors, while ActiveSelf is the object's own flag.
    // Switching the parent off changes only the first for the child.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.disable"}));
    rt.Frame(0.01f);
    // Still just the one disable: the frame passes over the child's component while its parent is
    // inactive.
    EXPECT_EQ(g_calls.size(), 1u);
    parent->SetActive(true);
    rt.Frame(0.01f);
    // Enable comes again but start does not, since the start already ran in the first frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.disable", "p.enable", "p.update", "p.late"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyWhenEnabled) {
    auto* p = rt.CreateObject("a")->AddComponent<Probe>();
    p->SetEnabled(false);
    // The component was enabled inside AddComponent, so switching it off before any frame still
    // gives a matching disable.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.create", "p.enable", "p.disable"}));
    g_calls.clear();
    rt.Frame(0.001f);
    EXPECT_TRUE(g_calls.empty());
    p->SetEnabled(true);
    rt.Frame(0.001f);
    // The start skipped while disabled is not lost; it comes in the first frame after enabling,
    // before that frame's update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.enable", "p.start", "p.update", "p.late"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    engine::SceneObject* o = rt.CreateObject("a");
    auto* p = o->AddComponent<Probe>();
    // Weak references can be asked after the destroy whether the object still exists, without
    // following the raw pointers o and p, which dangle by then.
    engine::Weak<engine::SceneObject> weak(o);
    engine::Weak<Probe> weakProbe(p);
    rt.Frame(0.01f);
    g_calls.clear();
    rt.Destroy(o);
    EXPECT_TRUE(weak.Get());
    // Until the frame ends the object is whole: look-ups find it and weak references still
    // resolve.
    EXPECT_EQ(rt.Find("a"), o);
    rt.Frame(0.001f);  // still updated in the frame of the destroy
    // Disable comes before destroy, and both come after the late pass, so every update of this
    // frame still sees a complete object.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.update", "p.late", "p.disable", "p.destroy"}));
    EXPECT_FALSE(weak.Get());
    EXPECT_FALSE(weakProbe.Get());
    EXPECT_EQ(rt.Find("a"), nullptr);
    EXPECT_EQ(rt.RootCount(), 0u);
}

// Has only a late update; the frame leaves out the callbacks it lacks.
class LateOnly : public engine::ComponentOf<LateOnly> {
public:
    void OnLateUpdate() override { g_calls.push_back("lateonly.late"); }
};

TEST_F(LifecycleTest, AfterDestroysAndAdditionsEachComponentKeepsItsOwnCallbacksInCreationOrder) {
    // The creation order becomes a, plain, b, plain, c, plain. The mix of components with
    // different callbacks would show a callback going to the wrong one once an entry is removed.
    std::vector<engine::SceneObject*> objects;
    for (const char* id : {"a", "b", "c"}) {
        objects.push_back(rt.CreateObject(id));
        objects.back()->AddComponent<Probe>()->id = id;
        rt.CreateObject("plain")->AddComponent<LateOnly>();
    }
    rt.Frame(0.02f);
    g_calls.clear();
    rt.Destroy(objects[0]);
    rt.Frame(0.02f);  // the destroy ends this frame; the registry closes up behind it
    // The id is set before the next frame, so the start logs "d". Create and enable logged "p",
    // which the clear below drops.
    rt.CreateObject("d")->AddComponent<Probe>()->id = "d";
    g_calls.clear();
    rt.Frame(0.02f);
    // Each pass walks the creation order on its own. With a gone the order is plain, b, plain, c,
    // plain, d, so the late pass alternates between the two types, while the fixed and update
    // passes list just b, c and d.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"d.start", "b.fixed", "c.fixed", "d.fixed", "b.update", "c.update",
                                                 "d.update", "lateonly.late", "b.late", "lateonly.late", "c.late",
                                                 "lateonly.late", "d.late"}));
}

// From its update, switches a later probe on or off: by its enabled flag or
// by its object's active flag.
class Switcher : public engine::ComponentOf<Switcher> {
public:
    // Not owned; it must be set before the first frame, since the update uses it without a null
    // check.
    Probe* target = nullptr;
    bool byObject = false;
    bool on = true;
    void OnUpdate() override {
        g_calls.push_back("switcher.update");
        if (byObject) {
            // The two routes differ in what they change, the object's flag or the component's, yet
            // the test expects the same calls from both.
            target->Object().SetActive(on);
        } else {
            target->SetEnabled(on);
        }
    }
};

TEST_F(LifecycleTest, AComponentSwitchedOnOrOffByAnEarlierOneInTheSamePassFollowsAtOnce) {
    for (const bool byObject : {false, true}) {
        SCOPED_TRACE(byObject);
        engine::Runtime local;
        // Creation order sets the turns in a pass: the switcher acts before b and c, so what it
        // does to b can still count in the same frame.
        auto* s = local.CreateObject("s")->AddComponent<Switcher>();
        auto* b = local.CreateObject("b")->AddComponent<Probe>();
        auto* c = local.CreateObject("c")->AddComponent<Probe>();
        b->id = "b";
        c->id = "c";
        s->target = b;
        s->byObject = byObject;
        local.Frame(0.001f);
        local.Frame(0.001f);  // the frame's lists of ready components are made
        // Until here the switcher has asked for on, the state b already has; from the next frame
        // it switches b off.
        s->on = false;
        g_calls.clear();
        local.Frame(0.001f);
        // The disable runs inside the switcher's update, and b then misses both its update and its
        // late update. c shows that the rest of the pass goes on undisturbed.
        EXPECT_EQ(g_calls, (std::vector<std::string>{"switcher.update", "b.disable", "c.update", "c.late"}));
        local.Frame(0.001f);  // nothing changes in this one
        s->on = true;
        g_calls.clear();
        local.Frame(0.001f);
        // b takes up its turn in the same pass, with no second start, since it started in the
        // first frame.
        EXPECT_EQ(g_calls,
                  (std::vector<std::string>{"switcher.update", "b.enable", "b.update", "c.update", "b.late", "c.late"}));
    }
}

TEST_F(LifecycleTest, FocusChangesReachActiveComponentsAtTheNextFrame) {
    rt.CreateObject("a")->AddComponent<Probe>();
    engine::SceneObject* off = rt.CreateObject("b");
    // Here the id is set while the object is still active; the deactivation follows, so this probe
    // must stay silent when the focus changes.
    off->AddComponent<Probe>()->id = "off";
    off->SetActive(false);
    rt.Frame(0.01f);
    g_calls.clear();
    // Only takes note of the change; the components hear of it at the beginning of the next frame,
    // ahead of their updates, which is why "p.blur" is at the front.
    rt.NotifyFocus(false);
    EXPECT_TRUE(g_calls.empty());
    rt.Frame(0.01f);
    EXPECT_EQ(g_calls.front(), "p.blur");
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "off.blur"), 0);
    EXPECT_FALSE(rt.HasFocus());
}

TEST_F(LifecycleTest, NoPhysicsStepsWhileTheGameSpeedIsZero) {
    rt.CreateObject("a")->AddComponent<Probe>();
    rt.GetClock().SetTimeScale(0.0f);
    rt.Advance(1.0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "p.fixed"), 0);
    // Updates go on while the time scale is zero: one second gives 60 of them, yet no physics
    // step.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "p.update"), 60);
    rt.GetClock().SetTimeScale(1.0f);
    g_calls.clear();
    rt.Advance(1.0, 50.0);
    // Back at normal speed, one second holds 1.0 / 0.02 = 50 physics steps. None is added for the
    // second that passed at speed zero.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "p.fixed"), 50);
}

TEST(MovedObjects, EachMovedObjectIsListedOnceUntilTakenAndDestroyedOnesAreLeftOut) {
    engine::Runtime rt;
    engine::SceneObject* a = rt.CreateObject("a");
    engine::SceneObject* b = rt.CreateObject("b");
    engine::SceneObject* c = rt.CreateObject("c", a);
    std::vector<engine::SceneObject*> moved;
    // Empties the list of whatever building the scene put there, so the next take shows only the
    // changes below.
    rt.TakeMovedObjects(moved);
    b->SetLocalPosition({1, 0, 0});
    a->SetLocalScale({2, 2, 2});
    b->SetRotation(engine::IdentityQuat());
    c->SetLocalPosition({0, 1, 0});
    rt.TakeMovedObjects(moved);
    // b was changed twice but is listed once, at the place of its first change. Scaling and
    // rotating count as moves too.
    EXPECT_EQ(moved, (std::vector<engine::SceneObject*>{b, a, c}));
    rt.TakeMovedObjects(moved);
    // The earlier contents of the vector are replaced, not added to: it held b, a and c before
    // this take.
    EXPECT_TRUE(moved.empty());

    c->SetLocalPosition({0, 2, 0});
    b->SetParent(a);
    rt.Destroy(a);  // and c with it
    rt.Frame(1.0f / 60.0f);
    rt.TakeMovedObjects(moved);
    EXPECT_EQ(moved, (std::vector<engine::SceneObject*>{})) << "b went with its new parent a";
}

}  // namespace

namespace {

// Runs `act` once from its update, on the frame it is armed.
class Actor : public engine::ComponentOf<Actor> {
public:
    // Set by the test between frames; empty means that the update does nothing but log itself.
    std::function<void()> act;
    void OnUpdate() override {
        g_calls.push_back("actor.update");
        // The exchange empties act before the call, so the action runs once, and a new one set
        // from inside it would not be wiped afterwards.
        if (act) std::exchange(act, nullptr)();
    }
};

// The frame visits only components that may be ready; these are the ways a
// component becomes ready or stops being ready in the middle of a pass, each
// against a probe created before the actor ("early": its turn in the pass
// has gone) or after it ("late": its turn is still to come).
TEST_F(LifecycleTest, ComponentsReadiedOrStoppedDuringAPassFollowCreationOrder) {
    // One way to switch a probe off and on again, with the updates expected in the frame of each
    // change.
    struct Case {
        const char* what;
        bool early;
        std::function<void(Probe&, engine::SceneObject&, engine::Runtime&)> off;
        std::function<void(Probe&, engine::SceneObject&, engine::Runtime&)> on;
        std::vector<std::string> offFrame;  // the update pass of the frame that switches it off
        std::vector<std::string> onFrame;   // and of the frame that switches it on again
    };
    // Changes neither the probe's enabled flag nor its object's own active flag; the probe stops
    // because its new parent is inactive.
    auto hide = [](Probe& p, engine::SceneObject& hidden, engine::Runtime&) { p.Object().SetParent(&hidden); };
    auto show = [](Probe& p, engine::SceneObject&, engine::Runtime&) { p.Object().SetParent(nullptr); };
    // A late probe loses or gains its update in the very frame of the change. An early one has
    // already had its turn, so it still shows in the off frame and is missing from the on frame. A
    // destroyed probe keeps its update because the destroy waits for the frame's end, and a
    // replacement made during the pass waits for the next frame.
    const Case cases[] = {
        {"late, moved under an inactive parent and back", false, hide, show, {"actor.update"},
         {"actor.update", "p.update"}},
        {"early, moved under an inactive parent and back", true, hide, show, {"p.update", "actor.update"},
         {"actor.update"}},
        {"early, disabled and enabled", true, [](Probe& p, engine::SceneObject&, engine::Runtime&) { p.SetEnabled(false); },
         [](Probe& p, engine::SceneObject&, engine::Runtime&) { p.SetEnabled(true); }, {"p.update", "actor.update"}, {"actor.update"}},
        {"late, deactivated and activated", false, [](Probe& p, engine::SceneObject&, engine::Runtime&) { p.Object().SetActive(false); },
         [](Probe& p, engine::SceneObject&, engine::Runtime&) { p.Object().SetActive(true); }, {"actor.update"},
         {"actor.update", "p.update"}},
        {"late, destroyed (at the end of the frame) and replaced", false,
         [](Probe& p, engine::SceneObject&, engine::Runtime& rt) { rt.Destroy(&p.Object()); },
         [](Probe&, engine::SceneObject&, engine::Runtime& rt) { rt.CreateObject("new")->AddComponent<Probe>(); },
         {"actor.update", "p.update"}, {"actor.update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Runtime local;
        engine::SceneObject* hidden = local.CreateObject("hidden");
        hidden->SetActive(false);
        // Created before or after the actor according to the case, since the creation order
        // decides whose turn comes first.
        Probe* early = c.early ? local.CreateObject("probe")->AddComponent<Probe>() : nullptr;
        auto* actor = local.CreateObject("actor")->AddComponent<Actor>();
        Probe* probe = c.early ? early : local.CreateObject("probe")->AddComponent<Probe>();
        // Another object, destroyed first: the registry closes up behind it
        // between the frames, and the bits of those after it move with them.
        engine::SceneObject* gone = local.CreateObject("gone");
        gone->AddComponent<LateOnly>();
        local.RunFrames(2);
        // Keeps only the update lines, so the enable, disable, start and late calls of a case need
        // not be listed in its expectation.
        auto updates = [] {
            std::vector<std::string> out;
            for (const auto& call : g_calls) {
                if (call.ends_with(".update")) out.push_back(call);
            }
            return out;
        };
        // Captures by reference, which holds because the actor runs the action in the Frame below,
        // within the same turn of the loop.
        actor->act = [&] { c.off(*probe, *hidden, local); };
        // Takes effect at the end of the off frame, so the on frame runs with the later entries
        // already moved.
        local.Destroy(gone);
        g_calls.clear();
        local.Frame(0.001f);
        EXPECT_EQ(updates(), c.offFrame);
        actor->act = [&] { c.on(*probe, *hidden, local); };
        g_calls.clear();
        local.Frame(0.001f);
        EXPECT_EQ(updates(), c.onFrame);
    }
}

}  // namespace
