// Loading scenes, templates, resource folders and the scene list, and
// building loaded scenes into a runtime.
#include <gtest/gtest.h>

#include "engine/content/content_loader.h"
#include "engine/scene/name_aliases.h"
#include "tests/engine/content/content_fixture.h"
#include "tests/support/log_capture.h"

// Older names of the fixture's types, fields and values, as a renamed game's
// tables hold them; "Evrything" was renamed twice.
OUTPOST_NAME_ALIASES(ComponentType, "", {{"Evrything", "AllKinds"}, {"AllKinds", "Everything"}})
OUTPOST_NAME_ALIASES(Field, "Everything", {{"_sped", "speed"}, {"count", "speed"}})
OUTPOST_NAME_ALIASES(Field, "Bonus", {{"bonusPoint", "point"}})
OUTPOST_NAME_ALIASES(EnumValue, "Kind", {{"Stones", "Stone"}})
OUTPOST_NAME_ALIASES(Field, "*", {{"lable", "label"}})  // of every type

namespace {

using namespace content_test;
using engine::ContentLoader;
using engine::SceneObject;

// Compares each part with a tolerance, since rotated vectors come out of floating-point arithmetic
// and rarely hit 0 or 1 exactly.
void ExpectVec3(const engine::Vec3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

// The scene's only object's first component of type T.
template <class T>
T* Only(const engine::SceneFile& scene) {
    // The pointer leads into the loaded scene, which owns the component, so it must not outlive
    // the result the scene came from. It is null when the object has no such component, which is
    // why most callers check it first.
    return scene.Root(0).GetComponent<T>();
}

// One component has a field of each supported kind, and the values are read straight from the
// loaded scene without building it into a runtime. The values differ from the defaults in the
// fixture wherever possible, so a field that was skipped would show.
TEST(ContentLoader, ReadsEveryKindOfDesignerValue) {
    testing_support::LogCapture log;
    TempContent content;
    // Enumeration values appear both as names and as numbers, even mixed in one list: "Steel" and
    // 0 in "kinds". "raw" must be a number, as its type has no registered names. The two bonus
    // records each leave out some fields.
    content.Write("scenes/values.json", R"({
      "objects": [{"name": "Thing", "components": [{"type": "Everything", "fields": {
        "flag": true, "count": -7, "speed": 2.5, "ratio": 0.125, "label": "Привет, лагерь",
        "offset": [1, 2], "size": [1, 2, 3], "turn": [0, 90, 0], "tint": "#FF000080",
        "kind": "Stone", "raw": 5, "steps": [3, 1, 2], "grid": [[1], [], [2, 3]], "kinds": ["Steel", 0],
        "bonuses": [{"kind": "Steel", "point": 1.5}, {"upgrade": true}],
        "icon": "Tree", "sound": "Hit", "icons": ["Tree", null, "Stone"]
      }}]}]
    })");
    ContentLoader loader(content.Root(), TestRegistry());
    auto scene = loader.LoadScene("scenes/values.json");
    ASSERT_TRUE(scene) << scene.Message();
    const Everything* e = Only<Everything>(*scene.value);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, -7);
    EXPECT_FLOAT_EQ(e->speed, 2.5f);
    EXPECT_DOUBLE_EQ(e->ratio, 0.125);
    EXPECT_EQ(e->label, "Привет, лагерь");
    EXPECT_EQ(e->offset, engine::Vec2(1, 2));
    EXPECT_EQ(e->size, engine::Vec3(1, 2, 3));
    // 90 degrees about the y axis turns the forward direction to +x.
    ExpectVec3(e->turn * engine::kForward, 1, 0, 0);
    EXPECT_FLOAT_EQ(e->tint.r, 1.0f);
    EXPECT_FLOAT_EQ(e->tint.g, 0.0f);
    // The last two digits are alpha: hexadecimal 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(e->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(e->kind, Kind::Stone);
    // The file gives 5, the number of Raw::B, and not a position in the enumeration.
    EXPECT_EQ(e->raw, Raw::B);
    EXPECT_EQ(e->steps, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(e->grid, (std::vector<std::vector<float>>{{1}, {}, {2, 3}}));
    EXPECT_EQ(e->kinds, (std::vector<Kind>{Kind::Steel, Kind::Tree}));
    ASSERT_TRUE(e->bonuses);
    ASSERT_EQ(e->bonuses->size(), 2u);
    EXPECT_EQ((*e->bonuses)[0]->kind, Kind::Steel);
    EXPECT_FLOAT_EQ((*e->bonuses)[0]->point, 1.5f);
    EXPECT_FALSE((*e->bonuses)[0]->upgrade);
    EXPECT_EQ((*e->bonuses)[1]->kind, Kind::Tree);  // left at its default
    EXPECT_TRUE((*e->bonuses)[1]->upgrade);
    // Pictures and clips named without a file: one shared asset per name.
    ASSERT_NE(e->icon, nullptr);
    EXPECT_EQ(e->icon->name, "Tree");
    // There is no file behind the name, so the picture has a name but no pixels.
    EXPECT_TRUE(e->icon->rgba.empty());
    ASSERT_NE(e->sound, nullptr);
    EXPECT_EQ(e->sound->name, "Hit");
    ASSERT_EQ(e->icons.size(), 3u);
    // The same pointer, not an equal copy: two mentions of "Tree" share one picture.
    EXPECT_EQ(e->icons[0], e->icon);
    EXPECT_EQ(e->icons[1], nullptr);
    EXPECT_EQ(e->icons[2]->name, "Stone");
}

// A file written before a rename loads as if written with the new names; a
// new name in use is never taken for an old one, and messages use new names.
TEST(ContentLoader, OldNamesOfTypesFieldsAndValuesLoadAsTheNewOnes) {
    TempContent content;
    // Each kind of alias from the top is used here: a type renamed twice, a field of one type, a
    // field of any type, a field inside a record, and a value both alone and in a list. "count" is
    // the special case, being a real field of Everything and also an old name of "speed".
    content.Write("scenes/old.json", R"({"objects": [{"name": "Thing", "components": [{"type": "Evrything", "fields": {
        "_sped": 2.5, "count": 3, "lable": "x", "kind": "Stones", "kinds": ["Steel", "Stones"], "bonuses": [{"bonusPoint": 1.5}]}}]}]})");
    // "sped" is neither a field nor a listed old name ("_sped" is), so this load has to fail.
    content.Write("scenes/bad.json", R"({"objects": [{"name": "Thing", "components": [{"type": "Evrything", "fields": {
        "sped": 1}}]}]})");
    ContentLoader loader(content.Root(), TestRegistry());
    auto scene = loader.LoadScene("scenes/old.json");
    ASSERT_TRUE(scene) << scene.Message();
    const Everything* e = Only<Everything>(*scene.value);
    ASSERT_NE(e, nullptr);
    // Had "count" been read as the old name, its 3 would have competed with the 2.5 for this
    // field.
    EXPECT_FLOAT_EQ(e->speed, 2.5f);
    EXPECT_EQ(e->count, 3) << "a field's real name wins over an alias of that name";
    EXPECT_EQ(e->label, "x");
    EXPECT_EQ(e->kind, Kind::Stone);
    EXPECT_EQ(e->kinds, (std::vector<Kind>{Kind::Steel, Kind::Stone}));
    ASSERT_TRUE(e->bonuses);
    ASSERT_EQ(e->bonuses->size(), 1u);
    EXPECT_FLOAT_EQ((*e->bonuses)[0]->point, 1.5f);

    auto bad = loader.LoadScene("scenes/bad.json");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.Message().find("component Everything"), std::string::npos) << bad.Message();
    // Follows both renames, Evrything to AllKinds to Everything. A name with no alias comes back
    // unchanged, as the next line shows.
    EXPECT_EQ(TestRegistry().Canonical("Evrything"), "Everything");
    EXPECT_EQ(TestRegistry().Canonical("Nothing"), "Nothing");
}

