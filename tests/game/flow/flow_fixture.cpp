/*
 * Runs the whole game inside a test and gives tests a way to look at it and press its buttons by
 * object path. SetUp prepares an empty data folder and English texts, then Launch clears the
 * static state, builds the loader and runtime and calls StartGame. Relaunch tears down the runtime
 * and loader but keeps the folder, so only what was saved to disk carries over. Most lookups go
 * through Obj, which reports a missing object itself.
 */
#include "tests/game/flow/flow_fixture.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/platform/data_folder.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/resources.h"
#include "game/flow/EventMenu.h"
#include "game/flow/FadeOnOF.h"
#include "game/flow/StartGame.h"
#include "game/state/AllScore.h"
#include "game/state/SaveLoad.h"

namespace flow_test {
namespace {

// State and listeners are static and outlive a Runtime; without this, events could still reach
// components of a game that has ended.
void ResetProcess() {
    outpost::AllScore::ResetProcessState();
    outpost::EventMenu::ClearAllListeners();
}

}  // namespace

void FlowTest::SetUp() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running side by side, and the counter separates tests
    // within one of them.
    dataDir = std::filesystem::temp_directory_path() /
              ("outpost-flow-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids get reused, so a folder left by an earlier run may have the same name.
    std::filesystem::remove_all(dataDir);
    engine::DataFolder::SetOverride(dataDir);
    ASSERT_TRUE(engine::SystemLocale::SetLanguage("en"));
    Launch();
}

void FlowTest::TearDown() {
    // The order matters: the runtime ends while its content is still there, and the resource
    // source is unset before the loader is freed, so nothing is left pointing at it.
    rt.reset();
    engine::Resources::SetSource(nullptr);
    loader.reset();
    ResetProcess();
    engine::DataFolder::ClearOverride();
    engine::SystemLocale::ClearOverrides();
    std::error_code ec;
    // The overload with an error code does not throw, so a failed clean-up does not fail the test.
    std::filesystem::remove_all(dataDir, ec);
}

void FlowTest::Launch(const std::string& sceneList) {
    ResetProcess();
    // The content is read from the source tree, so this variable has to be set wherever the tests
    // run.
    const char* src = std::getenv("OUTPOST_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    loader = std::make_unique<engine::ContentLoader>(std::filesystem::path(src) / "content");
    rt = std::make_unique<engine::Runtime>(1);
    auto error = outpost::StartGame(*rt, *loader, sceneList);
    ASSERT_FALSE(error) << error->Message();
}

void FlowTest::Relaunch(const std::string& sceneList) {
    rt.reset();
    engine::Resources::SetSource(nullptr);
    loader.reset();
    Launch(sceneList);
}

// Splits at the first slash: "Menu/Canvas/Start Menu" looks for a root "Menu" and then its child
// "Canvas/Start Menu". Without a slash the whole path is the root's name.
engine::SceneObject* FlowTest::Obj(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (std::size_t i = 0; i < rt->RootCount(); ++i) {
        engine::SceneObject* root = rt->Root(i);
        if (root->Name() != rootName || root->Destroyed()) continue;
        if (slash == std::string::npos) return root;
        // If the child is not found the loop goes on, since another root may have the same name.
        if (engine::SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    ADD_FAILURE() << "no object " << path;
    return nullptr;
}

// A wrong path also fails the test through Obj, so a false result alone is not mistaken for a
// hidden object.
bool FlowTest::Shown(const std::string& path) const {
    const engine::SceneObject* o = Obj(path);
    return o && o->ActiveInHierarchy();
}

engine::Button* FlowTest::ButtonAt(const std::string& path) const {
    engine::SceneObject* o = Obj(path);
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

std::string FlowTest::LabelText(const std::string& path) const {
    const engine::SceneObject* o = Obj(path);
    const auto* label = o ? o->GetComponent<engine::LabelBase>() : nullptr;
    return label ? label->Text() : "<no label>";
}

engine::PressResult FlowTest::TryPress(const std::string& path) {
    return rt->Service<engine::UiSystem>().PressButton(path);
}

void FlowTest::Press(const std::string& path) {
    ASSERT_EQ(TryPress(path), engine::PressResult::Pressed) << path;
}

outpost::MenuALL& FlowTest::Menu() const {
    outpost::MenuALL* menu = rt->FindObjectOfType<outpost::MenuALL>();
    EXPECT_NE(menu, nullptr);
    return *menu;
}

float FlowTest::FadeOpacity() const {
    const auto* fade = rt->FindObjectOfType<outpost::FadeOnOF>();
    // -1 lies outside the range of an opacity, so a missing fade cannot pass for a clear one.
    return fade && fade->_fadeIamg ? fade->_fadeIamg->GetColor().a : -1.0f;
}

std::filesystem::path FlowTest::SaveFile() const { return dataDir / outpost::SaveLoad::kFileName; }

void FlowTest::WriteSave() {
    // SetUp only removes the folder, so it may not exist yet when a save is written before the
    // game makes one.
    std::filesystem::create_directories(dataDir);
    ASSERT_TRUE(outpost::SaveLoad::SaveParametr(SaveFile()));
}

void FlowTest::StartNewGame(const char* characterButton) {
    Frames(2);
    Press("Menu/Canvas/Start Menu/New Game");
    Press(std::string("Menu/Canvas/Character Choice/") + characterButton);
    Press("Menu/Canvas/Character Confirmation/Card/Yes");
    Seconds(1);
}

::testing::AssertionResult NearXZ(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance) {
    // Each axis is checked on its own and the limit itself passes: with 0.05, being off by 0.04 in
    // both x and z is still near.
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream out;
    out << "at (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x << ", _, "
        << expected.z << ")";
    return ::testing::AssertionFailure() << out.str();
}

}  // namespace flow_test
