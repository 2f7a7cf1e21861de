// The shipped test yard played headless with the real engine services:
// content, collisions and triggers, navigation, widgets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/all/engine_components.h"
#include "engine/content/content_loader.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/resources.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_state.h"

namespace {

// Records the triggers its object walks into.
class TriggerProbe : public engine::ComponentOf<TriggerProbe> {
public:
    // Entries are kept in the order they happen, as the word enter or exit followed by the other
    // object's name, and the tests compare the whole string.
    std::vector<std::string> events;
    void OnTriggerEnter(engine::Collider& other) override { events.push_back("enter " + other.Object().Name()); }
    void OnTriggerExit(engine::Collider& other) override { events.push_back("exit " + other.Object().Name()); }
};

// Loads the yard from the content folder into a fresh runtime for each test. ProcessStateTest is
// the base because the setup changes process-wide state, such as the resource source.
class TestYard : public testing_support::ProcessStateTest {
protected:
    void SetUp() override {
        // Order matters here: component types are registered and the resource source is set before
        // the scene file, which may refer to both, is loaded.
        engine::RegisterEngineComponents();
        const char* src = std::getenv("OUTPOST_SOURCE_DIR");
        // Building a std::string from a null pointer is undefined, so a missing variable has to
        // end the setup here. A fatal failure in SetUp also keeps the test body from running.
        ASSERT_NE(src, nullptr);
        loader = std::make_unique<engine::ContentLoader>(std::string(src) + "/content");
        // The loader returns an error on failure, so an empty result means success.
        ASSERT_FALSE(loader->LoadResourceFolders());
        engine::Resources::SetSource(&loader->Resources());
        auto error = engine::LoadSceneFileNow(rt, *loader, "scenes/test/yard.json");
        ASSERT_FALSE(error) << error->Message();
    }
    testing_support::LogCapture log;
    engine::Runtime rt;
    std::unique_ptr<engine::ContentLoader> loader;
};

TEST_F(TestYard, AnAgentWalksAroundTheCrateToItsDestination) {
    auto* agent = rt.Find("Agent")->GetComponent<engine::NavAgent>();
    ASSERT_NE(agent, nullptr);
    // One frame runs before the agent is given its destination, so the loaded scene has been
    // stepped once by then.
    rt.Frame(1.0f / 60.0f);
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));  // the crate stands between at (3, 0.5, 0)
    float last = agent->RemainingDistance();
    EXPECT_GT(last, 5.0f);
    bool fell = false;
    for (int i = 0; i < 60 * 8; ++i) {
        rt.Frame(1.0f / 60.0f);
        const float now = agent->RemainingDistance();
        // Latches once the distance shrinks between two frames. It need not shrink in each of
        // them, as the way round the crate is not a straight line; the final position is what
        // proves arrival.
        fell |= now < last;
        last = now;
    }
    EXPECT_TRUE(fell);
    const engine::Vec3 p = agent->Object().Position();
    EXPECT_NEAR(p.x, 6.0f, 0.8f);
    EXPECT_NEAR(p.z, 0.0f, 0.8f);
}

TEST_F(TestYard, TheWalkerEntersAndLeavesTheGateTrigger) {
    engine::SceneObject* walker = rt.Find("Walker");
    // Added before the first move, so the entry into the gate cannot be missed.
    auto* probe = walker->AddComponent<TriggerProbe>();
    auto* controller = walker->GetComponent<engine::CharacterController>();
    ASSERT_NE(controller, nullptr);
    // Walk north from the start point through the gate zone at z = 8, then back.
    for (int i = 0; i < 60 * 6; ++i) {
        // 4 units a second northwards, with a small downward push each frame to keep the walker on
        // the ground.
        controller->Move(engine::Vec3(0, -0.1f, 4.0f / 60.0f));
        rt.Frame(1.0f / 60.0f);
    }
    EXPECT_NE(std::find(probe->events.begin(), probe->events.end(), "enter Gate Trigger"), probe->events.end());
    for (int i = 0; i < 60 * 3; ++i) {
        controller->Move(engine::Vec3(0, -0.1f, -4.0f / 60.0f));
        rt.Frame(1.0f / 60.0f);
    }
    // The last entry must be the exit, so the walker has left the zone by the end of the way back.
    EXPECT_EQ(probe->events.back(), "exit Gate Trigger");
    // Six seconds out and three back at 4 units a second would end 24 - 12 = 12 units north of the
    // start if nothing stood in the way. A smaller z shows that part of the outward walk was
    // blocked.
    EXPECT_LT(walker->Position().z, 9.6f) << "the north wall stops the walker";
}

TEST_F(TestYard, ThePanelShowsRussianTextAndItsButtonClosesIt) {
    engine::SceneObject* panel = rt.Find("Welcome Panel");
    ASSERT_NE(panel, nullptr);
    // Read before a frame has run, so the title comes from loading the scene alone.
    EXPECT_EQ(panel->FindChild("Title")->GetComponent<engine::TextLabel>()->Text(), "Добро пожаловать в лагерь");
    rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(rt.Service<engine::UiSystem>().PressButton("Close Button"), engine::PressResult::Pressed);
    rt.Frame(1.0f / 60.0f);
    // The press is followed by a frame before the check, and it is the panel's own active flag
    // that must be off, not that of a parent.
    EXPECT_FALSE(panel->ActiveSelf());
    // Looking the button up by name still finds it inside the closed panel, but the result is
    // Inactive and not Pressed.
    EXPECT_EQ(rt.Service<engine::UiSystem>().PressButton("Close Button"), engine::PressResult::Inactive)
        << "an inactive button can't be pressed by name";
}

}  // namespace
