// Bad building sites in a content file are reported with the file, the
// object and what is wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "engine/content/content_loader.h"
#include "tests/game/camp/camp_fixture.h"

namespace camp_test {
namespace {

// Loads a scene with one object holding `components` and returns the error text, or an empty
// string when it loads. The process id in the directory name keeps test processes running side by
// side from overwriting each other's file.
std::string LoadProblem(const std::string& components) {
    const auto root = std::filesystem::temp_directory_path() / ("outpost-camp-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the loader reads it.
    std::ofstream(root / "scenes/s.json") << R"({"objects": [{"name": "Site", "components": [)" << components << "]}]}";
    engine::ContentLoader loader(root);
    auto result = loader.LoadScene("scenes/s.json");
    std::filesystem::remove_all(root);
    return result.error ? result.error->Message() : "";
}

TEST(CampContent, ASiteThatCannotWorkIsNamedWithWhatIsWrong) {
    struct Case {
        const char* components;
        const char* problem;
    };
    // Each fragment is one component with one mistake. The doubled price line is reported by the
    // resource's number, so Tree appears as 0.
    const Case cases[] = {
        {R"({"type": "ProductionSite", "fields": {"_building": "Sawmill", "secondsPerStep": 0}})",
         "secondsPerStep must be more than 0 seconds"},
        {R"({"type": "ProductionSite", "fields": {"_building": "Shop", "secondsPerStep": 5}})",
         "_building must be Sawmill, StoneQuarry or SteelOre"},
        {R"({"type": "FixedSite", "fields": {"_building": "Sawmill"}})", "_building must be Shop or Bridge"},
        {R"({"type": "SitePrice", "fields": {"resourceCosts": [{"resource": "Tree", "_cost": 5}, {"resource": "Tree", "_cost": 9}]}})",
         "the price names resource 0 twice"},
        {R"({"type": "SitePrice", "fields": {"resourceCosts": [{"resource": "Gold", "_cost": -5}]}})",
         "a price line has a negative amount"},
    };
    for (const Case& c : cases) {
        const std::string message = LoadProblem(c.components);
        // File, object and problem are searched for separately, so the wording between them is
        // free to change.
        EXPECT_NE(message.find("scenes/s.json"), std::string::npos) << message;
        EXPECT_NE(message.find("\"Site\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
    // The counter-example: a correct site loads without a message, so the errors above do not come
    // from the scene text wrapped around the components.
    EXPECT_EQ(LoadProblem(R"({"type": "ProductionSite", "fields": {"_building": "SteelOre", "secondsPerStep": 6}})"), "");
}

}  // namespace
}  // namespace camp_test
