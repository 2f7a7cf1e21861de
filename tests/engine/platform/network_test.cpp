/*
 * Checks that ReadEnvironment turns OUTPOST_NETWORK into the current Reachability, which is
 * process-wide, and that an unknown value fails, is named in the error and changes nothing.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/network.h"

namespace {

TEST(Network, ReachabilityComesFromTheSettingAndABadValueIsNamed) {
    struct Case {
        const char* value;
        bool ok;
        engine::Reachability want;
    } cases[] = {
        {"none", true, engine::Reachability::NotReachable},
        {"carrier", true, engine::Reachability::ViaCarrierData},
        {"local", true, engine::Reachability::ViaLocalArea},
        {"wifi", false, engine::Reachability::ViaLocalArea},  // unknown: unchanged
    };
    for (const auto& c : cases) {
        // Gives every row the same start, so that the "wifi" row can show the earlier value being
        // kept.
        engine::Network::Set(engine::Reachability::ViaLocalArea);
        setenv("OUTPOST_NETWORK", c.value, 1);
        std::string error;
        EXPECT_EQ(engine::Network::ReadEnvironment(&error), c.ok) << c.value;
        EXPECT_EQ(engine::Network::Current(), c.want) << c.value;
        if (!c.ok) {
            EXPECT_NE(error.find("wifi"), std::string::npos);
        }
    }
    unsetenv("OUTPOST_NETWORK");
    engine::Network::Set(engine::Reachability::NotReachable);
    EXPECT_FALSE(engine::Network::IsReachable());
    // Leaves the process reachable for the tests that run later, since no fixture restores this
    // state.
    engine::Network::Set(engine::Reachability::ViaLocalArea);
}

}  // namespace