TEST(ContentLoader, ReadsObjectsTheirTransformsAndFlags) {
    TempContent content;
    // Two roots have the same name, which is allowed as long as no reference has to choose between
    // them. The second gives nothing but its name and so shows the defaults.
    content.Write("scenes/objects.json", R"({
      // comments are allowed
      "name": "Yard",
      "objects": [
        {"name": "Gate", "tag": "Finish", "layer": 8, "active": false,
         "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "Health", "enabled": false}],
         "children": [{"name": "Hinge", "rotation": [0, 0.70710678, 0, 0.70710678]}]},
        {"name": "Gate"}
      ]
    })");
    ContentLoader loader(content.Root(), TestRegistry());
    auto scene = loader.LoadScene("scenes/objects.json");
    ASSERT_TRUE(scene) << scene.Message();
    EXPECT_EQ(scene.value->Name(), "Yard");
    ASSERT_EQ(scene.value->RootCount(), 2u);
    // Fetched by index, because a search by name could not tell the two gates apart.
    const SceneObject& gate = scene.value->Root(0);
    EXPECT_EQ(gate.Tag(), "Finish");
    EXPECT_EQ(gate.Layer(), 8);
    EXPECT_FALSE(gate.ActiveSelf());
    ExpectVec3(gate.LocalPosition(), 1, 2, 3);
    ExpectVec3(gate.LocalScale(), 2, 2, 2);
    ExpectVec3(gate.Forward(), 1, 0, 0);
    // A component's enabled flag is separate from the object's active flag; this file turns both
    // off.
    EXPECT_FALSE(gate.GetComponent<Health>()->Enabled());
    // Euler degrees and a quaternion [x, y, z, w] give the same turn.
    ASSERT_EQ(gate.ChildCount(), 1u);
    // The local rotation is used because the parent is itself turned by 90 degrees. 0.70710678 is
    // both the sine and the cosine of 45 degrees, half the angle, so this quaternion is a turn of
    // 90 degrees about y.
    ExpectVec3(gate.Child(0)->LocalRotation() * engine::kForward, 1, 0, 0);
    // Defaults for what a file leaves out.
    const SceneObject& second = scene.value->Root(1);
    EXPECT_EQ(second.Tag(), "Untagged");
    EXPECT_TRUE(second.ActiveSelf());
    ExpectVec3(second.LocalScale(), 1, 1, 1);
}

