#pragma once
// The game started from the shipped menu scene on a scene list of its own
// (by default a small world with two entrances and a small dungeon), with a
// data folder of its own and English texts. The player is moved by putting
// it somewhere (as the play scripts' teleport does); triggers notice it at
// the next physics step.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/content_loader.h"
#include "engine/scene/runtime.h"
#include "game/dungeons/DangeEnter.h"
#include "game/dungeons/DungenSection.h"
#include "tests/support/log_capture.h"

namespace dungeon_test {

inline constexpr const char* kTestScenes = "scenes/test/dungeon_scenes.json";
inline constexpr const char* kShippedScenes = "scenes/scenes.json";

class DungeonTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Launch(const std::string& sceneList = kTestScenes);
    // Ends the game (keeping only what it saved itself) and starts it again.
    void Relaunch(const std::string& sceneList = kTestScenes);

    void Frames(int n) { rt->RunFrames(n); }
    void Seconds(double s) { rt->Advance(s); }

    engine::SceneObject* Obj(const std::string& path) const;
    bool Shown(const std::string& path) const;
    std::string LabelText(const std::string& path) const;
    void Press(const std::string& path);

    engine::SceneObject* Player() const { return rt->FindWithTag("Player"); }
    // Puts the player at `p` and runs a few frames, so that triggers see it.
    void PutPlayer(const engine::Vec3& p);
    // New game on a fresh start, up to the first level loaded and faded in.
    void StartNewGame();
    // The entrance at `path` of the loaded scene.
    outpost::DangeEnter& Entrance(const std::string& path) const;
    outpost::DungenSection& Room(const std::string& path) const;
    // The record of dungeon `n`, or nullptr.
    static outpost::DangeEnterSave* Record(int n);
    void WriteSave();

    bool QuestionShown() const { return Shown("Menu/Dungeon Question/Panel"); }
    bool OfferShown() const { return Shown("Adverts/Offer"); }

    testing_support::LogCapture log;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::ContentLoader> loader;
    std::unique_ptr<engine::Runtime> rt;
};

}  // namespace dungeon_test
