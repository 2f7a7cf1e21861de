// A session in the window, played with synthetic input through the window's
// event queue (the stick, keys, the backpack, a fight, the pause menu, a
// resize), is recorded; the headless replay reaches the same state digest
// at every check point, three times in a row.
#include "screen/shipped_game_window.h"

#include <cmath>

#include "apps/outpost/recording.h"
#include "apps/outpost/replay.h"
#include "apps/outpost/state_digest.h"
#include "engine/nav/nav_world.h"
#include "game/enemies/MobileEnemy.h"
#include "game/player/PlayerHealth.h"
#include "game/state/GameState.h"
#include "game/targets/ResourceNode.h"

namespace window_test {
namespace {

constexpr const char* kRecNewGame = "Menu/Canvas/Start Menu/New Game";
constexpr const char* kRecGirl = "Menu/Canvas/Character Choice/Girl";
constexpr const char* kRecConfirm = "Menu/Canvas/Character Confirmation/Card/Yes";
constexpr const char* kRecCloseTutorial = "Menu/Canvas/Tutorial/Card/Close";

class RecordingWindow : public ShippedGameWindow {
protected:
    void Tap(const std::string& path) {
        const engine::SceneObject* o = At(path);
        ASSERT_NE(o, nullptr);
        const auto r = runtime_->Service<engine::UiSystem>().ScreenRect(*o);
        ASSERT_TRUE(r.has_value()) << path;
        const int x = static_cast<int>(r->x + r->width / 2), y = static_cast<int>(r->y + r->height / 2);
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        PushMouse(SDL_MOUSEBUTTONUP, x, y);
    }
    void Key(SDL_Keycode key) {
        PushKey(SDL_KEYDOWN, key);
        PushKey(SDL_KEYUP, key);
    }
    void Stick(engine::Vec2 d) {
        for (const auto& [axis, v] : {std::pair{SDL_CONTROLLER_AXIS_LEFTX, d.x}, std::pair{SDL_CONTROLLER_AXIS_LEFTY, -d.y}}) {
            SDL_Event e{};
            e.type = SDL_CONTROLLERAXISMOTION;
            e.caxis.axis = static_cast<Uint8>(axis);
            e.caxis.value = static_cast<Sint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
            Push(e);
        }
    }
    engine::SceneObject* Player() { return runtime_->FindWithTag("Player"); }
    // Frames of a coarser real time than Frames' 1/60 s, as a slow machine's
    // window has them: the session covers its minutes in fewer drawn frames.
    void Play(int n) {
        for (int i = 0; i < n; ++i) app_->Frame(kStep);
    }
    static constexpr float kStep = 0.08f;

    // Walks with the stick along the navigation path to `goal` until within
    // `reach` metres, at most `seconds`; true when it arrived.
    bool WalkTo(engine::Vec3 goal, float reach, double seconds) {
        for (int frame = 0; frame < seconds / kStep; ++frame) {
            engine::SceneObject* p = Player();
            if (!p) return false;
            const engine::Vec3 at = p->Position();
            const engine::Vec2 flat(goal.x - at.x, goal.z - at.z);
            if (glm::length(flat) <= reach) {
                Stick({0, 0});
                Play(1);
                return true;
            }
            engine::Vec2 heading = flat;
            if (frame % 10 == 0) corners_ = runtime_->Service<engine::NavWorld>().FindPath(at, goal).corners;
            for (const engine::Vec3& c : corners_) {
                const engine::Vec2 to(c.x - at.x, c.z - at.z);
                if (glm::length(to) > 0.6f) {
                    heading = to;
                    break;
                }
            }
            Stick(heading / glm::length(heading));
            Play(1);
        }
        Stick({0, 0});
        Play(1);
        return false;
    }
    template <class T, class Alive>
    engine::SceneObject* Nearest(Alive alive) {
        engine::SceneObject* best = nullptr;
        float bestDistance = 1e9f;
        for (T* t : runtime_->FindObjectsOfType<T>()) {
            if (!t->Object().ActiveInHierarchy() || !alive(*t)) continue;
            const float d = glm::length(t->Object().Position() - Player()->Position());
            if (d < bestDistance) {
                bestDistance = d;
                best = &t->Object();
            }
        }
        return best;
    }