TEST(ContentLoader, ReferencesByIdAndPathPointAtTheBuiltObjects) {
    testing_support::LogCapture log;
    TempContent content;
    // The bar refers forward, to objects and components of a later root.
    content.Write("scenes/refs.json", R"({"objects": [
      {"name": "UI", "components": [{"type": "Bar", "fields": {
        "target": "Enemy", "backup": "#hp2", "fill": "Enemy/Body/Fill", "marks": ["#mark", "Enemy", null],
        "links": [{"target": "Enemy/Body", "note": "inside a record"}]}}]},
      {"name": "Enemy",
       "components": [{"type": "Health", "fields": {"max": 42}}, {"type": "Health", "id": "hp2", "fields": {"max": 7}}],
       "children": [{"name": "Body", "children": [{"name": "Fill"}]}, {"name": "Mark", "id": "mark"}]}
    ]})");
    ContentLoader loader(content.Root(), TestRegistry());
    engine::Runtime rt;
    // Loads the file and builds it into the runtime in one call. The references checked below must
    // therefore lead to the built objects and not to those of the loaded scene.
    ASSERT_TRUE(Loaded(engine::LoadSceneFileNow(rt, loader, "scenes/refs.json")));
    ASSERT_EQ(rt.RootCount(), 2u);
    SceneObject* ui = rt.Root(0);
    SceneObject* enemy = rt.Root(1);
    const Bar* bar = ui->GetComponent<Bar>();
    ASSERT_NE(bar, nullptr);
    // Both Health components in the order of the file: the first has max 42 and no id, the second
    // has max 7 and the id hp2.
    const auto healths = enemy->GetComponents<Health>();
    ASSERT_EQ(healths.size(), 2u);
    EXPECT_EQ(bar->target, healths[0]);  // an object gives its first component of the field's type
    EXPECT_EQ(bar->backup, healths[1]);  // a component id gives that component
    EXPECT_FLOAT_EQ(bar->backup->max, 7.0f);
    EXPECT_EQ(bar->fill, enemy->FindChild("Body/Fill"));
    ASSERT_EQ(bar->marks.size(), 3u);
    EXPECT_EQ(bar->marks[0], enemy->FindChild("Mark"));
    EXPECT_EQ(bar->marks[1], enemy);
    // A null in a list keeps its place as an empty entry, so the entries after it would not move
    // up.
    EXPECT_EQ(bar->marks[2], nullptr);
    // Shows that the reference leads into this runtime, which a pointer left at the loaded scene
    // would not.
    EXPECT_EQ(bar->fill->GetRuntime(), &rt);
    ASSERT_EQ(bar->links.size(), 1u);
    // References are also resolved inside records that sit in a list, not just in a component's
    // own fields.
    EXPECT_EQ(bar->links[0].target, enemy->FindChild("Body"));
    EXPECT_EQ(bar->links[0].note, "inside a record");
}

