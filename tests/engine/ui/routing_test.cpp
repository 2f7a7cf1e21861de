/*
 * Checks which widget receives a press, by screen point and by name. The fixture lays out two
 * overlapping buttons, each with a Counter subscribed to its click, so a test can tell which was
 * pressed by comparing counts. Point tests go through ClickAt for a full click, or through
 * PointerDown and PointerUp where the press and release must differ. A press can be taken without
 * a click following, so the return value of PointerDown is checked apart from the counts.
 */
#include <gtest/gtest.h>

#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "tests/support/log_capture.h"

namespace {

using engine::Button;
using engine::PressResult;
using engine::SceneObject;
using engine::Vec2;

// Being a component, it lives on the same object as the button it counts for, and Clicks can find
// it from there.
class Counter : public engine::ComponentOf<Counter> {
public:
    int clicks = 0;
    void Hit() { ++clicks; }
};

// An 800 x 600 screen at scale 1. Button A covers x 100-300, B (made later,
// so on top) x 200-400, both y 400-500 on screen.
class RoutingTest : public ::testing::Test {
protected:
    // The reference equals the screen size, so one unit is one pixel. A at {100, 100} with height
    // 100 covers y 600 - 200 = 400 to 500 on screen.
    RoutingTest() {
        ui.SetScreenSize({800, 600});
        root->AddComponent<engine::Canvas>()->SetReferenceResolution({800, 600});
        a = MakeButton("A", {100, 100});
        b = MakeButton("B", {200, 100});
    }

    // Position is the box's bottom left corner, from the parent's bottom left with y up. Without a
    // parent the box goes directly under the canvas, over the siblings made before it.
    SceneObject* MakeBox(const std::string& name, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject* o = runtime.CreateObject(name, parent ? parent : root);
        auto* l = o->AddComponent<engine::RectLayout>();
        l->SetAnchors({0, 0}, {0, 0});
        l->SetPivot({0, 0});
        l->SetSizeDelta(size);
        l->SetAnchoredPosition(position);
        return o;
    }
    SceneObject* MakeButton(const std::string& name, Vec2 position) {
        SceneObject* o = MakeBox(name, position, {200, 100});
        auto* counter = o->AddComponent<Counter>();
        o->AddComponent<Button>()->onClick.Subscribe(counter, &Counter::Hit);
        return o;
    }
    // The object must have a Counter, as those from MakeButton do: the pointer is not checked.
    int Clicks(SceneObject* o) { return o->GetComponent<Counter>()->clicks; }
    // Which of A and B a click at `p` pressed: "A", "B", "" or "AB".
    std::string ClickAt(Vec2 p) {
        // Counts are compared before and after, so earlier clicks in the same test do not matter.
        const int ca = Clicks(a), cb = Clicks(b);
        ui.Click(p);
        return std::string(Clicks(a) > ca ? "A" : "") + (Clicks(b) > cb ? "B" : "");
    }

