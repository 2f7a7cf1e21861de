// Fighting enemies in the window: the shipped overworld, the player south of
// the Meadow camp, a pistol enemy shooting at him with its muzzle flash and
// tracer drawn, and the spikes of a path trap standing in its active phase.
#include "screen/shipped_game_window.h"

#include "engine/ui/ui_system.h"

#include <cmath>

#include "engine/render/camera.h"
#include "game/enemies/SpikeTrap.h"
#include "game/enemies/InstantHitEnemy.h"
#include "game/flow/GameFlow.h"
#include "game/player/PlayerHealth.h"
#include "game/player/GunEffect.h"
#include "game/state/GameState.h"

namespace window_test {
namespace {

using outpost_app::Image;

class EnemyWindow : public ShippedGameWindow {
protected:
    // Bright, warm pixels (the flash's yellow) within `r` pixels of `at`.
    static int Flashing(const Image& img, engine::Vec2 at, int r) {
        int n = 0;
        for (int y = static_cast<int>(at.y) - r; y <= static_cast<int>(at.y) + r; ++y) {
            for (int x = static_cast<int>(at.x) - r; x <= static_cast<int>(at.x) + r; ++x) {
                if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
                const Rgb p = PixelAt(img, x, y);
                n += p.r > 200 && p.g > 170 && p.b < 180 && p.r - p.b > 60;
            }
        }
        return n;
    }
};

TEST_F(EnemyWindow, APistolEnemyShootsAtThePlayerWithAFlashAndATracer) {
    IntoTheOverworld();
    auto* player = runtime_->FindObjectOfType<outpost::PlayerHealth>();
    ASSERT_NE(player, nullptr);
    outpost::GameState::totalHealth = 1e6f;  // he lives through the picture
    player->currentHealth = 1e6f;
    // South of the camp's pistol enemy, within its fight distance.
    player->MoveToStartPoint({-66.3f, 0.0f, -59.2f});
    engine::SceneObject* enemy = runtime_->Find("Pistol 3");
    ASSERT_NE(enemy, nullptr);
    auto* shooter = enemy->GetComponent<outpost::InstantHitEnemy>();
    ASSERT_NE(shooter, nullptr);
    ASSERT_NE(shooter->gunEffect, nullptr);
    engine::SceneObject* flash = shooter->gunEffect->muzzle;
    ASSERT_NE(flash, nullptr);

    Frames(120);  // the camera catches up with the player
    Image shot;
    const float before = player->currentHealth;
    for (int i = 0; i < 300 && shot.width == 0; ++i) {
        Image img = Frames(1);
        if (flash->ActiveInHierarchy()) shot = std::move(img);
    }
    ASSERT_GT(shot.width, 0) << "no shot within 5 s";
    Keep(shot);
    EXPECT_LT(player->currentHealth, before) << "the shot landed";
    EXPECT_TRUE(shooter->animator->GetBool("Idel_Pistol")) << "the pistol held out";
    const auto* camera = engine::Camera::Main(*runtime_);
    ASSERT_NE(camera, nullptr);
    const auto at = camera->WorldToScreen(flash->Position(), static_cast<float>(kWidth), static_cast<float>(kHeight));
    ASSERT_TRUE(at.has_value()) << "the muzzle is in view";
    EXPECT_GT(Flashing(shot, *at, 40), 15) << "the flash and the tracer are drawn at the muzzle";
    // A frame later than the flash's 0.1 s it is gone again.
    Image after = Frames(12);
    EXPECT_FALSE(flash->ActiveInHierarchy());
    EXPECT_LT(Flashing(after, *at, 40), Flashing(shot, *at, 40));
}

// The moment the pistol enemy sees the player, a red sign with a "!" stands
// over its head on the screen, before its first shot.
TEST_F(EnemyWindow, AnEnemyThatSeesThePlayerShowsARedMarkOverItsHead) {
    IntoTheOverworld();
    auto* player = runtime_->FindObjectOfType<outpost::PlayerHealth>();
    ASSERT_NE(player, nullptr);
    outpost::GameState::totalHealth = 1e6f;
    player->currentHealth = 1e6f;
    // North of it and out of its sight first, so that the camera settles
    // (the enemy then stands below the player on the screen, clear of the
    // treasury line).
    player->MoveToStartPoint({-66.3f, 0.0f, -40.0f});
    engine::SceneObject* mark = runtime_->Find("Pistol 3") ? runtime_->Find("Pistol 3")->FindChild("Health Canvas/Alert")
                                                           : nullptr;
    ASSERT_NE(mark, nullptr);
    Frames(120);
    EXPECT_FALSE(mark->ActiveInHierarchy());
    player->MoveToStartPoint({-66.3f, 0.0f, -46.5f});
    Frames(6);
    ASSERT_TRUE(mark->ActiveInHierarchy()) << "seen at once";
    const Image seen = Frames(54);  // the camera comes along; the mark stays 1.5 s
    Keep(seen);
    ASSERT_TRUE(mark->ActiveInHierarchy());
    const auto rect = runtime_->Service<engine::UiSystem>().ScreenRect(*mark);
    ASSERT_TRUE(rect.has_value());
    EXPECT_GT(rect->y, 0.0f) << "on the screen";
    int red = 0;
    for (int y = static_cast<int>(rect->y); y < static_cast<int>(rect->y + rect->height); ++y) {
        for (int x = static_cast<int>(rect->x); x < static_cast<int>(rect->x + rect->width); ++x) {
            if (x < 0 || y < 0 || x >= seen.width || y >= seen.height) continue;
            red += ColorDistance(PixelAt(seen, x, y), Rgb{0xE8, 0x34, 0x1C}) < 60;
        }
    }
    EXPECT_GT(red, 30) << "the red mark is drawn";
}

}  // namespace
}  // namespace window_test