TEST(ContentLoader, EveryObjectExistsBeforeTheFirstOnCreate) {
    TempContent content;
    // The probe stands before the object it refers to. If objects were built and started one at a
    // time, "Last" would not exist yet when the probe's OnCreate runs.
    content.Write("scenes/a.json", R"({"objects": [
      {"name": "First", "components": [{"type": "Probe", "fields": {"other": "Last", "otherName": "Last"}}]},
      {"name": "Last"}
    ]})");
    content.Write("scenes/list.json", R"({"scenes": ["scenes/a.json"]})");
    ContentLoader loader(content.Root(), TestRegistry());
    auto list = loader.LoadSceneList("scenes/list.json");
    ASSERT_TRUE(list) << list.Message();
    engine::Runtime rt;
    // This goes through the runtime's own scene list, a different way in from LoadSceneFileNow,
    // and the same order has to hold there.
    rt.SetSceneList(list.value);
    ASSERT_TRUE(rt.LoadSceneNow(0));
    const Probe* probe = rt.Find("First")->GetComponent<Probe>();
    // Both flags were set inside OnCreate, so they tell what was true at that moment and not after
    // the load was finished.
    EXPECT_TRUE(probe->otherWasInRuntime);
    EXPECT_TRUE(probe->otherWasFound);
}

TEST(ContentLoader, TemplateReferencesArePointedIntoEachCopy) {
    testing_support::LogCapture log;
    TempContent content;
    // Paths in a template begin at its own root, so "Enemy" is the root itself. "prefab" instead
    // names another template file, which stays a shared original.
    content.Write("templates/enemy.json", R"({
      "name": "Enemy",
      "components": [
        {"type": "Health", "fields": {"max": 42}},
        {"type": "Bar", "fields": {"target": "Enemy", "fill": "Enemy/Bar/Fill", "prefab": {"template": "templates/bullet.json"}}}
      ],
      "children": [{"name": "Bar", "children": [{"name": "Fill"}]}]
    })");
    content.Write("templates/bullet.json", R"({"name": "Bullet", "components": [{"type": "Health"}]})");
    ContentLoader loader(content.Root(), TestRegistry());
    auto enemy = loader.LoadTemplate("templates/enemy.json");
    ASSERT_TRUE(enemy) << enemy.Message();
    auto bullet = loader.LoadTemplate("templates/bullet.json");
    ASSERT_TRUE(bullet) << bullet.Message();
    // The second load returns the same pointer, so whoever holds a template can compare it by
    // address.
    EXPECT_EQ(loader.LoadTemplate("templates/enemy.json").value, enemy.value);  // loaded once
    EXPECT_EQ(loader.PathOf(*enemy.value), "templates/enemy.json");

    const Bar* templBar = enemy.value->GetComponent<Bar>();
    EXPECT_EQ(templBar->target, enemy.value->GetComponent<Health>());
    // Loading the bullet directly gives the very object that the enemy's field already pointed to.
    EXPECT_EQ(templBar->prefab, bullet.value);

    engine::Runtime rt;
    SceneObject* a = rt.Instantiate(*enemy.value, engine::Vec3(1, 0, 0), engine::IdentityQuat());
    SceneObject* b = rt.Instantiate(*enemy.value);
    for (SceneObject* copy : {a, b}) {
        const Bar* bar = copy->GetComponent<Bar>();
        // Each copy refers to its own Health. A pointer copied as it was would lead back to the
        // template's.
        EXPECT_EQ(bar->target, copy->GetComponent<Health>());
        EXPECT_FLOAT_EQ(bar->target->max, 42.0f);
        EXPECT_EQ(bar->fill, copy->FindChild("Bar/Fill"));
        EXPECT_EQ(bar->prefab, bullet.value);  // another template: not copied
    }
    EXPECT_NE(a->GetComponent<Bar>()->fill, b->GetComponent<Bar>()->fill);
    // Making copies has not redirected the template's own references.
    EXPECT_EQ(templBar->fill, enemy.value->FindChild("Bar/Fill"));
}

