/*
 * Builds the demo scene from code: BuildDemoScene lays out the world first and then the panel,
 * through small helpers that create an object, add its components and hand it back for further
 * setup. DemoRunner and DemoBeat then act frame by frame, driving the Animator on their own object
 * from the clock's delta time. DemoClicks ties the panel's button to a label through pointers that
 * BuildPanel fills in, and DemoClickCount reads its counter from outside. DemoSceneEntry wraps the
 * builder so that a runtime can run it later, while BuildShapeField reuses the camera and shape
 * helpers for a plain grid without a panel.
 */
#include "apps/outpost/demo_scene.h"

#include <cmath>
#include <numbers>

#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/render/character_figure.h"
#include "engine/render/directional_light.h"
#include "engine/render/shape_renderer.h"
#include "engine/input/joystick.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"

namespace outpost_app {
namespace {

using engine::Color;
using engine::ShapeKind;
using engine::Vec3;

// The position is local, so with a parent it is an offset from that parent. The size goes to the
// renderer and not to the object, so a child's offset is given in plain units, whatever size its
// parent has.
engine::SceneObject* Shape(engine::Runtime& rt, const std::string& name, ShapeKind kind, const Vec3& position,
                           const Vec3& size, const Color& color, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = rt.CreateObject(name, parent);
    o->SetLocalPosition(position);
    auto* s = o->AddComponent<engine::ShapeRenderer>();
    s->SetShape(kind);
    s->SetSize(size);
    s->SetColor(color);
    return o;
}

// The view direction is target minus eye, so the two points must differ or there is no direction
// to look along.
void AddCameraAndLight(engine::Runtime& rt, const Vec3& eye, const Vec3& target) {
    engine::SceneObject* cam = rt.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->SetPosition(eye);
    cam->SetRotation(engine::LookRotation(target - eye));
    auto* c = cam->AddComponent<engine::Camera>();
    c->SetBackgroundColor(kDemoSky);
    c->SetFieldOfView(55.0f);

    engine::SceneObject* sun = rt.CreateObject("Sun");
    sun->SetRotation(engine::EulerDegrees(Vec3(55.0f, -30.0f, 0.0f)));
    sun->AddComponent<engine::DirectionalLight>();
}

// Runs round a circle with "Run" set.
class DemoRunner : public engine::ComponentOf<DemoRunner> {
public:
    // Looked up once and kept. Figure adds the Animator before DemoRunner joins the object;
    // without one the pointer stays null and the object still circles, just without setting "Run".
    void OnStart() override { animator_ = GetComponent<engine::Animator>(); }
    void OnUpdate() override {
        const float dt = GetRuntime().GetClock().DeltaTime();
        // Radians at 0.6 per second, whatever the frame rate: a lap takes about 10.5 s, and at
        // radius 2.5 the runner covers 1.5 units per second.
        angle_ += dt * 0.6f;
        const Vec3 pos(centre_.x + radius_ * std::cos(angle_), 0.0f, centre_.z + radius_ * std::sin(angle_));
        // The derivative of the position by the angle, so the figure faces where it is heading: at
        // angle 0 it stands at +x from the centre and looks along +z.
        const Vec3 tangent(-std::sin(angle_), 0.0f, std::cos(angle_));
        Object().SetPosition(pos);
        Object().SetRotation(engine::LookRotation(tangent));
        if (animator_) animator_->SetBool("Run", true);
    }
    Vec3 centre_{0.0f};
    float radius_ = 3.0f;

private:
    float angle_ = 0.0f;
    engine::Animator* animator_ = nullptr;
};

// Sets a trigger at a steady beat (a worker swinging a tool, a guard shooting).
class DemoBeat : public engine::ComponentOf<DemoBeat> {
public:
    // Counts down and fires at most once per update. The restart from the full interval drops any
    // overshoot, so a long frame delays the beat instead of causing several triggers in a row.
    void OnUpdate() override {
        timer_ -= GetRuntime().GetClock().DeltaTime();
        if (timer_ > 0.0f) return;
        timer_ = interval_;
        if (auto* a = GetComponent<engine::Animator>()) a->SetTrigger(trigger_);
    }
    std::string trigger_ = "HandAtaka";
    float interval_ = 1.0f;

private:
    // The first beat comes after 0.3 s whatever interval_ says; the interval counts from then on.
    float timer_ = 0.3f;
};

// Each figure gets both an Animator and a CharacterFigure. BuildWorld dereferences GetComponent
// for these two without a null check, so neither may be dropped here.
engine::SceneObject* Figure(engine::Runtime& rt, const std::string& name, const Vec3& position, float yawDegrees,
                            const Color& body) {
    engine::SceneObject* o = rt.CreateObject(name);
    o->SetPosition(position);
    o->SetRotation(engine::EulerDegrees(Vec3(0.0f, yawDegrees, 0.0f)));
    o->AddComponent<engine::Animator>();
    auto* f = o->AddComponent<engine::CharacterFigure>();
    engine::FigureLook look;
    look.body = body;
    f->SetLook(look);
    return o;
}

// The trunk is half of `height` long and centred at a quarter of it, so it starts at the ground.
// The crown is the trunk's child, so its offset counts from the trunk's centre: for height 4 the
// trunk is centred at 1 and the crown at 1 + 2.2 = 3.2.
void Tree(engine::Runtime& rt, const Vec3& at, float height) {
    engine::SceneObject* t = Shape(rt, "Tree", ShapeKind::Cylinder, at + Vec3(0, height * 0.25f, 0),
                                   Vec3(0.35f, height * 0.5f, 0.35f), Color{0.45f, 0.3f, 0.16f, 1.0f});
    Shape(rt, "Crown", ShapeKind::Cone, Vec3(0, height * 0.55f, 0), Vec3(1.8f, height * 0.8f, 1.8f),
          Color{0.16f, 0.45f, 0.2f, 1.0f}, t);
}

void BuildWorld(engine::Runtime& rt) {
    AddCameraAndLight(rt, Vec3(0.0f, 7.0f, -9.5f), Vec3(0.0f, 0.8f, 3.0f));
    Shape(rt, "Ground", ShapeKind::Plane, Vec3(0.0f), Vec3(80.0f, 1.0f, 80.0f), kDemoGround);

    // Camp walls: a log fence on three sides.
    const Color wall{0.55f, 0.38f, 0.22f, 1.0f};
    Shape(rt, "Wall North", ShapeKind::Box, Vec3(0.0f, 0.75f, 9.0f), Vec3(18.0f, 1.5f, 0.5f), wall);
    // The side walls are 12 long and centred at z = 3, so they run from -3 to 9 and meet the north
    // wall. The side towards the camera, at negative z, stays open.
    Shape(rt, "Wall West", ShapeKind::Box, Vec3(-9.0f, 0.75f, 3.0f), Vec3(0.5f, 1.5f, 12.0f), wall);
    Shape(rt, "Wall East", ShapeKind::Box, Vec3(9.0f, 0.75f, 3.0f), Vec3(0.5f, 1.5f, 12.0f), wall);
    // Nine posts, from x = -8 to 8 in steps of 2, set in the line of the north wall. They are 1.9
    // high and so stand 0.4 above it.
    for (int i = -4; i <= 4; ++i) {
        Shape(rt, "Post", ShapeKind::Cylinder, Vec3(static_cast<float>(i) * 2.0f, 0.95f, 9.0f), Vec3(0.4f, 1.9f, 0.4f),
              Color{0.48f, 0.32f, 0.18f, 1.0f});
    }

    // A hut with a pointed roof, a stock pile, trees and stones.
    Shape(rt, "Hut", ShapeKind::Box, Vec3(-5.0f, 1.0f, 6.5f), Vec3(3.0f, 2.0f, 2.5f), Color{0.78f, 0.7f, 0.55f, 1.0f});
    // The roof is 1.4 high and centred at 2.7, so its base lies at 2.0, the top of the hut. It is
    // not the hut's child, so moving one means moving the other.
    Shape(rt, "Roof", ShapeKind::Cone, Vec3(-5.0f, 2.7f, 6.5f), Vec3(4.0f, 1.4f, 3.6f), Color{0.62f, 0.2f, 0.15f, 1.0f});
    // The quarter turn about z lays the capsule's 2.2 length along x. Its height is then its 0.8
    // thickness, which is why the centre sits at 0.4.
    Shape(rt, "Stock", ShapeKind::Capsule, Vec3(-2.5f, 0.4f, 7.0f), Vec3(0.8f, 2.2f, 0.8f),
          Color{0.6f, 0.45f, 0.25f, 1.0f})
        ->SetLocalRotation(engine::EulerDegrees(Vec3(0.0f, 0.0f, 90.0f)));
    Tree(rt, Vec3(-7.0f, 0.0f, 12.0f), 4.0f);
    Tree(rt, Vec3(-3.0f, 0.0f, 14.0f), 5.0f);
    Tree(rt, Vec3(3.5f, 0.0f, 13.0f), 4.5f);
    Tree(rt, Vec3(8.0f, 0.0f, 12.5f), 3.8f);
    Shape(rt, "Stone", ShapeKind::Sphere, Vec3(-6.5f, 0.35f, 1.0f), Vec3(1.2f, 0.8f, 1.0f), Color{0.55f, 0.55f, 0.58f, 1.0f});
    Shape(rt, "Iron", ShapeKind::Sphere, Vec3(6.8f, 0.3f, 0.5f), Vec3(1.0f, 0.7f, 1.1f), Color{0.5f, 0.35f, 0.3f, 1.0f});

    // Characters: a runner, a worker with a tool, a guard with a pistol,
    // a soldier with an automatic gun, and a fallen enemy.
    engine::SceneObject* runner = Figure(rt, kDemoRunnerName, Vec3(0.0f, 0.0f, 3.0f), 0.0f, {0.2f, 0.45f, 0.8f, 1.0f});
    // The position and yaw given to Figure last until the first update, which moves the runner
    // from the centre out to the circle. The centre repeats Figure's position, so change both
    // together.
    auto* r = runner->AddComponent<DemoRunner>();
    r->centre_ = Vec3(0.0f, 0.0f, 3.0f);
    r->radius_ = 2.5f;

    engine::SceneObject* worker = Figure(rt, "Worker", Vec3(-4.8f, 0.0f, 1.2f), 220.0f, {0.8f, 0.55f, 0.15f, 1.0f});
    worker->GetComponent<engine::CharacterFigure>()->SetHeld(engine::HeldItem::Tool);
    worker->AddComponent<DemoBeat>()->interval_ = 1.1f;

    engine::SceneObject* guard = Figure(rt, "Guard", Vec3(2.6f, 0.0f, 0.8f), 200.0f, {0.7f, 0.15f, 0.15f, 1.0f});
    // The pistol stance is a bool that stays set, while the shots are triggers that DemoBeat sends
    // on top of it every 0.8 s.
    guard->GetComponent<engine::Animator>()->SetBool("Idel_Pistol", true);
    auto* shots = guard->AddComponent<DemoBeat>();
    shots->trigger_ = "ShootPistol";
    shots->interval_ = 0.8f;

    engine::SceneObject* soldier = Figure(rt, "Soldier", Vec3(0.5f, 0.0f, 7.0f), 180.0f, {0.3f, 0.4f, 0.2f, 1.0f});
    soldier->GetComponent<engine::Animator>()->SetBool("Aidel_Autogan", true);

    engine::SceneObject* fallen = Figure(rt, "Fallen", Vec3(-1.5f, 0.0f, 4.5f), 120.0f, {0.45f, 0.3f, 0.55f, 1.0f});
    fallen->GetComponent<engine::Animator>()->SetBool("Dead_0", true);
}

// Counts presses of the demo button and shows the count in its label.
class DemoClicks : public engine::ComponentOf<DemoClicks> {
public:
    // Subscribes once, and only if button_ is already set. BuildPanel assigns the fields after
    // AddComponent returns, so this has to run after those assignments; nothing tries again later.
    void OnCreate() override {
        if (button_) button_->onClick.Subscribe(this, &DemoClicks::Clicked);
    }
    void Clicked() {
        // The press is counted before the label is checked, so DemoClickCount stays right even
        // without a label.
        ++count_;
        if (label_) label_->SetText(caption_ + std::to_string(count_));
    }
    engine::Button* button_ = nullptr;
    engine::TextLabel* label_ = nullptr;
    std::string caption_;
    int count_ = 0;
};

// Pictures the panel shows; drawn from their names, they outlive every scene.
const engine::Picture* NamedPicture(const std::string& name) {
    // Each picture is held by its own unique_ptr, so the pointers handed out stay valid when the
    // vector grows. A repeated name gets the same picture back. The list has no lock, so calls
    // must come from one thread at a time.
    static std::vector<std::unique_ptr<engine::Picture>> pictures;
    for (const auto& p : pictures) {
        if (p->name == name) return p.get();
    }
    pictures.push_back(std::make_unique<engine::Picture>());
    pictures.back()->name = name;
    return pictures.back().get();
}

// One anchor serves as both anchor corners and the pivot, so `position` is the offset between the
// same point of parent and widget: anchor {1, 1} with {-20, -20} puts the panel's top right corner
// 20 units in from the canvas's.
engine::SceneObject* Widget(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent,
                            engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::SceneObject* o = rt.CreateObject(name, parent);
    auto* r = o->AddComponent<engine::RectLayout>();
    r->SetAnchors(anchor, anchor);
    r->SetPivot(anchor);
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(size);
    return o;
}

engine::TextLabel* Label(engine::SceneObject* o, const std::string& text, float size, const Color& color,
                         engine::TextAlignment alignment) {
    auto* l = o->AddComponent<engine::TextLabel>();
    l->SetText(text);
    l->SetFontSize(size);
    l->SetColor(color);
    l->SetAlignment(alignment);
    return l;
}

void BuildPanel(engine::Runtime& rt, const DemoSettings& settings) {
    // Exactly "ru" selects Russian and any other value gives English. The title and the welcome
    // line ignore the setting and are Russian in both cases.
    const bool ru = settings.lang == "ru";
    engine::SceneObject* canvasObject = rt.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution({1280.0f, 720.0f});

    // The whole screen under the widgets is the joystick's touch area.
    engine::SceneObject* stick = rt.CreateObject(kDemoJoystickName, canvasObject);
    auto* stickRect = stick->AddComponent<engine::RectLayout>();
    // Anchors at opposite corners with a zero size delta make the area follow the canvas's size.
    // It is created before the panel and so is the earlier child of the canvas.
    stickRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    stickRect->SetSizeDelta({0.0f, 0.0f});
    stick->AddComponent<engine::FloatingJoystick>();

    const Color white = engine::kWhite;
    engine::SceneObject* panel = Widget(rt, "Panel", canvasObject, {1.0f, 1.0f}, {-20.0f, -20.0f}, {440.0f, 400.0f});
    panel->AddComponent<engine::Panel>()->SetColor({0.1f, 0.12f, 0.16f, 0.82f});

    Label(Widget(rt, "Title", panel, {0.5f, 1.0f}, {0.0f, -14.0f}, {420.0f, 44.0f}), "Лагерь «Форпост»", 34.0f, white,
          engine::TextAlignment::Top);
    Label(Widget(rt, kDemoRussianLabelName, panel, {0.5f, 1.0f}, {0.0f, -62.0f}, {410.0f, 64.0f}),
          "Добро пожаловать! Соберите дерево, камень и железо.", 22.0f, {0.92f, 0.92f, 0.85f, 1.0f},
          engine::TextAlignment::Top);
    auto* rich = Widget(rt, "Treasury", panel, {0.5f, 1.0f}, {0.0f, -130.0f}, {410.0f, 40.0f})
                     ->AddComponent<engine::RichLabel>();
    // The tags in the text override the label's own colour and font size, set below, for the parts
    // they enclose.
    rich->SetText(ru ? "<color=#FFD24A>Золото:</color> <size=32>1.2K</size>  <color=#8FD3FF>Опыт: 35</color>"
                     : "<color=#FFD24A>Gold:</color> <size=32>1.2K</size>  <color=#8FD3FF>Dust: 35</color>");
    rich->SetFontSize(24.0f);
    rich->SetColor(white);
    rich->SetAlignment(engine::TextAlignment::Top);

    const char* icons[] = {"Wood", "Stone", "Iron", "Gold"};
    // Icons start at x = 24, 98, 172 and 246; with a width of 60 that leaves gaps of 14, and the
    // last ends at 306, clear of the toggle on the right.
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* icon =
            Widget(rt, std::string("Icon ") + icons[i], panel, {0.0f, 1.0f},
                   {24.0f + static_cast<float>(i) * 74.0f, -178.0f}, {60.0f, 60.0f});
        icon->AddComponent<engine::Image>()->SetSprite(NamedPicture(icons[i]));
    }
    auto* toggle = Widget(rt, "SoundToggle", panel, {1.0f, 1.0f}, {-26.0f, -182.0f}, {52.0f, 52.0f})
                       ->AddComponent<engine::Toggle>();
    toggle->SetColor({0.25f, 0.5f, 0.85f, 1.0f});
    // Sets the starting state without raising a change event, since no user has switched anything
    // yet.
    toggle->SetIsOnWithoutNotify(true);

