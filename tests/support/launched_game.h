#pragma once
// The fixture of the game tests that start the game as the application
// starts it: from the shipped menu scene on a scene list of the test's
// choosing, with a data folder of its own and English texts. Relaunch()
// ends the game and starts it again on the same data folder, as closing and
// reopening the application does. The player is moved by putting it
// somewhere (as the play scripts' teleport does); triggers notice it at the
// next physics step.
//
// Header-only: each game test program links the game itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/content/content_loader.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/resources.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"
#include "game/shell/EventHub.h"
#include "game/shell/Language.h"
#include "game/flow/StartGame.h"
#include "game/state/GameState.h"
#include "game/state/SaveLoad.h"
#include "tests/support/log_capture.h"
#include "tests/support/content_folder.h"

namespace testing_support {

class LaunchedGameTest : public ::testing::Test {
protected:
    // `folderTag` names the data folders (outpost-<tag>-<pid>-<n>);
    // `sceneList` is what Launch() and Relaunch() start without another.
    LaunchedGameTest(std::string folderTag, std::string sceneList)
        : folderTag_(std::move(folderTag)), sceneList_(std::move(sceneList)) {}

    void SetUp() override {
        static std::atomic<int> counter{0};
        dataDir = std::filesystem::temp_directory_path() /
                  ("outpost-" + folderTag_ + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dataDir);
        engine::DataFolder::SetOverride(dataDir);
        ASSERT_TRUE(engine::SystemLocale::SetLanguage("en"));
        Launch();
    }

    void TearDown() override {
        rt.reset();
        engine::Resources::SetSource(nullptr);
        loader.reset();
        ResetGameState();
        engine::DataFolder::ClearOverride();
        engine::SystemLocale::ClearOverrides();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    void Launch() { Launch(sceneList_); }
    void Launch(const std::string& sceneList) {
        ResetGameState();
        const char* src = std::getenv("OUTPOST_SOURCE_DIR");
        ASSERT_NE(src, nullptr);
        loader = std::make_unique<engine::ContentLoader>(testing_support::BuildContentFolder());
        rt = std::make_unique<engine::Runtime>(1);
        auto error = outpost::StartGame(*rt, *loader, sceneList);
        ASSERT_FALSE(error) << error->Message();
    }
    // Ends the game (no save beyond what the game itself did) and starts it
    // again from the menu scene with the same data folder.
    void Relaunch() { Relaunch(sceneList_); }
    void Relaunch(const std::string& sceneList) {
        rt.reset();
        engine::Resources::SetSource(nullptr);
        loader.reset();
        Launch(sceneList);
    }

    void Frames(int n) { rt->RunFrames(n); }
    void Seconds(double s) { rt->Advance(s); }

    // An object by its path of names from a root ("Menu/Canvas/Start Menu"),
    // or the root itself.
    engine::SceneObject* Obj(const std::string& path) const {
        const auto slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        for (std::size_t i = 0; i < rt->RootCount(); ++i) {
            engine::SceneObject* root = rt->Root(i);
            if (root->Name() != rootName || root->Destroyed()) continue;
            if (slash == std::string::npos) return root;
            if (engine::SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
        }
        ADD_FAILURE() << "no object " << path;
        return nullptr;
    }
    bool Shown(const std::string& path) const {
        const engine::SceneObject* o = Obj(path);
        return o && o->ActiveInHierarchy();
    }
    std::string LabelText(const std::string& path) const {
        const engine::SceneObject* o = Obj(path);
        const auto* label = o ? o->GetComponent<engine::LabelBase>() : nullptr;
        return label ? label->Text() : "<no label>";
    }
    engine::PressResult TryPress(const std::string& path) { return rt->Service<engine::UiSystem>().PressButton(path); }
    // Presses as a player would (the button must be pressable).
    void Press(const std::string& path) { ASSERT_EQ(TryPress(path), engine::PressResult::Pressed) << path; }

    engine::SceneObject* Player() const { return rt->FindWithTag("Player"); }

    // New game on a fresh start: New game, a character, confirm; then the
    // level has loaded and the fade has cleared.
    void StartNewGame(const char* characterButton = "Boy") {
        Frames(2);
        Press("Menu/Canvas/Start Menu/New Game");
        Press(std::string("Menu/Canvas/Character Choice/") + characterButton);
        Press("Menu/Canvas/Character Confirmation/Card/Yes");
        Seconds(1);
    }

    std::filesystem::path SaveFile() const { return dataDir / outpost::SaveLoad::kFileName; }
    bool SaveExists() const { return std::filesystem::exists(SaveFile()); }
    // Writes a save of the current state, with `saveExists` true.
    void WriteSave() {
        std::filesystem::create_directories(dataDir);
        ASSERT_TRUE(outpost::SaveLoad::SaveParameters(SaveFile()));
    }

    testing_support::LogCapture log;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::ContentLoader> loader;
    std::unique_ptr<engine::Runtime> rt;

private:
    // The game's process-wide state: the score and the event hub. The data
    // folder and the language stay as SetUp chose them.
    static void ResetGameState() {
        outpost::GameState::ResetProcessState();
        outpost::Language::ResetProcessState();
        outpost::EventHub::ClearAllListeners();
    }

    std::string folderTag_;
    std::string sceneList_;
};

}  // namespace testing_support
