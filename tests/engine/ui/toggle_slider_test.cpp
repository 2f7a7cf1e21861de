/*
 * Checks toggles, the group that keeps at most one of them on, and the slider's range, largely
 * through the change events they send. A Watcher component writes each event as text into one
 * list, so a test can check what changed, in which order, or that nothing was heard. The group
 * tests share a fixture of three toggles, while the slider test builds its own runtime and reuses
 * Watcher.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/runtime.h"
#include "engine/ui/widgets.h"
#include "tests/support/log_capture.h"

namespace {

using engine::Slider;
using engine::Toggle;
using engine::ToggleGroup;

// Notes every change of the toggles and the slider it listens to.
class Watcher : public engine::ComponentOf<Watcher> {
public:
    // Entries are kept in order of arrival. Slider values go through std::to_string, so 20 is
    // stored as "20.000000" and must be compared in that form.
    std::vector<std::string> seen;
    void Step10(bool on) { seen.push_back(std::string("10 ") + (on ? "on" : "off")); }
    void Step100(bool on) { seen.push_back(std::string("100 ") + (on ? "on" : "off")); }
    void Step1000(bool on) { seen.push_back(std::string("1000 ") + (on ? "on" : "off")); }
    void Value(float v) { seen.push_back(std::to_string(v)); }
};

class ToggleGroupTest : public ::testing::Test {
protected:
    ToggleGroupTest() {
        for (int i = 0; i < 3; ++i) {
            toggles[i] = runtime.CreateObject("Step" + std::to_string(i), root)->AddComponent<Toggle>();
            toggles[i]->SetGroup(group);
        }
        // The event passes the new state but not its sender, so each toggle gets its own handler
        // to tell the entries apart.
        toggles[0]->onValueChanged.Subscribe(watcher, &Watcher::Step10);
        toggles[1]->onValueChanged.Subscribe(watcher, &Watcher::Step100);
        toggles[2]->onValueChanged.Subscribe(watcher, &Watcher::Step1000);
    }
    int OnCount() const {
        int n = 0;
        for (Toggle* t : toggles) n += t->IsOn();
        return n;
    }
    // Order matters here: root needs runtime, and group and watcher need root, each in its own
    // initialiser.
    testing_support::LogCapture log;
    engine::Runtime runtime;
    engine::SceneObject* root = runtime.CreateObject("Steps");
    ToggleGroup* group = root->AddComponent<ToggleGroup>();
    Watcher* watcher = root->AddComponent<Watcher>();
    Toggle* toggles[3] = {};
};

TEST_F(ToggleGroupTest, TurningOneOnTurnsTheOtherOffFirst) {
    toggles[0]->SetIsOn(true);
    toggles[1]->Press();
    // The old toggle reports off before the new one reports on, so no listener hears of a second
    // toggle on while the first still counts as on.
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"10 on", "10 off", "100 on"}));
    EXPECT_EQ(group->ActiveToggle(), toggles[1]);
    EXPECT_EQ(OnCount(), 1);
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(OnCount(), 1);
    EXPECT_TRUE(toggles[2]->IsOn());
}

TEST_F(ToggleGroupTest, PressingTheOnToggleKeepsItOnUnlessSwitchingOffIsAllowed) {
    toggles[0]->Press();
    toggles[0]->Press();
    EXPECT_TRUE(toggles[0]->IsOn());
    // The second press is refused by the group and sends no event, leaving just the first "10 on".
    EXPECT_EQ(watcher->seen.size(), 1u);

    group->SetAllowSwitchOff(true);
    toggles[0]->Press();
    EXPECT_FALSE(group->AnyTogglesOn());

    // Code may always switch off.
    group->SetAllowSwitchOff(false);
    toggles[1]->SetIsOn(true);
    // SetIsOn passes by the rule that held Press back above, so the group may end with nothing on.
    toggles[1]->SetIsOn(false);
    EXPECT_EQ(OnCount(), 0);
}

TEST_F(ToggleGroupTest, MembersAreTheActiveToggles) {
    toggles[2]->SetIsOn(true);
    toggles[2]->Object().SetActive(false);  // leaves the group, stays on
    toggles[0]->SetIsOn(true);
    EXPECT_TRUE(toggles[2]->IsOn());
    // The inactive toggle is not counted, which is also why turning toggle 0 on left it alone.
    EXPECT_EQ(group->Toggles().size(), 2u);

    // Coming back on while another member is on: switched off, silently.
    watcher->seen.clear();
    toggles[2]->Object().SetActive(true);
    EXPECT_FALSE(toggles[2]->IsOn());
    EXPECT_TRUE(watcher->seen.empty());
    EXPECT_EQ(OnCount(), 1);

    // Leaving the group: no longer bound by it.
    toggles[1]->SetGroup(nullptr);
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(toggles[0]->IsOn());
    // Reaches members only: toggle 0 goes off, while toggle 1, which has left the group, stays on.
    group->SetAllTogglesOff();
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
}

TEST(SliderTest, ValueIsKeptInRange) {
    testing_support::LogCapture log;
    engine::Runtime runtime;
    auto* object = runtime.CreateObject("HealthBar");
    auto* watcher = object->AddComponent<Watcher>();
    auto* slider = object->AddComponent<Slider>();
    slider->onValueChanged.Subscribe(watcher, &Watcher::Value);
    slider->SetMaxValue(40);

    struct Case {
        float set;
        float kept;
    };
    // The rows run on one slider and each starts from the value the last one left, so reordering
    // them can alter the number of changes counted below. NaN is kept as 0, the minimum.
    const Case cases[] = {{25, 25}, {-7.5f, 0}, {100, 40}, {40, 40}, {std::nanf(""), 0}, {12.25f, 12.25f}};
    for (const Case& c : cases) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->Value(), c.kept) << "set " << c.set;
    }
    EXPECT_NEAR(slider->NormalizedValue(), 12.25f / 40.0f, 1e-6);
    // Listeners hear only changes: 25, 0, 40, 0, 12.25 (setting 40 twice is one change).
    EXPECT_EQ(watcher->seen.size(), 5u);

    // 12.25 lies above the new maximum and drops to 10 without a SetValue call.
    slider->SetMaxValue(10);  // the value moves into the new range
    EXPECT_EQ(slider->Value(), 10);
    slider->SetWholeNumbers(true);
    slider->SetValue(7.6f);
    EXPECT_EQ(slider->Value(), 8);
    // The minimum of 20 now exceeds the maximum of 10. The value goes to 20, the normalised value
    // reads 0, and listeners are told of the move though only the range was set.
    slider->SetMinValue(20);  // inverted range: held at the minimum
    EXPECT_EQ(slider->Value(), 20);
    EXPECT_EQ(slider->NormalizedValue(), 0.0f);
    EXPECT_EQ(watcher->seen.back(), std::to_string(20.0f));
}

}  // namespace
