// The component registry and the object listing of a runtime.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/content_loader.h"
#include "engine/content/scene_listing.h"
#include "engine/scene/component_registry.h"
#include "tests/engine/content/content_fixture.h"

namespace registered {

// Registered the way game components register: next to the class.
class Lantern : public engine::ComponentOf<Lantern> {
public:
    // A lantern made by name and given no field values has a range of 3.
    float range = 3.0f;
    void DeclareFields(engine::Fields& f) override { f("range", range); }
};
OUTPOST_COMPONENT(Lantern)

}  // namespace registered

namespace {

using namespace content_test;

TEST(ComponentRegistry, MakesComponentsByNameAndNamesThemBack) {
    // Global() is the registry that OUTPOST_COMPONENT fills, so this test sees entries registered
    // outside it. The checks on counts and exact name lists use a local registry instead.
    auto& global = engine::ComponentRegistry::Global();
    ASSERT_TRUE(global.Contains("Lantern"));  // from OUTPOST_COMPONENT, without the namespace
    auto made = global.Create("Lantern");
    ASSERT_NE(dynamic_cast<registered::Lantern*>(made.get()), nullptr);
    // NameOf gets a reference to the base component, so it has to find the name from the object's
    // dynamic type.
    EXPECT_EQ(global.NameOf(*made), "Lantern");
    // Names match whole: one letter too many gives null rather than the nearest entry.
    EXPECT_EQ(global.Create("Lanterns"), nullptr);

    engine::ComponentRegistry local;
    // The namespace is cut from the registered name, so "content_test::Health" and "Health" are
    // the same entry and Names() lists it once.
    local.Register<Health>("content_test::Health");
    local.Register<Health>("Health");  // again, same type: nothing changes
    EXPECT_EQ(local.Names(), (std::vector<std::string>{"Health"}));
    // Armor was not registered here, and an unregistered type gives an empty name instead of an
    // error.
    EXPECT_EQ(local.NameOf(Armor()), "");
}

TEST(ComponentRegistryDeathTest, ANameTakenByAnotherTypeStopsTheProgram) {
    engine::ComponentRegistry local;
    local.Register<Health>("Health");
    // The statement runs in a child process that is expected to die with this message; the
    // registry in the test process still holds only Health.
    EXPECT_DEATH(local.Register<Armor>("Health"), "registered by two different classes");
}

class ListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both reference forms are used: "#hp" names a component by its id, "Stock/Sign" names an
        // object by its path.
        content_.Write("scenes/s.json", R"({"name": "Camp", "objects": [
          {"name": "Stock", "tag": "Finish", "layer": 3, "components": [
            {"type": "Health", "id": "hp", "fields": {"max": 12.5}},
            {"type": "Armor", "enabled": false}],
           "children": [{"name": "Sign", "active": false}]},
          {"name": "Gauge", "components": [{"type": "Everything", "fields": {
            "kind": "Steel", "icon": "Log", "bonuses": [{"point": 2}]}},
            {"type": "Bar", "fields": {"target": "#hp", "fill": "Stock/Sign"}}]}
        ]})");
        // The last argument is the scene's index; it comes back as "scene 2" in the text and as
        // scene.index in the JSON.
        ASSERT_TRUE(Loaded(engine::LoadSceneFileNow(rt_, loader_, "scenes/s.json", 2)));
    }

    TempContent content_;
    // Built from content_.Root(), so it must stay declared after content_: members are initialised
    // in declaration order.
    engine::ContentLoader loader_{content_.Root(), TestRegistry()};
    engine::Runtime rt_;
};

TEST_F(ListingTest, TextShowsTheTreeWithFlagsAndComponents) {
    const std::string text = engine::ListObjects(rt_, {}, TestRegistry());
    EXPECT_EQ(text,
              "scene 2 Camp\n"
              "Stock  tag=Finish layer=3 active  [Health, Armor (disabled)]\n"
              "  Sign  tag=Untagged layer=0 inactive\n"
              "Gauge  tag=Untagged layer=0 active  [Everything, Bar]\n");
}

TEST_F(ListingTest, JsonCarriesFieldValuesAndReferencesAsPaths) {
    // The second option adds the field values; the text test leaves the options at their defaults
    // and gets component names only.
    const std::string text = engine::ListObjects(rt_, {engine::ListingFormat::Json, true}, TestRegistry());
    const nlohmann::json j = nlohmann::json::parse(text);
    EXPECT_EQ(j["scene"]["index"], 2);
    EXPECT_EQ(j["scene"]["name"], "Camp");
    const auto& stock = j["objects"][0];
    EXPECT_EQ(stock["tag"], "Finish");
    EXPECT_EQ(stock["layer"], 3);
    EXPECT_EQ(stock["components"][0]["fields"]["max"], 12.5);
    EXPECT_EQ(stock["components"][1]["enabled"], false);
    EXPECT_EQ(stock["children"][0]["path"], "Stock/Sign");
    EXPECT_EQ(stock["children"][0]["active"], false);
    const auto& gauge = j["objects"][1]["components"];
    EXPECT_EQ(gauge[0]["fields"]["kind"], "Steel");
    EXPECT_EQ(gauge[0]["fields"]["icon"], "Log");
    // The file says 2 and the test 2.0. JSON numbers compare by value, so integer and floating
    // forms are equal.
    EXPECT_EQ(gauge[0]["fields"]["bonuses"][0]["point"], 2.0);
    EXPECT_EQ(gauge[1]["fields"]["fill"], "Stock/Sign");
    // A component reference needs the type beside the object path, since one object can hold
    // several components. The outer parentheses keep the commas in the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(gauge[1]["fields"]["target"], (nlohmann::json{{"object", "Stock"}, {"type", "Health"}}));
    // The document is const, so indexing does not insert missing keys: an unset reference has to
    // be present in the listing as null.
    EXPECT_EQ(gauge[1]["fields"]["prefab"], nullptr);
}

// Names come from content files: control characters in them are escaped, so
// each object keeps one line and nothing reaches the terminal raw.
TEST(SceneListing, TextEscapesControlCharactersOfNames) {
    TempContent content;
    content.Write("scenes/s.json", R"({"name": "Camp\n2", "objects": [
      {"name": "Stock\n\u001b[2J\u0000", "tag": "a\tb", "children": [{"name": "x\\y"}]}]})");
    engine::ContentLoader loader{content.Root(), TestRegistry()};
    engine::Runtime rt;
    ASSERT_TRUE(Loaded(engine::LoadSceneFileNow(rt, loader, "scenes/s.json", 2)));
    // A backslash is doubled too, so an escaped newline and a name that really holds a backslash
    // and an n stay different. Objects without components get no bracketed list.
    EXPECT_EQ(engine::ListObjects(rt, {}, TestRegistry()),
              "scene 2 Camp\\n2\n"
              "Stock\\n\\x1b[2J\\x00  tag=a\\tb layer=0 active\n"
              "  x\\\\y  tag=Untagged layer=0 active\n");
}

}  // namespace
