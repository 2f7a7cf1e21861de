// The shipped test yard (content/scenes/test), loaded with stand-ins for the
// engine components it names: the file must stay loadable, and its objects
// must carry what the services will read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/content/content_loader.h"
#include "tests/engine/content/content_fixture.h"
#include "tests/support/log_capture.h"

namespace standin {

// Stand-ins declare the fields the engine's components declare, by the same
// names and kinds, so the file is checked as the real loader will check it.
using engine::Color;
using engine::Fields;
using engine::Vec2;
using engine::Vec3;

// The scene file writes such values by name; the OUTPOST_ENUM_NAMES tables below tie the spellings
// to the enumerators.
enum class ShapeKind { Box, Sphere, Cylinder, Cone, Capsule, Plane };
enum class CapsuleDirection { X, Y, Z };
enum class NavObstacleShape { Box, Cylinder };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreen };
enum class ImageFill { None, Horizontal, Vertical, Radial };
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct Camera : engine::ComponentOf<Camera> {
    float fieldOfView = 60, nearClip = 0.3f, farClip = 1000;
    Color backgroundColor;
    // The quoted string is the field's name in content files, whatever the member is called. The
    // calls chain because each returns something that takes the next field.
    void DeclareFields(Fields& f) override {
        f("fieldOfView", fieldOfView)("nearClip", nearClip)("farClip", farClip)("backgroundColor", backgroundColor);
    }
};
struct DirectionalLight : engine::ComponentOf<DirectionalLight> {
    Color color = engine::kWhite;
    float intensity = 1;
    Color ambient;
    void DeclareFields(Fields& f) override { f("color", color)("intensity", intensity)("ambient", ambient); }
};
struct ShapeRenderer : engine::ComponentOf<ShapeRenderer> {
    ShapeKind shape = ShapeKind::Box;
    Color color = engine::kWhite;
    // One value in the braces fills all three axes, so the default is a unit box with no offset.
    Vec3 size{1.0f}, offset{0.0f};
    void DeclareFields(Fields& f) override { f("shape", shape)("color", color)("size", size)("offset", offset); }
};
// Fields shared by the collider components. This is a plain base, not a component: it is not
// registered and has no virtual functions, so each collider's own DeclareFields has to pass the
// Fields on to Declare.
struct Collider {
    bool isTrigger = false;
    Vec3 center{0.0f};
    void Declare(Fields& f) { f("isTrigger", isTrigger)("center", center); }
};
// ComponentOf makes this the component, and Collider only adds data. GetComponent<BoxCollider>()
// therefore gives a pointer through which isTrigger can be read directly.
struct BoxCollider : engine::ComponentOf<BoxCollider>, Collider {
    Vec3 size{1.0f};
    void DeclareFields(Fields& f) override {
        // Without this call isTrigger and center would not be declared for this component, and the
        // file could not set them.
        Declare(f);
        f("size", size);
    }
};
struct SphereCollider : engine::ComponentOf<SphereCollider>, Collider {
    float radius = 0.5f;
    void DeclareFields(Fields& f) override {
        Declare(f);
        f("radius", radius);
    }
};
struct CapsuleCollider : engine::ComponentOf<CapsuleCollider>, Collider {
    float radius = 0.5f, height = 2;
    CapsuleDirection direction = CapsuleDirection::Y;
    void DeclareFields(Fields& f) override {
        Declare(f);
        f("radius", radius)("height", height)("direction", direction);
    }
};
// Has its own center instead of the Collider base, so it declares no isTrigger field.
struct CharacterController : engine::ComponentOf<CharacterController> {
    Vec3 center{0.0f};
    float radius = 0.5f, height = 2, slopeLimit = 45, stepOffset = 0.3f, skinWidth = 0.08f;
    void DeclareFields(Fields& f) override {
        f("center", center)("radius", radius)("height", height)("slopeLimit", slopeLimit)("stepOffset", stepOffset)(
            "skinWidth", skinWidth);
    }
};
struct NavSurface : engine::ComponentOf<NavSurface> {
    Vec3 size{1.0f}, center{0.0f};
    bool walkable = true;
    void DeclareFields(Fields& f) override { f("size", size)("center", center)("walkable", walkable); }
};
struct NavObstacle : engine::ComponentOf<NavObstacle> {
    NavObstacleShape shape = NavObstacleShape::Box;
    // Size goes with the box shape, radius and height with the cylinder. All are declared whatever
    // the shape is, so a file may carry both sets.
    Vec3 center{0.0f}, size{1.0f};
    float radius = 0.5f, height = 2;
    void DeclareFields(Fields& f) override {
        f("shape", shape)("center", center)("size", size)("radius", radius)("height", height);
    }
};
struct NavAgent : engine::ComponentOf<NavAgent> {
    float speed = 3.5f, angularSpeed = 120, acceleration = 8, stoppingDistance = 0, baseOffset = 0;
    bool updateRotation = true;
    void DeclareFields(Fields& f) override {
        f("speed", speed)("angularSpeed", angularSpeed)("acceleration", acceleration)("stoppingDistance",
                                                                                     stoppingDistance)(
            "baseOffset", baseOffset)("updateRotation", updateRotation);
    }
};
struct Animator : engine::ComponentOf<Animator> {
    std::string controller;
    // Plain lists of names; the test below expects exactly one trigger, "Hit", on the agent.
    std::vector<std::string> bools, triggers;
    void DeclareFields(Fields& f) override { f("controller", controller)("bools", bools)("triggers", triggers); }
};
struct AudioSource : engine::ComponentOf<AudioSource> {
    // A pointer to a clip kept elsewhere: the component does not own it and must not free it. It
    // is null until a clip is set, so check it before reading the name.
    const engine::AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false, playOnEnable = false;
    void DeclareFields(Fields& f) override {
        f("clip", clip)("volume", volume)("loop", loop)("playOnEnable", playOnEnable);
    }
};
// Engine code has a Canvas of its own; the namespace keeps the two classes apart, and the registry
// below maps the name "Canvas" to this one.
struct Canvas : engine::ComponentOf<Canvas> {
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreen;
    // Two values set width and height separately, unlike the one-value form used for the vectors
    // in RectLayout.
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0, scaleFactor = 1;
    int sortOrder = 0;
    void DeclareFields(Fields& f) override {
        f("scaleMode", scaleMode)("referenceResolution", referenceResolution)("matchWidthOrHeight",
                                                                              matchWidthOrHeight)(
            "scaleFactor", scaleFactor)("sortOrder", sortOrder);
    }
};
struct RectLayout : engine::ComponentOf<RectLayout> {
    // With both anchors at one point, here the parent's centre, sizeDelta is the whole size: 100
    // by 100. With the anchors apart it is added to the span between them.
    Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, sizeDelta{100.0f}, anchoredPosition{0.0f};
    void DeclareFields(Fields& f) override {
        f("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot)("sizeDelta", sizeDelta)("anchoredPosition",
                                                                                                  anchoredPosition);
    }
};
// Color and picture shared by Panel, Image and Button. Like Collider it is a plain base whose
// Declare must be called from each component's DeclareFields.
struct Graphic {
    Color color = engine::kWhite;
    // Not owned, and null when no picture is set.
    const engine::Picture* picture = nullptr;
    void Declare(Fields& f) { f("color", color)("picture", picture); }
};
struct Panel : engine::ComponentOf<Panel>, Graphic {
    // Panel and Image each declare blocksClicks themselves because the defaults differ: true here,
    // false for an image. Moving the field into Graphic would give both the same default.
    bool blocksClicks = true;
    void DeclareFields(Fields& f) override {
        Declare(f);
        f("blocksClicks", blocksClicks);
    }
};
struct Image : engine::ComponentOf<Image>, Graphic {
    bool blocksClicks = false;
    ImageFill fill = ImageFill::None;
    float fillAmount = 1;
    void DeclareFields(Fields& f) override {
        Declare(f);
        f("blocksClicks", blocksClicks)("fill", fill)("fillAmount", fillAmount);
    }
};
struct Button : engine::ComponentOf<Button>, Graphic {
    bool interactable = true;
    // Pointers to objects of the loaded scene, not owned. The file refers to an object, and
    // loading has to turn that into the live instance, which the test checks by comparing
    // addresses.
    std::vector<engine::SceneObject*> onClickTargets;
    // The calls are kept as text, such as "SceneObject.SetActive(false)". Nothing in this class
    // runs them.
    std::vector<std::string> onClickCalls;
    void DeclareFields(Fields& f) override {
        Declare(f);
        f("interactable", interactable)("onClickTargets", onClickTargets)("onClickCalls", onClickCalls);
    }
};
// Text fields shared by the two label components, on the same pattern as Collider and Graphic. The
// default color is black, where Graphic starts from white.
struct Label {
    std::string text;
    Color color = engine::kBlack;
    int fontSize = 24;
    TextAlignment alignment = TextAlignment::TopLeft;
    void Declare(Fields& f) { f("text", text)("color", color)("fontSize", fontSize)("alignment", alignment); }
};
struct TextLabel : engine::ComponentOf<TextLabel>, Label {
    bool richText = false;
    void DeclareFields(Fields& f) override {
        Declare(f);
        f("richText", richText);
    }
};
// Adds no field to Label, yet has to be a type of its own: the registry maps each name to one
// class, and GetComponent tells the two labels apart by type.
struct RichLabel : engine::ComponentOf<RichLabel>, Label {
    void DeclareFields(Fields& f) override { Declare(f); }
};