    testing_support::LogCapture log;
    engine::Runtime runtime;
    engine::UiSystem& ui = runtime.Service<engine::UiSystem>();
    SceneObject* root = runtime.CreateObject("Canvas");
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
};

TEST_F(RoutingTest, TopmostButtonUnderThePointWins) {
    EXPECT_EQ(ClickAt({150, 450}), "A");
    EXPECT_EQ(ClickAt({250, 450}), "B");
    EXPECT_EQ(ClickAt({350, 450}), "B");
    // x 300 is A's right edge, which is outside A, and well inside B.
    EXPECT_EQ(ClickAt({300, 450}), "B");
    EXPECT_EQ(ClickAt({150, 399}), "");  // just above both
    EXPECT_EQ(ClickAt({150, 500}), "");  // the bottom edge is outside
    EXPECT_FALSE(ui.PointerDown(1, {50, 50}));
    EXPECT_EQ(ui.HitTest({250, 450}).object, b);
}

TEST_F(RoutingTest, NonInteractableButtonTakesThePressAndDoesNothing) {
    b->GetComponent<Button>()->SetInteractable(false);
    EXPECT_EQ(ClickAt({250, 450}), "");
    EXPECT_EQ(ClickAt({350, 450}), "");
    // A locked button still takes the press, so it does not fall through to A where they overlap.
    EXPECT_TRUE(ui.PointerDown(1, {350, 450}));  // taken all the same
    // Ends the press so that pointer 1 is not still down for the click that follows.
    ui.PointerUp(1, {350, 450});
    EXPECT_EQ(ClickAt({150, 450}), "A");
}

TEST_F(RoutingTest, InactiveOrDisabledButtonsAreNotThere) {
    b->SetActive(false);
    EXPECT_EQ(ClickAt({250, 450}), "A");
    EXPECT_EQ(ClickAt({350, 450}), "");
    b->SetActive(true);
    b->GetComponent<Button>()->SetEnabled(false);
    EXPECT_EQ(ClickAt({250, 450}), "A");
    // A hidden parent hides its buttons.
    SceneObject* holder = runtime.CreateObject("Holder", root);
    // The holder has no layout and so fills the canvas, which leaves A where it was. B is still
    // disabled, so nothing else can answer at this point.
    a->SetParent(holder, false);
    holder->SetActive(false);
    EXPECT_EQ(ClickAt({150, 450}), "");
}

TEST_F(RoutingTest, PanelsBlockAndLabelsAndIconsPassToTheirButton) {
    // A label over B and an icon inside A.
    MakeBox("Caption", {200, 100}, {200, 100})->AddComponent<engine::TextLabel>()->SetText("B");
    // Covers x 110 to 160 and y 440 to 490 on screen, so the click at {120, 480} lands on it.
    MakeBox("Icon", {10, 10}, {50, 50}, a)->AddComponent<engine::Image>();
    EXPECT_EQ(ClickAt({250, 450}), "B");
    EXPECT_EQ(ClickAt({120, 480}), "A");  // on the icon

    SceneObject* cover = MakeBox("Cover", {0, 0}, {800, 600});
    auto* panel = cover->AddComponent<engine::Panel>();
    // The cover was made last and is on top of both buttons.
    EXPECT_EQ(ClickAt({150, 450}), "");
    EXPECT_TRUE(ui.PointerDown(1, {50, 50}));  // the panel takes presses on empty screen too
    ui.PointerUp(1, {50, 50});
    panel->SetBlocksClicks(false);
    EXPECT_EQ(ClickAt({150, 450}), "A");
}

TEST_F(RoutingTest, ReleaseMustBeOverThePressedButton) {
    ui.PointerDown(1, {150, 450});
    // Released over empty screen. This also ends the press, so the next one starts afresh.
    EXPECT_FALSE(ui.PointerUp(1, {150, 200}));
    ui.PointerDown(1, {150, 450});
    EXPECT_FALSE(ui.PointerUp(1, {350, 450}));  // released on B: neither
    EXPECT_EQ(Clicks(a) + Clicks(b), 0);
    EXPECT_FALSE(ui.PointerUp(2, {350, 450}));  // a release never pressed

    ui.PointerDown(1, {150, 450});
    EXPECT_TRUE(ui.IsHeld(a->GetComponent<Button>()));
    // Drops the press without a click, though the pointer never left the button.
    ui.CancelPointers();
    EXPECT_FALSE(ui.IsHeld(a->GetComponent<Button>()));
    EXPECT_EQ(Clicks(a), 0);
}

TEST_F(RoutingTest, HigherCanvasIsOnTop) {
    SceneObject* overlay = runtime.CreateObject("Overlay");
    auto* c = overlay->AddComponent<engine::Canvas>();
    c->SetReferenceResolution({800, 600});
    SceneObject* top = runtime.CreateObject("Top", overlay);
    top->AddComponent<engine::Panel>();  // fills the overlay
    // With equal sort orders the canvas made later is on top, so the panel blocks A until its
    // canvas is moved below.
    EXPECT_EQ(ClickAt({150, 450}), "");
    c->SetSortOrder(-1);
    EXPECT_EQ(ClickAt({150, 450}), "A");
}

TEST_F(RoutingTest, PressByName) {
    SceneObject* menu = runtime.CreateObject("Menu", root);
    SceneObject* hidden = runtime.CreateObject("Settings", menu);
    hidden->AddComponent<Counter>();
    hidden->AddComponent<Button>();
    SceneObject* locked = runtime.CreateObject("Locked", menu);
    locked->AddComponent<Button>()->SetInteractable(false);
    runtime.CreateObject("Title", menu)->AddComponent<engine::TextLabel>();
    SceneObject* toggle = runtime.CreateObject("Sound", menu);
    toggle->AddComponent<engine::Toggle>();

    EXPECT_EQ(ui.PressButton("A"), PressResult::Pressed);
    EXPECT_EQ(Clicks(a), 1);
    // A path narrows the search by parent: Canvas/B matches, while Menu/B below does not, because
    // B is not under the menu.
    EXPECT_EQ(ui.PressButton("Canvas/B"), PressResult::Pressed);
    EXPECT_EQ(Clicks(b), 1);
    EXPECT_EQ(ui.PressButton("Sound"), PressResult::Pressed);
    // Pressing by name works on a toggle as well and flips it, here from off to on.
    EXPECT_TRUE(toggle->GetComponent<engine::Toggle>()->IsOn());
    EXPECT_EQ(ui.PressButton("Locked"), PressResult::NotInteractable);
    // The object exists, but a label cannot be pressed, so it counts as not found.
    EXPECT_EQ(ui.PressButton("Title"), PressResult::NotFound);
    EXPECT_EQ(ui.PressButton("Nowhere"), PressResult::NotFound);
    EXPECT_EQ(ui.PressButton("Menu/B"), PressResult::NotFound);

    menu->SetActive(false);
    // This button is both locked and hidden, and being inactive is reported first.
    EXPECT_EQ(ui.PressButton("Locked"), PressResult::Inactive);
    // Two objects of one name: the one that can be pressed is.
    SceneObject* second = MakeButton("Settings", {500, 100});
    // The first Settings is under the hidden menu, so the search must go on past it to the active
    // one.
    EXPECT_EQ(ui.PressButton("Settings"), PressResult::Pressed);
    EXPECT_EQ(Clicks(second), 1);
    EXPECT_STREQ(engine::PressResultName(PressResult::Inactive), "the button is not active");
}

TEST(UiComponents, RegisteredNamesAreTheTypeNames) {
    engine::ComponentRegistry registry;
    engine::RegisterUiComponents(registry);
    // Must change along with the set of components that RegisterUiComponents adds.
    EXPECT_EQ(registry.Names().size(), 12u);
    for (const std::string& name : registry.Names()) {
        const auto made = registry.Create(name);
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_TRUE(made) << name;
        EXPECT_EQ(made->TypeName(), name);
    }
}

}  // namespace
