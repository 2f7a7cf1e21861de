// The shipped dungeons in a window: the question over the overworld, a room
// with its pack and its gate, the gate opening as the room clears, and the
// countdown kept over the entrance on the way back.
#include "screen/shipped_game_window.h"

#include "engine/render/camera.h"
#include "engine/ui/text_label.h"
#include "game/targets/HitTarget.h"
#include "game/shell/ScreenFade.h"

namespace window_test {
namespace {

using engine::Vec3;
using outpost_app::Image;

class DungeonWindow : public ShippedGameWindow {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenShippedGame("en"));
        Frames(2);
        Press("Menu/Canvas/Start Menu/New Game");
        Press("Menu/Canvas/Character Choice/Boy");
        Press("Menu/Canvas/Character Confirmation/Card/Yes");
        Frames(90);
        Press("Menu/Canvas/Tutorial/Card/Close");
        ASSERT_EQ(runtime_->ActiveSceneIndex(), 1);
    }

    void Press(const std::string& path) {
        ASSERT_EQ(runtime_->Service<engine::UiSystem>().PressButton(path), engine::PressResult::Pressed) << path;
    }
    void PutPlayer(const Vec3& p) {
        engine::SceneObject* player = runtime_->FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        player->SetPosition(p);
    }
    // Where the main camera shows a world point, in window pixels.
    std::optional<engine::Vec2> OnScreen(const Vec3& p) const {
        const engine::Camera* cam = engine::Camera::Main(*runtime_);
        return cam ? cam->WorldToScreen(p, kWidth, kHeight) : std::nullopt;
    }
    // Pixels around a world point that changed by more than 30 between two pictures.
    int Changed(const Image& a, const Image& b, const engine::Vec2& at, int half) const {
        int n = 0;
        for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y) {
            for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x) {
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                n += ColorDistance(PixelAt(a, x, y), PixelAt(b, x, y)) > 30;
            }
        }
        return n;
    }
    float FadeOpacity() const {
        const auto* fade = runtime_->FindObjectOfType<outpost::ScreenFade>();
        return fade && fade->fadeImage ? fade->fadeImage->GetColor().a : -1.0f;
    }
    // Runs frames until scene `n` is loaded and the fade has cleared.
    void ArriveIn(int n) {
        for (int i = 0; i < 240 && !(runtime_->ActiveSceneIndex() == n && FadeOpacity() <= 0.0f); ++i) Frames(1);
        ASSERT_EQ(runtime_->ActiveSceneIndex(), n);
        ASSERT_LE(FadeOpacity(), 0.0f);
    }

    // Keep, with a suffix: one picture for each step of the test.
    void KeepAs(const Image& img, const std::string& step) {
        const char* folder = std::getenv("OUTPOST_TEST_PICTURES");
        if (!folder) return;
        std::string error;
        EXPECT_TRUE(outpost_app::WritePng(img, std::string(folder) + "/DungeonWindow." + step + ".png", error)) << error;
    }
};

