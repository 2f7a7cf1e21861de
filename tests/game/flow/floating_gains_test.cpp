// The labels of what a pickup, a node or a delivery paid, on the shipped
// menu's gains canvas over a place of a small world: each stands over its
// place, rises and fades over its second, and goes with it.
#include <gtest/gtest.h>

#include "engine/render/world_anchor.h"
#include "engine/ui/text_label.h"
#include "game/shell/FloatingGains.h"
#include "tests/game/flow/flow_fixture.h"

namespace flow_test {
namespace {

using outpost::FloatingGain;
using outpost::FloatingGains;
using outpost::GainKind;

class FloatingGainsTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        StartNewGame();
        // Made after StartNewGame so that it belongs to the game already under way and is not lost
        // in the change of scene.
        spot = rt->CreateObject("Spot");
        spot->SetPosition({4.0f, 0.0f, 6.0f});
    }
    // Searches again on every call, so a null result after a wait means the label is gone; a
    // missing canvas gives null too.
    engine::SceneObject* Label(const char* name) const {
        engine::SceneObject* canvas = Obj("Menu/Gains Canvas");
        return canvas ? canvas->FindChild(name) : nullptr;
    }
    engine::SceneObject* spot = nullptr;
};

TEST_F(FloatingGainsTest, ALabelRisesOverItsPlaceFadesAndGoes) {
    FloatingGains::Show(*spot, GainKind::Wood, 10.0f);
    // The last argument lifts this label above the wood's at the same place, which the comparison
    // of the two offsets checks below.
    FloatingGains::Show(*spot, GainKind::Experience, 1.0f, 1);
    FloatingGains::Show(*spot, GainKind::Stone, 0.0f);  // nothing paid: nothing shown
    engine::SceneObject* wood = Label("Gain Wood");
    engine::SceneObject* experience = Label("Gain Experience");
    ASSERT_NE(wood, nullptr);
    ASSERT_NE(experience, nullptr);
    EXPECT_EQ(Label("Gain Stone"), nullptr);
    EXPECT_EQ(LabelText("Menu/Gains Canvas/Gain Wood/Amount"), "+10");
    EXPECT_TRUE(wood->FindChild("Icon")->ActiveSelf());
    EXPECT_EQ(LabelText("Menu/Gains Canvas/Gain Experience/Amount"), "+1 XP");
    EXPECT_FALSE(experience->FindChild("Icon")->ActiveSelf()) << "experience has its XP instead";

    auto* anchor = wood->GetComponent<engine::WorldAnchor>();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->target, spot);
    const float start = anchor->offset.y;
    EXPECT_GT(experience->GetComponent<engine::WorldAnchor>()->offset.y, start) << "stacked above";
    // Holds the wood label's pointer, so it may only be called while that label still exists.
    const auto alpha = [wood] { return wood->FindChild("Amount")->GetComponent<engine::LabelBase>()->GetColor().a; };
    Seconds(0.4);
    EXPECT_GT(anchor->offset.y, start);
    EXPECT_FLOAT_EQ(alpha(), 1.0f) << "whole for the first half";
    const float risen = anchor->offset.y;
    // Now 0.4 + 0.35 = 0.75 s in, halfway through the fading half: an even fade would stand near
    // 0.5, and the bounds 0.2 and 0.8 leave room for the frame steps.
    Seconds(0.35);
    EXPECT_GT(anchor->offset.y, risen);
    EXPECT_LT(alpha(), 0.8f);
    EXPECT_GT(alpha(), 0.2f);
    // 0.75 + 0.3 = 1.05 s, just past the label's second. From here wood and anchor must not be
    // used, so the checks search by name and by type.
    Seconds(0.3);
    EXPECT_EQ(Label("Gain Wood"), nullptr) << "gone after its second";
    EXPECT_EQ(rt->FindObjectOfType<FloatingGain>(), nullptr);
}

TEST_F(FloatingGainsTest, ALabelGoesWithItsPlace) {
    FloatingGains::Show(*spot, GainKind::Gold, 2.4f);
    EXPECT_EQ(LabelText("Menu/Gains Canvas/Gain Gold/Amount"), "+2.4");
    rt->Destroy(spot);
    // Waits a few frames and not a second, so that the label's disappearance comes from the
    // destroyed place and not from its own time running out.
    Frames(2);
    EXPECT_EQ(Label("Gain Gold"), nullptr);
}

TEST(FloatingGainsText, AmountsAreWrittenAsTheTreasuryWritesThem) {
    struct Case {
        GainKind kind;
        float amount;
        const char* text;
    };
    // 2.4 keeps its decimal, 9.98 rounds to 10 and is written without one, 12.6 becomes the whole
    // number 13, and 1234 is divided by 1000 and cut to 1.23 with a K. Experience takes " XP"
    // after the number.
    const Case cases[] = {{GainKind::Wood, 10.0f, "+10"},       {GainKind::Wood, 2.4f, "+2.4"},
                          {GainKind::Gold, 9.98f, "+10"},       {GainKind::Iron, 12.6f, "+13"},
                          {GainKind::Gold, 1234.0f, "+1.23K"},  {GainKind::Experience, 25.0f, "+25 XP"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FloatingGains::AmountText(c.kind, c.amount), c.text) << c.amount;
    }
}

}  // namespace
}  // namespace flow_test
