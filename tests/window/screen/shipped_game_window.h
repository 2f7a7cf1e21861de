#pragma once
// A window on the shipped game: the repository's content started as the
// application starts it, with data and config folders of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/content_loader.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/system_locale.h"
#include "engine/scene/resources.h"
#include "game/shell/GameSettings.h"
#include "game/flow/GameFlow.h"
#include "game/flow/ProcessReset.h"
#include "game/flow/CharacterChoice.h"
#include "game/flow/StartGame.h"
#include "screen/demo_window.h"
#include "window_test_support.h"
#include "tests/support/content_folder.h"

namespace window_test {

class ShippedGameWindow : public SceneWindow {
protected:
    ShippedGameWindow() { outpost::ResetProcess(); }
    ~ShippedGameWindow() override {
        app_.reset();
        runtime_.reset();
        engine::Resources::SetSource(nullptr);
        loader_.reset();
        outpost::ResetProcess();
    }

    // Starts the game afresh (a game open before goes) in `lang`, on the
    // start menu. `firstStart`: the settings are read from the empty config
    // folder, as the program does on a first start. The window is kWidth x
    // kHeight unless `width` and `height` say otherwise. Call it under
    // ASSERT_NO_FATAL_FAILURE: without a window there is nothing to test.
    void OpenShippedGame(const std::string& lang, bool firstStart = false, int width = kWidth, int height = kHeight) {
        app_.reset();
        runtime_.reset();
        outpost::ResetProcess();
        engine::DataFolder::SetOverride(data_.Path());
        engine::ConfigFolder::SetOverride(config_.Path());
        if (firstStart) outpost::GameSettings::Load();
        ASSERT_TRUE(engine::SystemLocale::SetLanguage(lang));
        const char* src = std::getenv("OUTPOST_SOURCE_DIR");
        ASSERT_NE(src, nullptr) << "ctest sets OUTPOST_SOURCE_DIR to the repository";
        loader_ = std::make_unique<engine::ContentLoader>(testing_support::BuildContentFolder());
        runtime_ = std::make_unique<engine::Runtime>(1);
        auto error = outpost::StartGame(*runtime_, *loader_);
        ASSERT_FALSE(error) << error->Message();
        outpost_app::WindowAppSettings s;
        s.window.width = width;
        s.window.height = height;
        s.window.vsync = false;
        s.sound = false;
        std::string why;
        app_ = outpost_app::WindowApp::Open(*runtime_, s, why);
        ASSERT_TRUE(app_) << why;
    }

    // From the start menu, two frames after the window opened: New game, the
    // boy and the confirmation, through the menu's own handlers. The fade and
    // the overworld's load follow in the frames to come.
    void NewGameAsTheBoy() {
        runtime_->FindObjectOfType<outpost::GameFlow>()->StartNewGame();
        Frames(1);
        runtime_->FindObjectOfType<outpost::CharacterChoice>()->ChooseBoy();
        runtime_->FindObjectOfType<outpost::CharacterChoice>()->OkConfirmButton();
    }

    // The shipped game started as the application starts it, then New game,
    // the boy, the confirmation, the overworld's load and a second of play,
    // and the tutorial closed.
    void IntoTheOverworld() {
        ASSERT_NO_FATAL_FAILURE(OpenShippedGame("en"));
        Frames(2);
        NewGameAsTheBoy();
        for (int i = 0; i < 240 && runtime_->ActiveSceneIndex() != 1; ++i) Frames(1);
        ASSERT_EQ(runtime_->ActiveSceneIndex(), 1);
        Frames(60);
        runtime_->FindObjectOfType<outpost::GameFlow>()->CloseTutorial();
        Frames(2);
    }

    // An object by its path of names from a root ("Menu/Canvas/Start Menu"),
    // or the root itself.
    engine::SceneObject* At(const std::string& path) const {
        const auto slash = path.find('/');
        for (std::size_t i = 0; i < runtime_->RootCount(); ++i) {
            engine::SceneObject* root = runtime_->Root(i);
            if (root->Destroyed() || root->Name() != path.substr(0, slash)) continue;
            if (slash == std::string::npos) return root;
            if (engine::SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
        }
        ADD_FAILURE() << "no object " << path;
        return nullptr;
    }

    TempFolder data_;
    std::unique_ptr<engine::ContentLoader> loader_;
};

}  // namespace window_test
