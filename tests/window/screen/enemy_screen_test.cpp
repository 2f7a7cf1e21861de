// Fighting enemies in the window: the shipped overworld, the player south of
// the Meadow camp, a pistol enemy shooting at him with its muzzle flash and
// tracer drawn, and the spikes of a path trap standing in its active phase.
#include "screen/demo_window.h"
#include "window_test_support.h"

#include <cmath>
#include <filesystem>

#include "engine/content/content_loader.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/system_locale.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "game/enemies/DamgeDam.h"
#include "game/enemies/EnemyMovePistol.h"
#include "game/flow/MenuALL.h"
#include "game/flow/ProcessReset.h"
#include "game/flow/SelectPres.h"
#include "game/flow/StartGame.h"
#include "game/player/PlayerHealth.h"
#include "game/player/ShootEffect.h"
#include "game/state/AllScore.h"

namespace window_test {
namespace {

using outpost_app::Image;

class EnemyWindow : public SceneWindow {
protected:
    EnemyWindow() { outpost::ResetProcess(); }
    ~EnemyWindow() override {
        app_.reset();
        runtime_.reset();
        engine::Resources::SetSource(nullptr);
        loader_.reset();
        outpost::ResetProcess();
    }

    // The game started as the application starts it, then New game, the boy,
    // the confirmation and the tutorial closed: the overworld.
    void IntoTheOverworld() {
        engine::DataFolder::SetOverride(data_.Path());
        ASSERT_TRUE(engine::SystemLocale::SetLanguage("en"));
        const char* src = std::getenv("OUTPOST_SOURCE_DIR");
        ASSERT_NE(src, nullptr) << "ctest sets OUTPOST_SOURCE_DIR to the repository";
        loader_ = std::make_unique<engine::ContentLoader>(std::filesystem::path(src) / "content");
        runtime_ = std::make_unique<engine::Runtime>(1);
        auto error = outpost::StartGame(*runtime_, *loader_);
        ASSERT_FALSE(error) << error->Message();
        outpost_app::WindowAppSettings s;
        s.window.width = kWidth;
        s.window.height = kHeight;
        s.window.vsync = false;
        s.sound = false;
        std::string why;
        app_ = outpost_app::WindowApp::Open(*runtime_, s, why);
        ASSERT_TRUE(app_) << why;
        Frames(2);
        runtime_->FindObjectOfType<outpost::MenuALL>()->StartNewGameA();
        Frames(1);
        runtime_->FindObjectOfType<outpost::SelectPres>()->BoyChouse();
        runtime_->FindObjectOfType<outpost::SelectPres>()->OkConfirmButton();
        for (int i = 0; i < 240 && runtime_->ActiveSceneIndex() != 1; ++i) Frames(1);
        ASSERT_EQ(runtime_->ActiveSceneIndex(), 1);
        Frames(60);
        if (auto* menu = runtime_->FindObjectOfType<outpost::MenuALL>()) menu->CloseTutor();
        Frames(2);
    }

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

    TempFolder data_;
    std::unique_ptr<engine::ContentLoader> loader_;
};

TEST_F(EnemyWindow, APistolEnemyShootsAtThePlayerWithAFlashAndATracer) {
    IntoTheOverworld();
    auto* player = runtime_->FindObjectOfType<outpost::PlayerHealth>();
    ASSERT_NE(player, nullptr);
    outpost::AllScore::_totaltHelth = 1e6f;  // he lives through the picture
    player->_currentHealth = 1e6f;
    // South of the camp's pistol enemy, within its fight distance.
    player->StartpointMove({-62.0f, 0.0f, -43.5f});
    engine::SceneObject* enemy = runtime_->Find("Pistol 3");
    ASSERT_NE(enemy, nullptr);
    auto* shooter = enemy->GetComponent<outpost::EnemyMovePistol>();
    ASSERT_NE(shooter, nullptr);
    ASSERT_NE(shooter->_shootEffect, nullptr);
    engine::SceneObject* flash = shooter->_shootEffect->_mazle;
    ASSERT_NE(flash, nullptr);

    Frames(120);  // the camera catches up with the player
    Image shot;
    const float before = player->_currentHealth;
    for (int i = 0; i < 300 && shot.width == 0; ++i) {
        Image img = Frames(1);
        if (flash->ActiveInHierarchy()) shot = std::move(img);
    }
    ASSERT_GT(shot.width, 0) << "no shot within 5 s";
    Keep(shot);
    EXPECT_LT(player->_currentHealth, before) << "the shot landed";
    EXPECT_TRUE(shooter->_anim->GetBool("Idel_Pistol")) << "the pistol held out";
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

}  // namespace
}  // namespace window_test