    auto* slider = Widget(rt, "Health", panel, {0.5f, 1.0f}, {0.0f, -252.0f}, {390.0f, 18.0f})
                       ->AddComponent<engine::Slider>();
    slider->SetColor({0.3f, 0.3f, 0.34f, 1.0f});
    slider->SetFillColor({0.85f, 0.2f, 0.2f, 1.0f});
    slider->SetValue(0.65f);

    engine::SceneObject* button = Widget(rt, kDemoButtonName, panel, {0.0f, 0.0f}, {24.0f, 70.0f}, {190.0f, 60.0f});
    auto* b = button->AddComponent<engine::Button>();
    b->SetColor(kDemoButtonColor);
    engine::SceneObject* caption = rt.CreateObject("Text", button);
    // Stretched over the button with no size of its own, so the caption's centre alignment means
    // the centre of the button.
    caption->AddComponent<engine::RectLayout>()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    caption->GetComponent<engine::RectLayout>()->SetSizeDelta({0.0f, 0.0f});
    Label(caption, ru ? "Нажми" : "Press", 26.0f, white, engine::TextAlignment::Center);

    engine::SceneObject* locked =
        Widget(rt, kDemoLockedButtonName, panel, {1.0f, 0.0f}, {-24.0f, 70.0f}, {190.0f, 60.0f});
    auto* l = locked->AddComponent<engine::Button>();
    l->SetColor(kDemoLockedColor);
    l->SetInteractable(false);
    engine::SceneObject* lockedCaption = rt.CreateObject("Text", locked);
    lockedCaption->AddComponent<engine::RectLayout>()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    lockedCaption->GetComponent<engine::RectLayout>()->SetSizeDelta({0.0f, 0.0f});
    Label(lockedCaption, ru ? "Закрыто" : "Locked", 26.0f, white, engine::TextAlignment::Center);

