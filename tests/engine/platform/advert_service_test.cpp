// The stand-in advertising service's loads: a load answers by the outcome
// setting and the network as they are when it answers, not as they were when
// it was asked for.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/advert_service.h"
#include "engine/platform/network.h"
#include "engine/scene/runtime.h"

namespace {

using engine::AdOutcome;
using engine::AdvertService;
using engine::Network;
using engine::Reachability;

TEST(AdvertService, ALoadAnswersByTheSettingAndTheNetworkWhenItAnswers) {
    // Each row changes one condition between the request and the answer, or restores it, and
    // `loads` follows the later pair alone. In "the network comes back" the load is asked for
    // while nothing is reachable and still has to succeed.
    const struct {
        const char* name;
        AdOutcome before, after;
        Reachability networkBefore, networkAfter;
        bool loads;
    } cases[] = {
        {"adverts stop loading", AdOutcome::Watch, AdOutcome::None, Reachability::ViaLocalArea,
         Reachability::ViaLocalArea, false},
        {"the network goes", AdOutcome::Watch, AdOutcome::Watch, Reachability::ViaLocalArea,
         Reachability::NotReachable, false},
        {"the network comes back", AdOutcome::Watch, AdOutcome::Watch, Reachability::NotReachable,
         Reachability::ViaCarrierData, true},
        {"adverts load again", AdOutcome::None, AdOutcome::Close, Reachability::ViaLocalArea,
         Reachability::ViaLocalArea, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdvertService::SetOutcome(c.before);
        Network::Set(c.networkBefore);
        engine::Runtime rt;
        auto& ads = rt.Service<AdvertService>();
        std::string heard;
        engine::AdNotices notices;
        notices.loaded = [&] { heard += "loaded "; };
        notices.failedToLoad = [&] { heard += "failed "; };
        const AdvertService::AdId id = ads.Create(engine::AdFormat::Interstitial, "unit", std::move(notices));
        ads.Load(id);
        // One frame passes with the old conditions in force, so the request is under way before
        // they change. The answer must not come in this frame, or it would follow the `before`
        // values.
        rt.RunFrames(1);
        AdvertService::SetOutcome(c.after);
        Network::Set(c.networkAfter);
        // The extra 0.1 seconds carries the clock past the load time, so the answer has arrived
        // when the checks run.
        rt.Advance(AdvertService::kLoadSeconds + 0.1);
        // Comparing the whole string also catches a second notice, or both kinds arriving for one
        // load.
        EXPECT_EQ(heard, c.loads ? "loaded " : "failed ");
        EXPECT_EQ(ads.CanShow(id), c.loads);
    }
    // The outcome and the network are set through static calls and outlive each `Runtime`, so they
    // are put back for later tests.
    AdvertService::ResetOutcome();
    Network::Reset();
}

}  // namespace
