#pragma once
// The game started as an application starts it, from the shipped menu scene,
// with a small world (scene 1) and a stand-in dungeon (scene 2), a data
// folder of its own and English texts. Relaunch() ends the game and starts it
// again on the same data folder, as closing and reopening the application does.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/content_loader.h"
#include "engine/scene/runtime.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/flow/MenuALL.h"
#include "tests/support/log_capture.h"

namespace flow_test {

inline constexpr const char* kTestSceneList = "scenes/test/flow_scenes.json";
// Where the test scenes put "Player_Start_Point".
inline const engine::Vec3 kWorldStart{2.0f, 0.0f, 3.0f};
inline const engine::Vec3 kDungeonStart{-4.0f, 0.0f, 10.0f};

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Ends the game (no save beyond what the game itself did) and starts it
    // again from the menu scene with the same data folder.
    void Relaunch(const std::string& sceneList = kTestSceneList);
    void Launch(const std::string& sceneList = kTestSceneList);

    void Frames(int n) { rt->RunFrames(n); }
    void Seconds(double s) { rt->Advance(s); }

    // An object by its path of names from a root: "Menu/Canvas/Start Menu".
    engine::SceneObject* Obj(const std::string& path) const;
    bool Shown(const std::string& path) const;
    engine::Button* ButtonAt(const std::string& path) const;
    std::string LabelText(const std::string& path) const;
    // Presses as a player would (the button must be pressable).
    void Press(const std::string& path);
    engine::PressResult TryPress(const std::string& path);

    outpost::MenuALL& Menu() const;
    engine::SceneObject* Player() const { return rt->FindWithTag("Player"); }
    float FadeOpacity() const;

    std::filesystem::path SaveFile() const;
    bool SaveExists() const { return std::filesystem::exists(SaveFile()); }
    // Writes a save of the current state, with `_saveHave` true.
    void WriteSave();

    // New game on a fresh start: New game, a character, confirm; then the
    // level has loaded and the fade has cleared.
    void StartNewGame(const char* characterButton = "Boy");

    testing_support::LogCapture log;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::ContentLoader> loader;
    std::unique_ptr<engine::Runtime> rt;
};

// Both sides of a position within a tolerance, ignoring height (the player
// stands on the ground a little above where it was placed).
::testing::AssertionResult NearXZ(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance = 0.05f);

}  // namespace flow_test