    // The trailing space belongs to the caption, because DemoClicks appends the bare number. The
    // "0" shown at first matches its starting count.
    const std::string clicksCaption = ru ? "Нажатий: " : "Presses: ";
    auto* clicks = Label(Widget(rt, kDemoClicksLabelName, panel, {0.5f, 0.0f}, {0.0f, 16.0f}, {400.0f, 36.0f}),
                         clicksCaption + "0", 24.0f, {0.8f, 0.9f, 1.0f, 1.0f}, engine::TextAlignment::Center);
    // The counter sits on the panel, the parent of both the button and the label it points to, so
    // the three belong to one subtree.
    auto* counter = panel->AddComponent<DemoClicks>();
    counter->button_ = b;
    counter->label_ = clicks;
    counter->caption_ = clicksCaption;
}

}  // namespace

// Returns 0 when the runtime has no DemoClicks too, so the result does not tell a missing panel
// from an unpressed button.
int DemoClickCount(const engine::Runtime& runtime) {
    const auto* counter = runtime.FindObjectOfType<DemoClicks>();
    return counter ? counter->count_ : 0;
}

void BuildDemoScene(engine::Runtime& runtime, const DemoSettings& settings) {
    BuildWorld(runtime);
    BuildPanel(runtime, settings);
}

// The settings are captured by value, so the entry can build the scene after the caller's settings
// are gone.
engine::SceneEntry DemoSceneEntry(const DemoSettings& settings) {
    return engine::SceneEntry{"Demo", [settings](engine::Runtime& rt) { BuildDemoScene(rt, settings); }};
}