TEST(ContentLoader, SceneObjectsCopiedFromATemplateTakeOverrides) {
    testing_support::LogCapture log;
    TempContent content;
    content.Write("templates/enemy.json", R"({
      "name": "Enemy", "tag": "Enemy",
      "components": [{"type": "Health", "fields": {"max": 42}}, {"type": "Bar", "fields": {"target": "Enemy", "fill": "Enemy/Fill"}}],
      "children": [{"name": "Fill"}]
    })");
    // Components are matched to the template's by type and order: the first Health changes the
    // existing one, and the second finds none left to change and is added. Children are added to
    // those from the template.
    content.Write("scenes/s.json", R"({"objects": [
      {"name": "Boss", "template": "templates/enemy.json", "position": [1, 2, 3],
       "components": [{"type": "Health", "fields": {"max": 100}}, {"type": "Health", "fields": {"max": 5}}],
       "children": [{"name": "Crown"}]},
      {"template": "templates/enemy.json"},
      {"name": "Watcher", "components": [{"type": "Bar", "fields": {"fill": "Boss/Fill", "target": "Boss"}}]}
    ]})");
    ContentLoader loader(content.Root(), TestRegistry());
    auto scene = loader.LoadScene("scenes/s.json");
    ASSERT_TRUE(scene) << scene.Message();
    const SceneObject& boss = scene.value->Root(0);
    EXPECT_EQ(boss.Name(), "Boss");
    EXPECT_EQ(boss.Tag(), "Enemy");
    ExpectVec3(boss.LocalPosition(), 1, 2, 3);
    const auto healths = boss.GetComponents<Health>();
    ASSERT_EQ(healths.size(), 2u);
    EXPECT_FLOAT_EQ(healths[0]->max, 100.0f);  // the template's component, overridden
    EXPECT_FLOAT_EQ(healths[1]->max, 5.0f);    // a further one, added
    // The template wrote this reference as "Enemy", yet it holds in a copy renamed to Boss and
    // follows the overridden Health.
    EXPECT_EQ(boss.GetComponent<Bar>()->target, healths[0]);
    EXPECT_EQ(boss.GetComponent<Bar>()->fill, boss.FindChild("Fill"));
    EXPECT_NE(boss.FindChild("Crown"), nullptr);
    // Given no name in the scene, the copy keeps the template's.
    EXPECT_EQ(scene.value->Root(1).Name(), "Enemy");
    EXPECT_FLOAT_EQ(scene.value->Root(1).GetComponent<Health>()->max, 42.0f);
    // A path can lead into a copied object: Fill comes from the template and is not written in the
    // scene file.
    EXPECT_EQ(scene.value->Root(2).GetComponent<Bar>()->fill, boss.FindChild("Fill"));
    // The template itself is untouched.
    auto templ = loader.LoadTemplate("templates/enemy.json");
    EXPECT_FLOAT_EQ(templ.value->GetComponent<Health>()->max, 42.0f);
    // The Health added to Boss belongs to that copy, so the template still has just its Health and
    // its Bar.
    EXPECT_EQ(templ.value->ComponentCount(), 2u);
}