// Six enumerators, six rows. A shape added to the enum needs a row here before a file can name it.
OUTPOST_ENUM_NAMES(ShapeKind, {{"Box", ShapeKind::Box}, {"Sphere", ShapeKind::Sphere}, {"Cylinder", ShapeKind::Cylinder},
                               {"Cone", ShapeKind::Cone}, {"Capsule", ShapeKind::Capsule}, {"Plane", ShapeKind::Plane}})
OUTPOST_ENUM_NAMES(NavObstacleShape, {{"Box", NavObstacleShape::Box}, {"Cylinder", NavObstacleShape::Cylinder}})
OUTPOST_ENUM_NAMES(CanvasScaleMode, {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                     {"ScaleWithScreen", CanvasScaleMode::ScaleWithScreen}})
OUTPOST_ENUM_NAMES(ImageFill, {{"None", ImageFill::None}, {"Horizontal", ImageFill::Horizontal},
                               {"Vertical", ImageFill::Vertical}, {"Radial", ImageFill::Radial}})
OUTPOST_ENUM_NAMES(TextAlignment,
                   {{"TopLeft", TextAlignment::TopLeft}, {"Top", TextAlignment::Top}, {"TopRight", TextAlignment::TopRight},
                    {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right},
                    {"BottomLeft", TextAlignment::BottomLeft}, {"Bottom", TextAlignment::Bottom},
                    {"BottomRight", TextAlignment::BottomRight}})