void BuildShapeField(engine::Runtime& runtime, int count) {
    AddCameraAndLight(runtime, Vec3(0.0f, 14.0f, -16.0f), Vec3(0.0f, 0.0f, 10.0f));
    Shape(runtime, "Ground", ShapeKind::Plane, Vec3(0.0f, 0.0f, 10.0f), Vec3(120.0f, 1.0f, 120.0f), kDemoGround);
    const ShapeKind kinds[] = {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Cylinder, ShapeKind::Cone,
                               ShapeKind::Capsule};
    // The side of the smallest square that holds `count` cells: 10 shapes give side 4 and fill
    // three rows. With a count of 0 the side is 0 too, but the loop that divides by it never runs.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        const int gx = i % side;
        const int gz = i / side;
        // Columns spread to both sides of x = 0 and rows go away from the camera: for side 4, x
        // runs -2.8, -1.4, 0, 1.4. A step of 1.4 with shapes of 0.9 leaves a gap of 0.5.
        const float x = (static_cast<float>(gx) - static_cast<float>(side) * 0.5f) * 1.4f;
        const float z = static_cast<float>(gz) * 1.4f;
        // Seven shades against five kinds, so a pair of shade and kind repeats after 35 shapes.
        // The sine keeps blue between 0.05 and 0.65, so each channel stays within 0 to 1.
        const float hue = static_cast<float>(i % 7) / 7.0f;
        Shape(runtime, "Shape", kinds[i % 5], Vec3(x, 0.5f, z), Vec3(0.9f),
              Color{0.4f + 0.5f * hue, 0.8f - 0.4f * hue, 0.35f + 0.3f * std::sin(hue * 6.0f), 1.0f});
    }
}

}  // namespace outpost_app