// The runtime keeps the list and builds a scene from it each time one is asked for. Going from
// yard to menu and back shows that the first build did not use up the loaded scene.
TEST(ContentLoader, SceneListBuildsFreshObjectsOnEveryLoad) {
    TempContent content;
    content.Write("scenes/menu.json", R"({"name": "Menu", "objects": [{"name": "Menu Panel"}]})");
    content.Write("scenes/yard.json", R"({"objects": [{"name": "Player_Start_Point"}, {"name": "Tree"}]})");
    content.Write("scenes/list.json", R"({"scenes": ["scenes/menu.json", "scenes/yard.json"]})");
    ContentLoader loader(content.Root(), TestRegistry());
    auto list = loader.LoadSceneList("scenes/list.json");
    ASSERT_TRUE(list) << list.Message();
    ASSERT_EQ(list.value.size(), 2u);
    EXPECT_EQ(list.value[0].name, "Menu");
    EXPECT_EQ(list.value[1].name, "yard");  // no name given: the file's
    engine::Runtime rt;
    rt.SetSceneList(list.value);
    // LoadSceneNow has built the scene by the time it returns. After LoadScene, further down, the
    // test runs a frame before it looks at the result.
    ASSERT_TRUE(rt.LoadSceneNow(1));
    // Good for the null check only: the scene change below removes this object from the runtime,
    // so the pointer must not be used after it.
    SceneObject* first = rt.Find("Tree");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(rt.Find("Player_Start_Point"), nullptr);
    rt.LoadScene(0);
    rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(rt.Find("Tree"), nullptr);
    EXPECT_NE(rt.Find("Menu Panel"), nullptr);
    rt.LoadScene(1);
    rt.Frame(1.0f / 60.0f);
    // Two roots, the yard's own, so the menu panel is gone and nothing was built twice.
    EXPECT_EQ(rt.RootCount(), 2u);
    EXPECT_NE(rt.Find("Tree"), nullptr);
}

// The broken scene fails on its last object, after its template and its resource folder have been
// reached. That makes the test show that work already done is dropped, and not merely that nothing
// was begun.
TEST(ContentLoader, AFailedLoadLeavesRuntimeAndLoaderAsTheyWere) {
    testing_support::LogCapture log;
    TempContent content;
    content.Write("scenes/good.json", R"({"objects": [{"name": "Keep"}]})");
    // Reaches a template and a resource folder, then fails on its last object.
    const std::string broken = R"({"objects": [
      {"name": "A", "template": "templates/t.json"},
      {"name": "B", "components": [{"type": "Everything", "fields": {"icon": "Icons/Star"}}]},
      {"name": "C", "components": [{"type": "Health", "fields": {"max": "lots"}}]}
    ]})";
    content.Write("scenes/broken.json", broken);
    content.Write("templates/t.json", R"({"name": "T"})");
    content.Write("resources/Icons/folder.json", R"({"pictures": ["Star"]})");

    ContentLoader loader(content.Root(), TestRegistry());
    engine::Runtime rt;
    ASSERT_TRUE(Loaded(engine::LoadSceneFileNow(rt, loader, "scenes/good.json")));
    // Kept so that its address can be compared after the failure: the same object has to survive,
    // not a rebuilt one with the same name.
    SceneObject* keep = rt.Root(0);

    // Index 3 is asked for so that any trace of it would show: the active index must stay 0 and
    // the scene count 1.
    const auto error = engine::LoadSceneFileNow(rt, loader, "scenes/broken.json", 3);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->field, "max");
    EXPECT_EQ(rt.RootCount(), 1u);
    EXPECT_EQ(rt.Root(0), keep);
    EXPECT_EQ(rt.ActiveSceneIndex(), 0);
    EXPECT_EQ(rt.SceneCount(), 1);
    // The picture reference had led the load to this folder, but after the failure the store must
    // not offer its contents.
    EXPECT_TRUE(loader.Resources().LoadAllPictures("Icons").empty());

    // Fixed, the same load goes through, and the folder is there once.
    std::string fixed = broken;
    // The 6 is the length of "lots" with both quotes, so the string becomes the plain number 12.
    fixed.replace(fixed.find("\"lots\""), 6, "12");
    // Same path and same loader as before, so the load below passes only if the file is read again
    // and the earlier failure is not remembered.
    content.Write("scenes/broken.json", fixed);
    ASSERT_TRUE(Loaded(engine::LoadSceneFileNow(rt, loader, "scenes/broken.json", 3)));
    EXPECT_EQ(rt.ActiveSceneIndex(), 3);
    // Loading at index 3 makes the count reach 4, since indices start at 0.
    EXPECT_EQ(rt.SceneCount(), 4);
    EXPECT_EQ(loader.Resources().LoadAllPictures("Icons").size(), 1u);
    EXPECT_NE(rt.Find("C"), nullptr);
}