TEST_F(DungeonWindow, TheQuestionARoomWithItsPackAndGateAndTheCountdownOnTheWayBack) {
    // The first entrance, in East Rocks: the question over the paused world.
    PutPlayer({67.7f, 0, -66.8f});
    Frames(60);
    PutPlayer({71.7f, 0, -70.7f});
    const Image asked = Frames(3);
    KeepAs(asked, "question");
    ASSERT_TRUE(At("Menu/Dungeon Question/Panel")->ActiveInHierarchy());
    const auto card = runtime_->Service<engine::UiSystem>().ScreenRect(*At("Menu/Dungeon Question/Panel/Card"));
    ASSERT_TRUE(card.has_value());
    EXPECT_LE(ColorDistance(PixelAt(asked, static_cast<int>(card->x + 10), static_cast<int>(card->y + card->height / 2)),
                            Rgb{0x2B, 0x22, 0x33}),
              4)
        << "the card in its colour";
    EXPECT_GT(CountDiffering(asked, static_cast<int>(card->x), static_cast<int>(card->y), static_cast<int>(card->x + card->width),
                             static_cast<int>(card->y + card->height / 2), Rgb{0x2B, 0x22, 0x33}, 80),
              400)
        << "the question's text";
    Press("Menu/Dungeon Question/Panel/Card/Yes");
    ArriveIn(2);

    // Room 1: its pack wakes as the player walks in; the gate stands closed.
    const Vec3 room{0, 0, 12.5f};
    PutPlayer(room);
    Frames(2);
    PutPlayer({0, 0, 15.5f});  // past the room's trigger, to let the camera settle on the room
    Frames(150);
    const Image awake = Frames(1);
    KeepAs(awake, "room");
    engine::SceneObject* pack = At("Dungeon/Rooms/Room 1/Pack");
    ASSERT_TRUE(pack->ActiveInHierarchy());
    engine::SceneObject* bars = At("Dungeon/Gates/Gate 1/Bars");
    ASSERT_TRUE(bars->ActiveInHierarchy());
    const auto gateAt = OnScreen(bars->Position() + Vec3(0, 1.5f, 0));
    ASSERT_TRUE(gateAt.has_value());

    // The figures are drawn where the enemies stand: hidden for a frame,
    // those spots change back to the floor.
    pack->SetActive(false);
    const Image hidden = Frames(1);
    KeepAs(hidden, "room_without_pack");
    pack->SetActive(true);
    for (std::size_t i = 0; i < pack->ChildCount(); ++i) {
        const auto at = OnScreen(pack->Child(i)->Position() + Vec3(0, 1.0f, 0));
        ASSERT_TRUE(at.has_value());
        EXPECT_GT(Changed(awake, hidden, *at, 8), 6) << pack->Child(i)->Name() << " is not drawn";
    }

    // Cleared: the bars go and the portcullis shows raised.
    for (engine::SceneObject* enemy : runtime_->FindAllWithTag("Enemy")) {
        auto* target = enemy->GetComponent<outpost::HitTarget>();
        ASSERT_NE(target, nullptr);
        target->TakeDamage(target->hitPoints + 1);
    }
    Frames(4 * 60);  // they fall, then go
    EXPECT_FALSE(bars->ActiveInHierarchy());
    const Image open = Frames(1);
    KeepAs(open, "gate_open");
    EXPECT_GT(Changed(awake, open, *gateAt, 12), 40) << "the gate looks the same open";

    // Out through the exit (a teleport past the other gates): back at the
    // entrance, with its countdown on the screen over it.
    PutPlayer(At("Dungeon/Treasury/Exit")->Position());
    ArriveIn(1);
    Frames(60);
    const Image back = Frames(1);
    KeepAs(back, "countdown");
    engine::SceneObject* label = At("Dungeon Entrances/Dungeon Entrance 1/Timer/Label");
    EXPECT_EQ(At("Dungeon Entrances/Dungeon Entrance 1/Timer/Label/Text")->GetComponent<engine::LabelBase>()->Text().substr(0, 5), "00:29");
    const auto rect = runtime_->Service<engine::UiSystem>().ScreenRect(*label);
    ASSERT_TRUE(rect.has_value());
    const auto entrance = OnScreen(At("Dungeon Entrances/Dungeon Entrance 1")->Position() + Vec3(0, 3.6f, 0));
    ASSERT_TRUE(entrance.has_value());
    EXPECT_NEAR(rect->x + rect->width / 2, entrance->x, 2.0f) << "the label stands over the entrance";
    EXPECT_NEAR(rect->y + rect->height, entrance->y, 2.0f);
    EXPECT_GT(CountDiffering(back, static_cast<int>(rect->x), static_cast<int>(rect->y), static_cast<int>(rect->x + rect->width),
                             static_cast<int>(rect->y + rect->height), Rgb{0xFF, 0xE9, 0xB0}, 60),
              0);
    int glyphs = 0;
    for (int y = static_cast<int>(rect->y); y < static_cast<int>(rect->y + rect->height); ++y) {
        for (int x = static_cast<int>(rect->x); x < static_cast<int>(rect->x + rect->width); ++x) {
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) glyphs += ColorDistance(PixelAt(back, x, y), Rgb{0xFF, 0xE9, 0xB0}) < 40;
        }
    }
    EXPECT_GT(glyphs, 30) << "the countdown's text is drawn";
}

}  // namespace
}  // namespace window_test
