// Timed routines through the manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/runtime.h"
#include "tests/support/log_capture.h"

namespace {

// Its routines and OnUpdate write to one log, so the order of the entries shows when each ran
// relative to the others.
class Timers : public engine::ComponentOf<Timers> {
public:
    std::vector<std::string> log;
    int ticks = 0;
    bool flag = false;

    engine::Routine Game(double s) {
        log.push_back("game-begin");
        co_await engine::GameSeconds(s);
        log.push_back("game-end");
    }
    engine::Routine Real(double s) {
        log.push_back("real-begin");
        co_await engine::RealSeconds(s);
        log.push_back("real-end");
    }
    // Has no end of its own; it runs until it is stopped. ticks is raised before the wait, so it
    // is 1 right after the start and grows by one with each resume.
    engine::Routine Ticker() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame();
        }
    }
    engine::Routine WaitFlag() {
        // Until waits for the condition to become true, While for it to become false. Both lambdas
        // read the member through this, so the component must outlive the wait.
        co_await engine::Until([this] { return flag; });
        log.push_back("flag");
        co_await engine::While([this] { return flag; });
        log.push_back("unflag");
    }
    engine::Routine Child() {
        log.push_back("child-begin");
        co_await engine::NextFrame();
        log.push_back("child-end");
    }
    engine::Routine Parent() {
        log.push_back("parent-begin");
        co_await Child();
        log.push_back("parent-end");
    }
    // The name is taken by value so that the coroutine keeps its own copy. A reference to the
    // caller's temporary would dangle by the time the routine resumes.
    engine::Routine Named(std::string name) {
        co_await engine::NextFrame();
        log.push_back(name);
    }
    void OnUpdate() override { log.push_back("update"); }
};

// Members are built in this order and each initializer uses the one above: rt makes obj, and obj
// makes t. capture comes first, so it is destroyed last and outlives the runtime.
class RoutineTest : public ::testing::Test {
protected:
    testing_support::LogCapture capture;
    engine::Runtime rt;
    engine::SceneObject* obj = rt.CreateObject("t");
    Timers* t = obj->AddComponent<Timers>();
    bool Has(const std::string& s) const { return std::find(t->log.begin(), t->log.end(), s) != t->log.end(); }
};

TEST_F(RoutineTest, StartRunsToTheFirstWaitAtOnce) {
    t->StartRoutine(t->Game(1.0));
    EXPECT_EQ(t->log, (std::vector<std::string>{"game-begin"}));
}

// The wait of 1.0 is still open at 0.95 and over at 1.05. Stopping short of the edge and then
// passing it avoids relying on exact floating-point sums.
TEST_F(RoutineTest, GameSecondsFromBothSidesOfTheEdge) {
    t->StartRoutine(t->Game(1.0));
    rt.Advance(0.95);
    EXPECT_FALSE(Has("game-end"));
    rt.Advance(0.1);
    EXPECT_TRUE(Has("game-end"));
}

TEST_F(RoutineTest, RealSecondsCountWhileTheGameIsPausedButGameSecondsDoNot) {
    t->StartRoutine(t->Game(1.0));
    t->StartRoutine(t->Real(1.0));
    rt.GetClock().SetTimeScale(0.0f);
    rt.Advance(0.95);
    EXPECT_FALSE(Has("real-end"));
    rt.Advance(0.1);
    EXPECT_TRUE(Has("real-end"));
    // At time scale 0 these ten seconds add nothing to game time, so the game wait still has its
    // full 1.0 to go when the scale returns to 1.
    rt.Advance(10.0);
    EXPECT_FALSE(Has("game-end"));
    rt.GetClock().SetTimeScale(1.0f);
    rt.Advance(1.05);
    EXPECT_TRUE(Has("game-end"));
}

TEST_F(RoutineTest, RoutinesResumeAfterUpdateOncePerFrameInStartOrder) {
    t->StartRoutine(t->Named("first"));
    t->StartRoutine(t->Named("second"));
    t->log.clear();
    rt.Frame(0.01f);
    EXPECT_EQ(t->log, (std::vector<std::string>{"update", "first", "second"}));
    t->log.clear();
    t->StartRoutine(t->Ticker());
    // One tick comes from the start itself, before any frame; the five frames then bring it to 6.
    EXPECT_EQ(t->ticks, 1);
    rt.RunFrames(5);
    EXPECT_EQ(t->ticks, 6);
}

TEST_F(RoutineTest, ConditionsAreCheckedEachFrame) {
    t->StartRoutine(t->WaitFlag());
    rt.RunFrames(3);
    EXPECT_FALSE(Has("flag"));
    t->flag = true;
    // The flag changes between frames, and the routine notices only when the next frame checks its
    // condition.
    rt.Frame(0.01f);
    EXPECT_TRUE(Has("flag"));
    rt.RunFrames(3);
    EXPECT_FALSE(Has("unflag"));
    t->flag = false;
    rt.Frame(0.01f);
    EXPECT_TRUE(Has("unflag"));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItInline) {
    t->StartRoutine(t->Parent());
    EXPECT_EQ(t->log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    t->log.clear();
    rt.Frame(0.01f);
    // The parent goes on in the same frame in which the child ends; awaiting a child costs no
    // extra frame.
    EXPECT_EQ(t->log, (std::vector<std::string>{"update", "child-end", "parent-end"}));
}

TEST_F(RoutineTest, StopOneStopAllAndStopByDeactivation) {
    const engine::RoutineId ticker = t->StartRoutine(t->Ticker());
    t->StartRoutine(t->Game(0.5));
    t->StopRoutine(ticker);
    rt.RunFrames(3);
    EXPECT_EQ(t->ticks, 1);
    // The one left is the Game routine, which shows that StopRoutine ended only the routine whose
    // id it got.
    EXPECT_EQ(rt.Routines().Count(), 1u);
    t->StopAllRoutines();
    EXPECT_EQ(rt.Routines().Count(), 0u);

    t->StartRoutine(t->Ticker());
    t->StartRoutine(t->Game(0.5));
    obj->SetActive(false);
    EXPECT_EQ(rt.Routines().Count(), 0u);
    obj->SetActive(true);
    rt.Advance(1.0);
    // ticks was 1 from the first Ticker and became 2 when the second one started. It stays there
    // because activating the object again does not bring back routines that deactivation stopped,
    // and the 0.5 second wait never finishes either.
    EXPECT_EQ(t->ticks, 2);
    EXPECT_FALSE(Has("game-end"));
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesButDestroyStopsThem) {
    t->StartRoutine(t->Ticker());
    t->SetEnabled(false);
    rt.RunFrames(2);
    // One tick at the start plus two frames while the component is disabled.
    EXPECT_EQ(t->ticks, 3);
    rt.Destroy(obj);
    rt.Frame(0.01f);  // destroyed at the end of this frame
    EXPECT_EQ(rt.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
    obj->SetActive(false);
    capture.Expect("its object is inactive");
    // The refused start returns 0 in place of an id. Calling Ticker() only creates the routine,
    // and its body has not run, so ticks stays 0.
    EXPECT_EQ(t->StartRoutine(t->Ticker()), 0u);
    EXPECT_EQ(t->ticks, 0);
}

}  // namespace
