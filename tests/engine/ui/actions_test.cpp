/*
 * Checks how widgets call component methods that are named in text. A call such as
 * "Type.Method(argument)" is parsed, its names are looked up in the Actions registry, and the
 * method runs on a component of the target object when the widget is pressed or changes its value.
 * ShopPanel records what reaches it, so the tests can compare order and arguments, and the
 * captured log shows which calls were refused. The registry is shared by all the tests, so the
 * actions must be registered before a widget uses them and put back after a test replaces one.
 */
#include "engine/ui/actions.h"

#include <gtest/gtest.h>

#include "engine/scene/name_aliases.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "tests/support/log_capture.h"

// Older spellings that must go on working, each paired with the current name. Operation aliases
// belong to a type under its current name, so "ShopPanl.OpenShp" needs both entries to reach
// ShopPanel.OpenShop.
OUTPOST_NAME_ALIASES(ComponentType, "", {{"ShopPanl", "ShopPanel"}})
OUTPOST_NAME_ALIASES(Operation, "ShopPanel", {{"OpenShp", "OpenShop"}})

namespace {

using engine::Button;
using engine::SceneObject;
using engine::ui::ActionArgument;
using engine::ui::Actions;

// Stands for any enum parameter: content passes an int, so an argument of 1 arrives as Stones and
// is logged as "Sort 1".
enum class Resource { Trees, Stones, Steel };

// A component whose methods content binds widgets to; it notes every call.
class ShopPanel : public engine::ComponentOf<ShopPanel> {
public:
    std::vector<std::string> calls;
    void OpenShop() { calls.push_back("OpenShop"); }
    void SelectStep(int t) { calls.push_back("SelectStep " + std::to_string(t)); }
    // std::to_string writes six decimals, which is why 0.25 is expected as "0.250000".
    void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(v)); }
    void Show(const std::string& s) { calls.push_back("Show " + s); }
    void Flag(bool on) { calls.push_back(on ? "Flag on" : "Flag off"); }
    void Sort(Resource r) { calls.push_back("Sort " + std::to_string(static_cast<int>(r))); }
    // Not registered as an action; it is subscribed directly, to tell code listeners from calls
    // bound by text.
    void Code() { calls.push_back("code"); }
    // Returns a value to show that a method need not be void to be registered.
    bool Buy(int n) {
        calls.push_back("Buy " + std::to_string(n));
        return true;
    }
};

// Can be run repeatedly, since registering a name again replaces its entry. The fixture does so
// for each test.
void RegisterShopPanel() {
    Actions::Register<ShopPanel>("ShopPanel", "OpenShop", &ShopPanel::OpenShop);
    Actions::Register<ShopPanel>("ShopPanel", "SelectStep", &ShopPanel::SelectStep);
    Actions::Register<ShopPanel>("ShopPanel", "SetVolume", &ShopPanel::SetVolume);
    Actions::Register<ShopPanel>("ShopPanel", "Show", &ShopPanel::Show);
    Actions::Register<ShopPanel>("ShopPanel", "Flag", &ShopPanel::Flag);
    Actions::Register<ShopPanel>("ShopPanel", "Sort", &ShopPanel::Sort);
    Actions::Register<ShopPanel>("ShopPanel", "Buy", &ShopPanel::Buy);
}