    std::vector<engine::Vec3> corners_;
};

TEST_F(RecordingWindow, ASessionOfTwoMinutesReplaysHeadlessToEveryDigest) {
    ASSERT_NO_FATAL_FAILURE(OpenShippedGame("en"));
    const std::filesystem::path file = data_.Path().parent_path() / (data_.Path().filename().string() + ".rec");
    outpost_app::RecordingWriter writer;
    outpost_app::RecordingHeader header = outpost_app::SessionHeader(1, "en");
    outpost_app::EmbedStartFiles(header);
    std::string error;
    ASSERT_TRUE(writer.Open(file, header, &error)) << error;
    app_->Game().Record(&writer);

    Frames(2);
    Tap(kRecNewGame);
    Frames(1);
    Tap(kRecGirl);
    Frames(1);
    Tap(kRecConfirm);
    Frames(150);
    ASSERT_EQ(runtime_->ActiveSceneIndex(), 1);
    Tap(kRecCloseTutorial);
    Frames(2);
    ASSERT_NE(Player(), nullptr);
    const double start = runtime_->GetClock().GameTime();

    // Keys: a few steps east and back.
    PushKey(SDL_KEYDOWN, SDLK_d);
    Frames(40);
    PushKey(SDL_KEYUP, SDLK_d);
    PushKey(SDL_KEYDOWN, SDLK_a);
    Frames(40);
    PushKey(SDL_KEYUP, SDLK_a);
    Frames(10);

    // The gathering loop: to the nearest tree, stone or ore, standing while it is hit.
    bool gathered = false;
    for (int tries = 0; tries < 3 && !gathered; ++tries) {
        engine::SceneObject* node = Nearest<outpost::ResourceNode>([](const outpost::ResourceNode& n) { return !n.dead; });
        ASSERT_NE(node, nullptr);
        WalkTo(node->Position(), 1.4f, 45);
        Play(100);
        gathered = outpost::GameState::backpack->wood + outpost::GameState::backpack->stone + outpost::GameState::backpack->steel > 0.0f;
    }
    EXPECT_TRUE(gathered) << "nothing gathered";

    // The backpack screen, opened and closed with its key.
    Key(SDLK_b);
    Frames(60);
    Key(SDLK_b);
    Frames(20);
    // The pause menu and back.
    Key(SDLK_ESCAPE);
    Frames(2);
    EXPECT_EQ(runtime_->GetClock().TimeScale(), 0.0f) << "paused";
    Frames(60);
    Key(SDLK_ESCAPE);
    Frames(20);
    EXPECT_GT(runtime_->GetClock().TimeScale(), 0.0f) << "resumed";
    // A resize of the window.
    SDL_SetWindowSize(app_->GetWindow().Handle(), 800, 600);
    Frames(30);

    // A fight: toward the nearest enemy, then standing to fight back.
    const float healthBefore = Player()->GetComponent<outpost::PlayerHealth>() ? 1.0f : 0.0f;
    EXPECT_EQ(healthBefore, 1.0f);
    bool engaged = false;
    for (int round = 0; round < 4 && !engaged; ++round) {
        engine::SceneObject* enemy = Nearest<outpost::MobileEnemy>([](const outpost::MobileEnemy& e) { return !e.dead; });
        ASSERT_NE(enemy, nullptr);
        for (int i = 0; i < 20 && !engaged; ++i) {
            WalkTo(enemy->Position(), 6.0f, 1.0);
            engaged = !outpost::GameState::engagedEnemies.empty();
        }
    }
    EXPECT_TRUE(engaged) << "no enemy engaged";
    Play(100);
    // The rest of two minutes of game time on the stick, in circles.
    for (int i = 0; runtime_->GetClock().GameTime() - start < 125.0 && i < 2500; ++i) {
        // An offer or a hint that holds the game (a full backpack's video
        // offer) is closed with Escape, as a player would.
        if (runtime_->GetClock().TimeScale() == 0.0f) {
            Stick({0, 0});
            Key(SDLK_ESCAPE);
            Play(3);
            continue;
        }
        Stick({std::cos(i * 0.05f), std::sin(i * 0.05f)});
        Play(1);
    }
    EXPECT_GE(runtime_->GetClock().GameTime() - start, 120.0) << "two minutes of game time";
    Stick({0, 0});
    Frames(5);
    writer.Finish(outpost_app::DigestState(*runtime_));
    const std::string finalPosition = outpost_app::DigestState(*runtime_).parts[1].text;

    app_.reset();
    runtime_.reset();
    outpost::ResetProcess();
    const std::optional<outpost_app::Recording> recording = outpost_app::ReadRecording(file, &error);
    ASSERT_TRUE(recording) << error;
    EXPECT_TRUE(recording->complete);
    EXPECT_GE(recording->frames.size(), 1500u);
    for (int run = 1; run <= 3; ++run) {
        TempFolder data, config;
        outpost_app::HeadlessReplay replay(*recording, testing_support::BuildContentFolder(), data.Path(), config.Path());
        ASSERT_TRUE(replay.Start(&error)) << error;
        const outpost_app::ReplayReport report = replay.Run(true);
        EXPECT_EQ(report.exitCode, 0) << "run " << run << ": " << report.difference;
        EXPECT_EQ(report.frames, recording->frames.size());
        EXPECT_GE(report.digests, 50) << "run " << run;
        EXPECT_EQ(outpost_app::DigestState(replay.Runtime()).parts[1].text, finalPosition);
    }
    // A check that meets a state other than the recorded one names the frame
    // and the field: here the player's position at the 20th digest, as a
    // changed rule of movement would have it.
    outpost_app::Recording changed = *recording;
    std::size_t at = 0;
    for (int seen = 0; at < changed.frames.size(); ++at) {
        if (changed.frames[at].digest && ++seen == 20) break;
    }
    ASSERT_LT(at, changed.frames.size());
    for (auto& part : changed.frames[at].digest->parts) {
        if (part.name == "player.position") part.text = "0 0 0";
    }
    TempFolder data, config;
    outpost_app::HeadlessReplay replay(changed, testing_support::BuildContentFolder(), data.Path(), config.Path());
    ASSERT_TRUE(replay.Start(&error)) << error;
    const outpost_app::ReplayReport report = replay.Run(true);
    EXPECT_EQ(report.exitCode, 1);
    EXPECT_EQ(report.frames, at + 1);
    EXPECT_EQ(report.difference.rfind("frame " + std::to_string(at + 1) + " differs: player.position: recorded 0 0 0, replayed ", 0), 0u)
        << report.difference;
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace window_test
