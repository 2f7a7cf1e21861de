/*
 * Runs an Animator inside a real Runtime and checks when bools and triggers change, what is
 * recorded about them and when a trigger is used up. The fixture puts the animator and a Script on
 * one object; a test gives the Script functions that act during chosen frames, calls RunFrames,
 * then reads the animator's state and change record. Calls made outside RunFrames act between
 * frames, which matters for triggers, as these are cleared at the end of a frame. Later tests
 * cover declared parameter lists, the record's capacity and slots that remember a parameter's
 * place.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/runtime.h"
#include "tests/support/log_capture.h"

namespace {

using engine::Animator;
using engine::ParameterKind;

// Runs a function in OnUpdate or OnLateUpdate, to act from inside a frame.
class Script : public engine::ComponentOf<Script> {
public:
    std::function<void(std::uint64_t frame)> update;
    std::function<void(std::uint64_t frame)> late;
    void OnUpdate() override {
        // A test sets just the functions it needs, and calling an empty std::function would throw.
        if (update) update(GetRuntime().GetClock().FrameCount());
    }
    void OnLateUpdate() override {
        if (late) late(GetRuntime().GetClock().FrameCount());
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    engine::Runtime runtime;
    // Members are built in the order written: the runtime must exist before the object, and the
    // object before its components. The pointers stay owned by the engine; the fixture deletes
    // nothing.
    engine::SceneObject* figure = runtime.CreateObject("Figure");
    Animator* anim = figure->AddComponent<Animator>();
    Script* script = figure->AddComponent<Script>();
};

TEST_F(AnimatorTest, BoolsRecordOnlyRealChangesWithTheirFrame) {
    script->update = [&](std::uint64_t frame) {
        if (frame == 2) anim->SetBool("Run", true);
        if (frame == 3) anim->SetBool("Run", true);  // already true: not a change
        if (frame == 5) anim->SetBool("Run", false);
        if (frame == 5) anim->SetBool("Dead_1", false);  // false is the default: not a change
    };
    runtime.RunFrames(6);

    EXPECT_FALSE(anim->GetBool("Run"));
    EXPECT_FALSE(anim->GetBool("Never_set"));
    // Set in frames 2, 3 and 5, but frame 3 repeats the value, so two changes are counted.
    EXPECT_EQ(anim->SetCount("Run"), 2);
    EXPECT_EQ(anim->SetCount("Dead_1"), 0);
    EXPECT_EQ(anim->LastSetFrame("Run"), 5u);
    // Setting the default value counts as no change, so there is no last frame either.
    EXPECT_FALSE(anim->LastSetFrame("Dead_1").has_value());
    ASSERT_EQ(anim->Changes().size(), 2u);
    EXPECT_EQ(anim->Changes()[0].frame, 2u);
    EXPECT_TRUE(anim->Changes()[0].value);
    EXPECT_EQ(anim->Changes()[1].frame, 5u);
    EXPECT_FALSE(anim->Changes()[1].value);
    // Of the changes in frames 2 and 5, only the one in frame 5 is left from frame 3 on.
    EXPECT_EQ(anim->ChangesSince(3).size(), 1u);
}

TEST_F(AnimatorTest, TriggerLastsToTheEndOfItsFrame) {
    std::vector<std::pair<std::uint64_t, bool>> seenLate;
    script->update = [&](std::uint64_t frame) {
        if (frame == 2) anim->SetTrigger("HandAtaka");
    };
    script->late = [&](std::uint64_t frame) { seenLate.emplace_back(frame, anim->GetTrigger("HandAtaka")); };
    runtime.RunFrames(3);

    // Visible to the late callback of frame 2, consumed when frame 2 ended.
    ASSERT_EQ(seenLate.size(), 3u);
    // Frames count from 1, so entry 0 is frame 1 and entry 1 is frame 2, where the trigger was
    // set.
    EXPECT_FALSE(seenLate[0].second);
    EXPECT_TRUE(seenLate[1].second);
    EXPECT_FALSE(seenLate[2].second);
    EXPECT_FALSE(anim->GetTrigger("HandAtaka"));
    EXPECT_EQ(anim->SetCount("HandAtaka"), 1);
    EXPECT_EQ(anim->LastSetFrame("HandAtaka"), 2u);
}

TEST_F(AnimatorTest, TriggerSetBetweenFramesLastsThroughTheNextFrame) {
    runtime.RunFrames(1);
    // Frame 1 has already ended, so the next clearing is at the end of frame 2, after that frame's
    // update has seen the trigger.
    anim->SetTrigger("DamageProps");
    bool seenInUpdate = false;
    script->update = [&](std::uint64_t) { seenInUpdate = anim->GetTrigger("DamageProps"); };
    runtime.RunFrames(1);
    EXPECT_TRUE(seenInUpdate);
    EXPECT_FALSE(anim->GetTrigger("DamageProps"));
}

TEST_F(AnimatorTest, ResetTriggerClearsAPendingTriggerAndIsRecorded) {
    anim->SetTrigger("HandAtaka");
    anim->ResetTrigger("HandAtaka");
    EXPECT_FALSE(anim->GetTrigger("HandAtaka"));
    // The reset is a record of its own, with the value false, after the one for the set.
    ASSERT_EQ(anim->Changes().size(), 2u);
    EXPECT_EQ(anim->Changes()[1].kind, ParameterKind::Trigger);
    EXPECT_FALSE(anim->Changes()[1].value);
    EXPECT_EQ(anim->SetCount("HandAtaka"), 1);  // resets are not sets
}

TEST_F(AnimatorTest, DisabledAnimatorKeepsItsTriggerUntilItRunsAgain) {
    anim->SetEnabled(false);
    anim->SetTrigger("HandAtaka");
    runtime.RunFrames(3);
    // Three frames have ended, but a disabled animator does not use up its triggers.
    EXPECT_TRUE(anim->GetTrigger("HandAtaka"));

    anim->SetEnabled(true);
    runtime.RunFrames(1);
    EXPECT_FALSE(anim->GetTrigger("HandAtaka"));

    // Disabled again after it ran.
    anim->SetEnabled(false);
    anim->SetTrigger("HandAtaka");
    runtime.RunFrames(2);
    EXPECT_TRUE(anim->GetTrigger("HandAtaka"));
    anim->SetEnabled(true);
    runtime.RunFrames(1);
    EXPECT_FALSE(anim->GetTrigger("HandAtaka"));

    // The same for an animator whose object was inactive.
    anim->SetTrigger("HandAtaka");
    // The trigger is set while the animator still runs, but the object goes inactive before a
    // frame can end and clear it.
    figure->SetActive(false);
    runtime.RunFrames(2);
    EXPECT_TRUE(anim->GetTrigger("HandAtaka"));
    figure->SetActive(true);
    runtime.RunFrames(1);
    EXPECT_FALSE(anim->GetTrigger("HandAtaka"));
}

TEST_F(AnimatorTest, KindMismatchIsReportedOnceAndIgnored) {
    log.Expect("parameter 'Run' is a bool, not a trigger");
    anim->SetBool("Run", true);
    anim->SetTrigger("Run");
    anim->SetTrigger("Run");
    EXPECT_TRUE(anim->GetBool("Run"));
    EXPECT_FALSE(anim->GetTrigger("Run"));
    int reports = 0;
    // The comparison adds 1 for a matching line and 0 for another; two wrong calls must leave one
    // report.
    for (const auto& line : log.Lines()) reports += line.text.find("not a trigger") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST(AnimatorDeclared, OnlyDeclaredParametersExist) {
    testing_support::LogCapture log;
    log.Expect("has no bool parameter 'Runn'");
    log.Expect("has no trigger parameter 'Jump'");
    engine::Runtime runtime;
    auto* anim = runtime.CreateObject("Enemy")->AddComponent<Animator>();
    // The lists are filled through the field table before the first use. The cast is unchecked, so
    // it must match the field's real type. With both lists empty, as in the fixture, a name is
    // made on first use instead.
    for (const auto& slot : engine::FieldsOf(*anim)) {
        if (std::string(slot.name) == "bools") *static_cast<std::vector<std::string>*>(slot.addr) = {"Run", "Dead_0"};
        if (std::string(slot.name) == "triggers") *static_cast<std::vector<std::string>*>(slot.addr) = {"HandAtaka"};
    }
    anim->SetBool("Run", true);
    anim->SetBool("Runn", true);
    anim->SetTrigger("Jump");
    anim->SetTrigger("HandAtaka");
    EXPECT_TRUE(anim->GetBool("Run"));
    EXPECT_FALSE(anim->GetBool("Runn"));
    EXPECT_TRUE(anim->GetTrigger("HandAtaka"));
    // Run and HandAtaka. The refused names are not added, and Dead_0, declared but not used, is
    // not counted.
    EXPECT_EQ(anim->Parameters().size(), 2u);
    EXPECT_FALSE(anim->GetTrigger("Jump"));
    EXPECT_TRUE(log.Contains("has no bool parameter 'Runn'"));
}

TEST_F(AnimatorTest, ChangeRecordKeepsTheNewestEntries) {
    // With the bool, 45 changes more than the record holds, so the oldest ones must go. Unlike a
    // bool, a trigger that is already set counts again each time.
    const int sets = static_cast<int>(Animator::kChangeCapacity) + 44;
    for (int i = 0; i < sets; ++i) anim->SetTrigger("HandAtaka");
    anim->SetBool("Run", true);
    EXPECT_EQ(anim->Changes().size(), Animator::kChangeCapacity);
    EXPECT_EQ(anim->Changes().back().name, "Run");
    // The count is kept apart from the record, so it does not shrink when entries are dropped.
    EXPECT_EQ(anim->SetCount("HandAtaka"), sets);
}

}  // namespace

namespace {

TEST_F(AnimatorTest, ASlotFindsItsParameterOnceItExistsAndFollowsTheAnimatorItIsUsedOn) {
    Animator::ParameterSlot count;
    // Asking for a count does not create the parameter, so the slot has nothing to remember yet.
    EXPECT_EQ(anim->SetCount("DamageProps", count), 0);  // not there yet
    anim->SetBool("Run", true);                         // another parameter comes first
    anim->SetTrigger("DamageProps");
    anim->SetTrigger("DamageProps");
    EXPECT_EQ(anim->SetCount("DamageProps", count), 2);  // found among the ones added since
    // Run took place 0, so DamageProps is at 1.
    EXPECT_EQ(count.index, 1);

    // One slot for "Run" on two animators in turn, as a component whose animator changes.
    Animator* other = runtime.CreateObject("Other")->AddComponent<Animator>();
    // Puts Dead_0 first here, so Run lands at place 1 on this animator but is at 0 on the other. A
    // slot that trusted its remembered place would change Dead_0 or the wrong animator's
    // parameter.
    other->SetBool("Dead_0", true);
    Animator::ParameterSlot run;
    anim->SetBool("Run", run, false);
    other->SetBool("Run", run, true);  // made there by this first use, at its own place
    other->SetBool("Run", run, true);
    EXPECT_FALSE(anim->GetBool("Run"));
    EXPECT_TRUE(other->GetBool("Run"));
    EXPECT_EQ(other->SetCount("Run"), 1);
    // True by the plain call at the start, then false through the slot.
    EXPECT_EQ(anim->SetCount("Run"), 2);

    // A misuse through a slot is reported as the plain call reports it.
    log.Expect("parameter 'DamageProps' is a trigger, not a bool");
    Animator::ParameterSlot wrong;
    anim->SetBool("DamageProps", wrong, true);
    anim->SetBool("DamageProps", wrong, true);
    EXPECT_EQ(anim->SetCount("DamageProps"), 2);
    EXPECT_TRUE(log.Contains("is a trigger, not a bool"));
}

}  // namespace