TEST(CallText, ParsesAndFormats) {
    struct Case {
        const char* text;
        const char* type;
        const char* method;
        // The literal decides the type held here: "0" is an int, "0.5" and "1e2" are floats, and a
        // call without an argument leaves it empty.
        ActionArgument argument;
    };
    const Case good[] = {
        {"Shop.OpenShop", "Shop", "OpenShop", {}},
        {" Shop.OpenShop() ", "Shop", "OpenShop", {}},
        {"PartialSalePanel.SelectStep(0)", "PartialSalePanel", "SelectStep", 0},
        {"A.B(-12)", "A", "B", -12},
        {"A.B(+3)", "A", "B", 3},
        {"A.B(0.5)", "A", "B", 0.5f},
        {"A.B(1e2)", "A", "B", 100.0f},
        {"A.B( true )", "A", "B", true},
        {"A.B(false)", "A", "B", false},
        {R"x(A.B("say \"hi\" \\ (now)"))x", "A", "B", std::string(R"x(say "hi" \ (now))x")},
        {"A.B(\"\")", "A", "B", std::string()},
        {"Language.PResss(1)", "Language", "PResss", 1},
    };
    for (const Case& c : good) {
        std::string error;
        const auto call = engine::ui::ParseCall(c.text, &error);
        ASSERT_TRUE(call.has_value()) << c.text << ": " << error;
        EXPECT_EQ(call->type, c.type) << c.text;
        EXPECT_EQ(call->method, c.method) << c.text;
        // Compares the type as well as the value, so an int 1 read as a float 1.0 would fail.
        EXPECT_EQ(call->argument, c.argument) << c.text;
        // What FormatCall writes reads back the same.
        const auto again = engine::ui::ParseCall(engine::ui::FormatCall(call->type, call->method, call->argument));
        ASSERT_TRUE(again.has_value()) << c.text;
        EXPECT_EQ(again->argument, c.argument) << engine::ui::FormatCall(call->type, call->method, call->argument);
    }
    // Written as "A.B(2)" it would read back as an int.
    EXPECT_EQ(engine::ui::FormatCall("A", "B", 2.0f), "A.B(2.0)");  // stays a float

    // Each text comes with a fragment its error message must contain, so a text refused for the
    // wrong reason fails too. In the last one the backslash stands before an n; the accepted texts
    // above use it only before a quote or another backslash.
    const std::pair<const char*, const char*> bad[] = {
        {"OpenShop", "Type.Method"},
        {"Shop.", "Type.Method"},
        {"1Shop.Open", "Type.Method"},
        {"Shop.Open(1", "closed with ')'"},
        {"Shop.Open(abc)", "not an int, float, bool or quoted string"},
        {"Shop.Open(1.5.2)", "not an int, float, bool or quoted string"},
        {"Shop.Open(99999999999)", "out of range"},
        {"Shop.Open(\"open)", "must end with a double quote"},
        {R"(Shop.Open("a\n"))", "backslash"},
    };
    for (const auto& [text, fragment] : bad) {
        std::string error;
        EXPECT_FALSE(engine::ui::ParseCall(text, &error).has_value()) << text;
        EXPECT_NE(error.find(fragment), std::string::npos) << text << " gave: " << error;
    }
}

class BoundCallTest : public ::testing::Test {
protected:
    // The members below are built before this body runs, so the components already exist when the
    // actions are registered; the registration still comes before any press.
    BoundCallTest() { RegisterShopPanel(); }
    testing_support::LogCapture log;
    // Has to stay above the objects and components, whose initializers use it in the order of
    // declaration.
    engine::Runtime runtime;
    SceneObject* shopObject = runtime.CreateObject("Shop");
    ShopPanel* shop = shopObject->AddComponent<ShopPanel>();
    SceneObject* buttonObject = runtime.CreateObject("Sell");
    Button* button = buttonObject->AddComponent<Button>();
};