const engine::ComponentRegistry& Registry() {
    // Built on the first call and kept until the program ends, so loaders may hold the reference.
    // The lambda fills a local registry first, which lets the finished one be const.
    static const engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        // The string is what a component's "type" says in the file. These go into a registry of
        // their own and not through OUTPOST_COMPONENT, which fills the global one, where a name
        // can belong to one class only. The shared bases Collider, Graphic and Label are left out,
        // as they are not components.
        r.Register<Camera>("Camera");
        r.Register<DirectionalLight>("DirectionalLight");
        r.Register<ShapeRenderer>("ShapeRenderer");
        r.Register<BoxCollider>("BoxCollider");
        r.Register<SphereCollider>("SphereCollider");
        r.Register<CapsuleCollider>("CapsuleCollider");
        r.Register<CharacterController>("CharacterController");
        r.Register<NavSurface>("NavSurface");
        r.Register<NavObstacle>("NavObstacle");
        r.Register<NavAgent>("NavAgent");
        r.Register<Animator>("Animator");
        r.Register<AudioSource>("AudioSource");
        r.Register<Canvas>("Canvas");
        r.Register<RectLayout>("RectLayout");
        r.Register<Panel>("Panel");
        r.Register<Image>("Image");
        r.Register<Button>("Button");
        r.Register<TextLabel>("TextLabel");
        r.Register<RichLabel>("RichLabel");
        return r;
    }();
    return registry;
}

}  // namespace standin

