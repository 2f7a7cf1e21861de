// Templates copied into the scene, look-ups, and scene loads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/resources.h"
#include "engine/scene/runtime.h"
#include "tests/support/log_capture.h"

namespace {

class Health : public engine::ComponentOf<Health> {
public:
    float max = 10.0f;
    // Not declared as a field, so it counts the OnCreate calls of this one instance and tells a
    // copy from its template.
    int createdCount = 0;
    void OnCreate() override { ++createdCount; }
    void DeclareFields(engine::Fields& f) override { f("max", max); }
};

class Bar : public engine::ComponentOf<Bar> {
public:
    // The three pointers cover the cases a copy has to tell apart: the first two must lead into
    // the new tree, while prefab must keep its address.
    Health* target = nullptr;        // a component of the same tree
    engine::SceneObject* fill = nullptr;  // an object of the same tree
    engine::SceneObject* prefab = nullptr;  // a template outside the tree
    std::vector<float> steps;
    bool sawTargetOnCreate = false;
    // True only if the target was already set and its object already belonged to a runtime when
    // this callback ran. A copy that ran callbacks while still building its tree would leave it
    // false.
    void OnCreate() override { sawTargetOnCreate = target && target->Object().GetRuntime(); }
    void DeclareFields(engine::Fields& f) override {
        f("target", target)("fill", fill)("prefab", prefab)("steps", steps);
    }
};

// Builds a tree that belongs to no runtime, so its components get no callbacks. The caller owns
// the root, and the root its children; prefab is only pointed at and has to outlive its uses.
std::unique_ptr<engine::SceneObject> MakeEnemyTemplate(engine::SceneObject* prefab) {
    auto root = std::make_unique<engine::SceneObject>("Enemy");
    root->SetTag("Enemy");
    auto* health = root->AddComponent<Health>();
    health->max = 42.0f;
    engine::SceneObject* bar = root->CreateChild("Bar");
    engine::SceneObject* fill = bar->CreateChild("Fill");
    auto* b = bar->AddComponent<Bar>();
    // Points from the child "Bar" up to a component of the root, so a copy can repoint it only if
    // it knows the whole tree, not just the object being copied.
    b->target = health;
    b->fill = fill;
    b->prefab = prefab;
    b->steps = {1.0f, 2.0f};
    return root;
}

TEST(Templates, CopyKeepsValuesAndRepointsReferencesIntoTheCopy) {
    testing_support::LogCapture log;
    engine::Runtime rt;
    engine::SceneObject outside("Bullet");
    auto templ = MakeEnemyTemplate(&outside);

    engine::SceneObject* copy = rt.Instantiate(*templ, engine::Vec3(1, 2, 3), engine::EulerDegrees({0, 90, 0}));
    ASSERT_NE(copy, templ.get());
    EXPECT_EQ(copy->Name(), "Enemy");
    EXPECT_EQ(copy->Tag(), "Enemy");
    EXPECT_FLOAT_EQ(copy->Position().y, 2.0f);
    auto* health = copy->GetComponent<Health>();
    auto* bar = copy->GetComponentInChildren<Bar>();
    ASSERT_TRUE(health && bar);
    EXPECT_EQ(health->max, 42.0f);
    // Exactly one OnCreate ran, on the copy itself.
    EXPECT_EQ(health->createdCount, 1);
    EXPECT_EQ(bar->target, health);
    EXPECT_EQ(bar->fill, copy->FindChild("Bar/Fill"));
    EXPECT_EQ(bar->prefab, &outside);  // outside the copied tree: unchanged
    EXPECT_EQ(bar->steps, (std::vector<float>{1.0f, 2.0f}));
    EXPECT_TRUE(bar->sawTargetOnCreate) << "the whole tree exists before OnCreate";
    // The template itself got no callbacks.
    EXPECT_EQ(templ->GetComponent<Health>()->createdCount, 0);

    // Children follow the parent's rotation.
    engine::SceneObject* child = copy->FindChild("Bar");
    // The copy is turned 90 degrees about y, which takes (0, 0, 1) to (1, 0, 0). Added to its
    // position (1, 2, 3) that gives (2, 2, 3).
    child->SetLocalPosition({0, 0, 1});
    EXPECT_NEAR(child->Position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(child->Position().z, 3.0f, 1e-5f);
}

TEST(Templates, CopyUnderAParentAndLookUpsSkipInactiveObjects) {
    testing_support::LogCapture log;
    engine::Runtime rt;
    auto templ = MakeEnemyTemplate(nullptr);
    engine::SceneObject* group = rt.CreateObject("Group");
    engine::SceneObject* a = rt.Instantiate(*templ, group);
    engine::SceneObject* b = rt.Instantiate(*templ, group);
    EXPECT_EQ(a->Parent(), group);
    EXPECT_EQ(rt.FindObjectsOfType<Health>().size(), 2u);
    EXPECT_EQ(rt.FindAllWithTag("Enemy").size(), 2u);
    a->SetActive(false);
    // With a inactive, the search passes over it and answers with the next active object, b.
    EXPECT_EQ(rt.FindObjectOfType<Health>(), b->GetComponent<Health>());
    EXPECT_EQ(rt.FindAllWithTag("Enemy"), (std::vector<engine::SceneObject*>{b}));
    // b's own flag stays on, but its parent is now inactive, so look-ups by type, name and tag all
    // come back empty.
    group->SetActive(false);
    EXPECT_EQ(rt.FindObjectOfType<Health>(), nullptr);
    EXPECT_EQ(rt.Find("Enemy"), nullptr);
    EXPECT_EQ(rt.FindWithTag("Enemy"), nullptr);
}

// The world pose of an object follows every change above it, once it has been
// asked for: a move of an ancestor, a new parent, a copy placed elsewhere.
TEST(Templates, WorldPoseFollowsAncestorsNewParentsAndCopies) {
    testing_support::LogCapture log;
    engine::Runtime rt;
    engine::SceneObject* top = rt.CreateObject("Top");
    engine::SceneObject* middle = top->CreateChild("Middle");
    engine::SceneObject* leaf = middle->CreateChild("Leaf");
    engine::SceneObject* other = rt.CreateObject("Other");
    leaf->SetLocalPosition(engine::Vec3(1, 0, 0));
    other->SetPosition(engine::Vec3(0, 0, 10));
    auto near = [](engine::Vec3 a, engine::Vec3 b) { return glm::length(a - b) < 1e-4f; };
    EXPECT_TRUE(near(leaf->Position(), engine::Vec3(1, 0, 0)));
    top->SetLocalScale(engine::Vec3(2));
    // The scale of the topmost object reaches the leaf through the unscaled middle: 1 * 2 = 2.
    EXPECT_TRUE(near(leaf->Position(), engine::Vec3(2, 0, 0)));
    middle->SetLocalRotation(engine::EulerDegrees(engine::Vec3(0, 90, 0)));
    // The turn takes (1, 0, 0) to (0, 0, -1), and the scale of 2 above it makes that (0, 0, -2).
    EXPECT_TRUE(near(leaf->TransformPoint(engine::Vec3(0)), engine::Vec3(0, 0, -2)));
    top->SetPosition(engine::Vec3(5, 0, 0));
    EXPECT_TRUE(near(leaf->Position(), engine::Vec3(5, 0, -2)));
    // With false the local position (1, 0, 0) is kept rather than the world one, so the leaf lands
    // at (0, 0, 10) + (1, 0, 0).
    leaf->SetParent(other, false);
    EXPECT_TRUE(near(leaf->Position(), engine::Vec3(1, 0, 10)));
    engine::SceneObject* copy = rt.Instantiate(*middle, other);
    // The copy takes only the local pose of middle, the turn, and not the scale or offset of its
    // old parent: (0, 0, -1) + (0, 0, 10) = (0, 0, 9).
    EXPECT_TRUE(near(copy->TransformPoint(engine::Vec3(1, 0, 0)), engine::Vec3(0, 0, 9)));
}

TEST(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrameAndSurvivorsStay) {
    testing_support::LogCapture log;
    engine::Runtime rt;
    int built1 = 0;
    // A scene's place in this list is its build index, so "menu" is 0 and "world" is 1. Each
    // function fills the runtime when its scene loads.
    rt.SetSceneList({
        {"menu", [](engine::Runtime& r) { r.CreateObject("MenuThing")->AddComponent<Health>(); }},
        {"world", [&](engine::Runtime& r) {
             ++built1;
             r.CreateObject("Tree");
             r.CreateObject("Player_Start_Point");
         }},
    });
    // Loads at once, without a frame, unlike LoadScene below.
    ASSERT_TRUE(rt.LoadSceneNow(0));
    EXPECT_TRUE(rt.IsSceneLoaded(0));
    engine::SceneObject* keeper = rt.CreateObject("Keeper");
    keeper->SetSurviveLoads(true);
    auto* kept = keeper->AddComponent<Health>();
    // Shows later that the old object is really gone, not just no longer found by name.
    engine::Weak<engine::SceneObject> menuThing(rt.Find("MenuThing"));

    EXPECT_TRUE(rt.LoadScene(1));
    EXPECT_TRUE(rt.IsSceneLoaded(0)) << "loading waits for the end of the frame";
    rt.Frame(0.01f);
    EXPECT_TRUE(rt.IsSceneLoaded(1));
    EXPECT_EQ(built1, 1);
    EXPECT_FALSE(menuThing.Get());
    EXPECT_NE(rt.Find("Player_Start_Point"), nullptr);
    // The menu's Health went with its scene, so the one on the surviving object is the only one
    // left to find.
    EXPECT_EQ(rt.FindObjectOfType<Health>(), kept);

    log.Expect("no scene with build index 7");
    EXPECT_FALSE(rt.LoadScene(7));
    // A refused load leaves the current scene in place.
    EXPECT_TRUE(rt.IsSceneLoaded(1));
}

TEST(Resources, InMemoryFoldersKeepTheirOrder) {
    engine::ResourceStore store;
    store.AddPicture("ResusrsSprite", "tree");
    store.AddPicture("ResusrsSprite", "stone");
    store.AddTemplate("ItemGo", std::make_unique<engine::SceneObject>("Axe"));
    // Resources keeps this pointer to a local store, so it has to be reset before the store goes
    // out of scope at the end of the test.
    engine::Resources::SetSource(&store);
    auto pics = engine::Resources::LoadAllPictures("ResusrsSprite");
    ASSERT_EQ(pics.size(), 2u);
    EXPECT_EQ(pics[1]->name, "stone");
    EXPECT_EQ(engine::Resources::LoadAllTemplates("ItemGo").at(0)->Name(), "Axe");
    // An unknown folder gives an empty list.
    EXPECT_TRUE(engine::Resources::LoadAllTemplates("Nothing").empty());
    engine::Resources::SetSource(nullptr);
}

}  // namespace