TEST_F(BoundCallTest, BoundCallsRunInOrderBeforeCodeListeners) {
    SceneObject* panel = runtime.CreateObject("Panel");
    button->AddBoundCall(shopObject, "ShopPanel", "OpenShop");
    button->AddBoundCall(shopObject, "ShopPanel", "SelectStep", 2);
    button->AddBoundCall(shopObject, "ShopPanel", "Sort", 1);
    button->AddBoundCall(shopObject, "ShopPanel", "Buy", 3);
    button->AddBoundCall(shopObject, "ShopPanel", "Show", std::string("Hint:"));
    // "SceneObject" names the target object itself rather than a component on it, so the panel
    // needs no component for this call.
    button->AddBoundCall(panel, "SceneObject", "SetActive", false);
    // As content would write it: an int literal for a float parameter.
    button->BoundClicks().Targets().push_back(shopObject);
    // Targets and calls are parallel lists: the entries at the same index form one bound call, so
    // both must grow together. The int 1 is widened for the float parameter and logged as
    // "SetVolume 1.000000".
    button->BoundClicks().Calls().push_back("ShopPanel.SetVolume(1)");
    button->onClick.Subscribe(shop, &ShopPanel::Code);

    // A click carries no value, hence the kind None: each bound call has to bring its own argument
    // or need none.
    EXPECT_TRUE(button->BoundClicks().Problems(*buttonObject, "onClick", engine::ui::ArgumentKind::None).empty());
    EXPECT_EQ(runtime.Service<engine::UiSystem>().PressButton("Sell"), engine::PressResult::Pressed);
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"OpenShop", "SelectStep 2", "Sort 1", "Buy 3", "Show Hint:",
                                                      "SetVolume 1.000000", "code"}));
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(BoundCallTest, WidgetValuesFillMissingArguments) {
    auto* toggle = runtime.CreateObject("Step100")->AddComponent<engine::Toggle>();
    // Bound without an argument, so the toggle's new state is passed in. The next call brings its
    // own 1, which is used whatever the state is.
    toggle->AddBoundCall(shopObject, "ShopPanel", "Flag");
    toggle->AddBoundCall(shopObject, "ShopPanel", "SelectStep", 1);
    auto* slider = runtime.CreateObject("Volume")->AddComponent<engine::Slider>();
    slider->AddBoundCall(shopObject, "ShopPanel", "SetVolume");

    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    slider->SetValue(0.25f);
    // Both bound calls run at each change, in the order they were added, so switching on and off
    // gives four lines before the slider's one.
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"Flag on", "SelectStep 1", "Flag off", "SelectStep 1",
                                                      "SetVolume 0.250000"}));
}

TEST_F(BoundCallTest, BrokenCallsAreSkippedAndReportedOnce) {
    SceneObject* bare = runtime.CreateObject("Bare");
    // One broken call and a fragment of the message it must cause, which is looked for both in the
    // result of Problems and in the log.
    struct Bad {
        SceneObject* target;
        const char* call;
        const char* problem;
    };
    const Bad bad[] = {
        {shopObject, "ShopPanel.Missing", "no action ShopPanel.Missing is registered"},
        {bare, "ShopPanel.OpenShop", "the target 'Bare' has no ShopPanel component"},
        {shopObject, "ShopPanel.SelectStep(\"x\")", "needs an int argument, not a string"},
        {shopObject, "ShopPanel.SelectStep(0.5)", "needs an int argument, not a float"},
        {shopObject, "ShopPanel.SelectStep", "needs an int argument"},
        {shopObject, "ShopPanel.OpenShop(1)", "takes no argument"},
        {nullptr, "ShopPanel.OpenShop", "has no target object"},
        {shopObject, "OpenShop", "Type.Method"},
    };
    // A reference to the button's own lists, so the entries pushed below are those the button
    // runs.
    auto& calls = button->BoundClicks();
    for (const Bad& b : bad) {
        calls.Targets().push_back(b.target);
        calls.Calls().push_back(b.call);
        log.Expect(b.problem);
    }
    // Placed after all the broken calls, to show that they do not stop the ones behind them.
    button->AddBoundCall(shopObject, "ShopPanel", "OpenShop");  // the one good call

    // Problems come in the order of the calls and the good one adds none, so problems[i] belongs
    // to bad[i].
    const auto problems = calls.Problems(*buttonObject, "onClick", engine::ui::ArgumentKind::None);
    ASSERT_EQ(problems.size(), std::size(bad));
    for (std::size_t i = 0; i < problems.size(); ++i) {
        EXPECT_NE(problems[i].find(bad[i].problem), std::string::npos) << problems[i];
        // The message names the widget's object, the list and the index, which is what an author
        // needs to find the entry.
        EXPECT_NE(problems[i].find("'Sell': onClickCalls[" + std::to_string(i) + "]"), std::string::npos) << problems[i];
    }

    button->Press();
    button->Press();
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"OpenShop", "OpenShop"}));
    // Two presses meet each broken call twice, but the log holds one line for each.
    EXPECT_EQ(log.Lines().size(), std::size(bad));
}

