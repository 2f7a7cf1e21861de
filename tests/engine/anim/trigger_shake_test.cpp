/*
 * Drives a TriggerShake on a child of the animated object and follows one shake from rest through
 * tilt and pause back to rest, then starts another. ShakeTime() is below zero while nothing
 * shakes.
 */
#include "engine/anim/trigger_shake.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/scene/runtime.h"
#include "tests/support/log_capture.h"

namespace {

TEST(TriggerShakeTest, RocksOnEachTriggerAndComesBackToRestInGameTime) {
    testing_support::LogCapture log;
    engine::Runtime rt;
    engine::SceneObject* root = rt.CreateObject("Tree");
    auto* anim = root->AddComponent<engine::Animator>();
    engine::SceneObject* body = rt.CreateObject("Body", root);
    // A turned rest pose, so that coming back to rest differs from being reset to no rotation.
    const engine::Quat rest = glm::angleAxis(glm::radians(30.0f), engine::Vec3(0, 1, 0));
    body->SetLocalRotation(rest);
    auto* shake = body->AddComponent<engine::TriggerShake>();
    shake->trigger = "DamageProps";
    shake->seconds = 0.3f;
    rt.RunFrames(2);
    EXPECT_EQ(shake->animator, anim) << "found on a parent";
    EXPECT_LT(shake->ShakeTime(), 0.0f);

    anim->SetTrigger("Other");
    rt.RunFrames(3);
    EXPECT_LT(shake->ShakeTime(), 0.0f) << "another trigger does nothing";

    anim->SetTrigger("DamageProps");
    rt.RunFrames(4);
    EXPECT_GT(shake->ShakeTime(), 0.0f);
    // q and -q are the same rotation, hence the abs; 1 would mean no tilt.
    EXPECT_LT(glm::abs(glm::dot(body->LocalRotation(), rest)), 0.99999f) << "tilted";

    rt.GetClock().SetTimeScale(0.0f);
    const engine::Quat frozen = body->LocalRotation();
    rt.Advance(1);
    EXPECT_EQ(body->LocalRotation(), frozen) << "a paused game freezes the shake";
    rt.GetClock().SetTimeScale(1.0f);
    // Added to the frames already played, this passes the 0.3 seconds of the shake.
    rt.Advance(0.3);
    EXPECT_LT(shake->ShakeTime(), 0.0f);
    EXPECT_EQ(body->LocalRotation(), rest);

    anim->SetTrigger("DamageProps");  // the next hit shakes again
    rt.RunFrames(2);
    EXPECT_GT(shake->ShakeTime(), 0.0f);
}

}  // namespace