namespace {

using engine::SceneObject;

// With OUTPOST_SOURCE_DIR set to /src this gives /src/content. Unset, it gives ./content, which
// depends on the directory the test is started from.
std::filesystem::path ContentRoot() {
    // getenv returns null for an unset variable, and a path must not be built from null; hence the
    // choice on the next line.
    const char* source = std::getenv("OUTPOST_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content";
}

TEST(ShippedTestYard, LoadsThroughItsSceneListWithEveryServiceInIt) {
    // Declared first, so it outlives the loader and the runtime and is still there while they are
    // destroyed.
    testing_support::LogCapture log;
    engine::ContentLoader loader(ContentRoot(), standin::Registry());
    auto list = loader.LoadSceneList("scenes/test/scenes.json");
    // A failed load has no usable list, so the test stops here and prints the loader's message.
    ASSERT_TRUE(list) << list.Message();
    ASSERT_EQ(list.value.size(), 1u);
    EXPECT_EQ(list.value[0].name, "TestYard");

    engine::Runtime rt;
    // The list has to be set before LoadSceneNow(0), because the 0 is an index into it. The
    // runtime gets nothing else from the loader, so the scene is reached through this entry.
    rt.SetSceneList(list.value);
    ASSERT_TRUE(rt.LoadSceneNow(0));

    ASSERT_NE(rt.Find("Player_Start_Point"), nullptr);
    SceneObject* ground = rt.Find("Ground");
    ASSERT_NE(ground, nullptr);
    // GetComponent returns null when the object has no such component, so "not null" is the check
    // for presence here and below.
    EXPECT_NE(ground->GetComponent<standin::NavSurface>(), nullptr);
    EXPECT_EQ(rt.Find("Walls")->ChildCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NE(rt.Find("Walls")->Child(i)->GetComponent<standin::BoxCollider>(), nullptr);
    EXPECT_NE(rt.Find("Crate")->GetComponent<standin::NavObstacle>(), nullptr);

    // The gate is found by tag and not by name, so renaming the object in the file leaves this
    // check intact.
    const auto* gate = rt.FindWithTag("Finish")->GetComponent<standin::BoxCollider>();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->isTrigger);

    SceneObject* agent = rt.Find("Agent");
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->GetComponent<standin::NavAgent>()->speed, 3.5f);
    // Vectors compare by length, order and content: a second trigger in the file would fail this
    // as much as a missing one.
    EXPECT_EQ(agent->GetComponent<standin::Animator>()->triggers, (std::vector<std::string>{"Hit"}));
    // Loading must turn the clip's name into a real clip; only then may the next line read through
    // the pointer.
    ASSERT_NE(agent->GetComponent<standin::AudioSource>()->clip, nullptr);
    EXPECT_EQ(agent->GetComponent<standin::AudioSource>()->clip->name, "Step");
    EXPECT_NE(rt.FindWithTag("Player")->GetComponent<standin::CharacterController>(), nullptr);

    // Two copies of one template; the second overrides a value.
    SceneObject* east = rt.Find("Beacon East");
    SceneObject* west = rt.Find("Beacon West");
    ASSERT_NE(east, nullptr);
    ASSERT_NE(west, nullptr);
    EXPECT_EQ(east->Tag(), "Respawn");
    // Each copy has a volume of its own, 0.4 and 0.1, so the two beacons do not share one
    // AudioSource.
    EXPECT_FLOAT_EQ(east->GetComponent<standin::AudioSource>()->volume, 0.4f);
    EXPECT_FLOAT_EQ(west->GetComponent<standin::AudioSource>()->volume, 0.1f);
    // The template's child objects are copied with it: the lamp is looked up below this beacon,
    // not in the whole scene.
    EXPECT_NE(west->FindChild("Lamp")->GetComponent<standin::ShapeRenderer>(), nullptr);

    // The panel: Russian text, and a button bound to the live panel object.
    SceneObject* panel = rt.Find("Welcome Panel");
    ASSERT_NE(panel, nullptr);
    // The comparison is by bytes, so the scene file and this source must both be saved as UTF-8.
    EXPECT_EQ(panel->FindChild("Title")->GetComponent<standin::TextLabel>()->text, "Добро пожаловать в лагерь");
    // The slash steps down one level: first the child "Close Button", then its child "Label".
    EXPECT_EQ(panel->FindChild("Close Button/Label")->GetComponent<standin::RichLabel>()->text, "Закрыть");
    const auto* button = panel->FindChild("Close Button")->GetComponent<standin::Button>();
    // Must stop the test on failure, as the next line reads element 0.
    ASSERT_EQ(button->onClickTargets.size(), 1u);
    // Compares addresses: the target has to be this very panel, not another object that looks the
    // same.
    EXPECT_EQ(button->onClickTargets[0], panel);
    EXPECT_EQ(button->onClickCalls, (std::vector<std::string>{"SceneObject.SetActive(false)"}));
    EXPECT_EQ(panel->GetComponent<standin::Panel>()->picture->name, "PanelFrame");
    // Radial is not the default (None), so the value must have come from the file by way of the
    // enum's name table. The same holds for Center below, where the default is TopLeft.
    EXPECT_EQ(panel->FindChild("Logo")->GetComponent<standin::Image>()->fill, standin::ImageFill::Radial);
    EXPECT_EQ(panel->FindChild("Title")->GetComponent<standin::TextLabel>()->alignment, standin::TextAlignment::Center);
}

}  // namespace