TEST_F(BoundCallTest, DestroyedTargetIsSkipped) {
    SceneObject* doomed = runtime.CreateObject("Doomed");
    doomed->AddComponent<ShopPanel>();
    button->AddBoundCall(doomed, "ShopPanel", "OpenShop");
    runtime.Destroy(doomed);
    // The destroy completes at the end of a frame, so one has to pass before the press finds the
    // target gone.
    runtime.RunFrames(1);
    log.Expect("its target object was destroyed");
    button->Press();
    EXPECT_TRUE(log.Contains("onClickCalls[0]"));
}

TEST_F(BoundCallTest, CopiesOfATemplateCallTheirOwnComponents) {
    // A template: a panel with a close button bound to the panel's component.
    auto templ = std::make_unique<SceneObject>("InfoPanel");
    templ->AddComponent<ShopPanel>();
    SceneObject* close = templ->CreateChild("Close");
    // Bound to the template's own root. When the template is copied, this target has to follow
    // into the copy, as other references within the tree do.
    close->AddComponent<Button>()->AddBoundCall(templ.get(), "ShopPanel", "OpenShop");

    SceneObject* first = runtime.Instantiate(*templ);
    SceneObject* second = runtime.Instantiate(*templ);
    // Only the first copy's panel may hear this press. A target left pointing at the template
    // would show up in the last check.
    first->FindChild("Close")->GetComponent<Button>()->Press();
    EXPECT_EQ(first->GetComponent<ShopPanel>()->calls.size(), 1u);
    EXPECT_TRUE(second->GetComponent<ShopPanel>()->calls.empty());
    EXPECT_TRUE(templ->GetComponent<ShopPanel>()->calls.empty());
}

TEST(ActionRegistry, NamesAndReplacement) {
    RegisterShopPanel();
    const auto names = Actions::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "ShopPanel.SelectStep"), names.end());
    // Present although RegisterShopPanel does not add it, so the engine brings this action itself.
    EXPECT_NE(std::find(names.begin(), names.end(), "SceneObject.SetActive"), names.end());
    EXPECT_EQ(Actions::Find("ShopPanel", "Flag")->argument, engine::ui::ArgumentKind::Bool);
    // The kind comes from the method's parameter type, and an enum counts as an int.
    EXPECT_EQ(Actions::Find("ShopPanel", "Sort")->argument, engine::ui::ArgumentKind::Int);
    // Same name, other method: the entry is replaced, and its kind changes from Bool to None
    // because OpenShop takes no parameter.
    Actions::Register<ShopPanel>("ShopPanel", "Flag", &ShopPanel::OpenShop);
    EXPECT_EQ(Actions::Find("ShopPanel", "Flag")->argument, engine::ui::ArgumentKind::None);
    EXPECT_EQ(Actions::Find("ShopPanel", "Nothing"), nullptr);
    // Buttons bound by older names of the type and the operation still run it.
    EXPECT_EQ(Actions::Find("ShopPanl", "OpenShp"), Actions::Find("ShopPanel", "OpenShop"));
    // Mixes an old type name with a current operation name: each of the two is resolved
    // separately.
    EXPECT_EQ(Actions::Find("ShopPanl", "SelectStep"), Actions::Find("ShopPanel", "SelectStep"));
    // Puts Flag back to its own method. The registry outlives this test, and a later one that
    // expects a bool there would otherwise run OpenShop.
    RegisterShopPanel();
}

}  // namespace