TEST(ContentLoader, ResourceFoldersKeepTheirOrderAndShareItemsWithReferences) {
    testing_support::LogCapture log;
    TempContent content;
    // Listed order, files and names without files mixed.
    content.Write("resources/ResusrsSprite/folder.json", R"({"pictures": ["Tree", "Stone.png", "Steel", "Gold"]})");
    content.WriteBytes("resources/ResusrsSprite/Stone.png", TinyPng());
    // No list: file name order.
    content.Write("resources/ItemGo/Helmet.json", R"({"name": "Helmet"})");
    // Axe is written after Helmet but has to come first in the results, so the order cannot come
    // from the order of writing. Its references name one picture in two ways, by folder and name
    // and by file path.
    content.Write("resources/ItemGo/Axe.json", R"({"name": "Axe", "components": [{"type": "Everything", "fields": {
      "icon": "ResusrsSprite/Stone", "icons": ["resources/ResusrsSprite/Stone.png", "ResusrsSprite/Tree"]}}]})");
    // Four samples at 8000 per second, so the clip lasts 0.0005 s.
    content.WriteBytes("resources/Sounds/hit.wav", MonoWav({0, 1000, -1000, 32767}, 8000));

    ContentLoader loader(content.Root(), TestRegistry());
    ASSERT_TRUE(Loaded(loader.LoadResourceFolders()));
    const engine::ResourceStore& store = loader.Resources();

    const auto pictures = store.LoadAllPictures("ResusrsSprite");
    ASSERT_EQ(pictures.size(), 4u);
    std::vector<std::string> names;
    for (const auto* p : pictures) names.push_back(p->name);
    // The order is that of folder.json and not alphabetical. "Stone.png" is listed with its ending
    // but named without it.
    EXPECT_EQ(names, (std::vector<std::string>{"Tree", "Stone", "Steel", "Gold"}));
    EXPECT_TRUE(pictures[0]->rgba.empty());
    ASSERT_EQ(pictures[1]->width, 2);
    ASSERT_EQ(pictures[1]->height, 1);
    // Four bytes per pixel in the order red, green, blue, alpha: opaque red, then blue with alpha
    // 128.
    EXPECT_EQ(pictures[1]->rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));

    const auto items = store.LoadAllTemplates("ItemGo");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->Name(), "Axe");
    EXPECT_EQ(items[1]->Name(), "Helmet");
    // A reference by folder name, by file path and the folder give one picture.
    const Everything* axe = items[0]->GetComponent<Everything>();
    // Compared by address: the reference made from a template and the folder listing share one
    // picture.
    EXPECT_EQ(axe->icon, pictures[1]);
    EXPECT_EQ(axe->icons[0], pictures[1]);
    EXPECT_EQ(axe->icons[1], pictures[0]);
    // Loading by file path gives the item the folder already holds, not a second copy of it.
    EXPECT_EQ(loader.LoadTemplate("resources/ItemGo/Axe.json").value, items[0]);

    const auto clips = store.LoadAllClips("Sounds");
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]->name, "hit");
    EXPECT_EQ(clips[0]->sampleRate, 8000);
    EXPECT_EQ(clips[0]->samples, (std::vector<std::int16_t>{0, 1000, -1000, 32767}));
    EXPECT_FLOAT_EQ(clips[0]->lengthSeconds, 4.0f / 8000.0f);
}

TEST(ContentLoader, AReferenceIntoAFolderLoadsTheWholeFolder) {
    TempContent content;
    content.Write("resources/ItemGo/Axe.json", R"({"name": "Axe"})");
    content.Write("resources/ItemGo/Bow.json", R"({"name": "Bow"})");
    // The scene mentions Bow alone and the test never asks for the folders to be loaded, so Axe
    // can get into the store only by way of this reference.
    content.Write("scenes/s.json", R"({"objects": [{"name": "Shop", "components": [{"type": "Bar", "fields": {
      "prefab": {"template": "resources/ItemGo/Bow.json"}}}]}]})");
    ContentLoader loader(content.Root(), TestRegistry());
    auto scene = loader.LoadScene("scenes/s.json");
    ASSERT_TRUE(scene) << scene.Message();
    const auto items = loader.Resources().LoadAllTemplates("ItemGo");
    ASSERT_EQ(items.size(), 2u);
    // Axe sorts before Bow, so Bow is at index 1, and the scene's field points to that same item.
    EXPECT_EQ(Only<Bar>(*scene.value)->prefab, items[1]);
}

}  // namespace
