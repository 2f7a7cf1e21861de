// The gathering loop in the window: the player beside a tree of the shipped
// overworld hits it with the axe, and the tree's health bar shows over it.
#include "screen/demo_window.h"
#include "window_test_support.h"

#include <filesystem>

#include "engine/content/content_loader.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/system_locale.h"
#include "engine/render/character_figure.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_system.h"
#include "game/enemies/EnemyNoMuve.h"
#include "game/flow/MenuALL.h"
#include "game/flow/ProcessReset.h"
#include "game/flow/SelectPres.h"
#include "game/flow/StartGame.h"
#include "game/player/PlayerAtaka.h"
#include "game/player/PlayerHealth.h"
#include "game/state/AllScore.h"

namespace window_test {
namespace {

using outpost_app::Image;

constexpr const char* kTree = "Resources/Meadow/Tree 16";  // on the wood's south edge

class GatherWindow : public SceneWindow {
protected:
    GatherWindow() { outpost::ResetProcess(); }
    ~GatherWindow() override {
        app_.reset();
        runtime_.reset();
        engine::Resources::SetSource(nullptr);
        loader_.reset();
        outpost::ResetProcess();
    }

    // The shipped game, in the overworld with the boy, the tutorial closed.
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
        Frames(150);
        ASSERT_EQ(runtime_->ActiveSceneIndex(), 1);
        runtime_->FindObjectOfType<outpost::MenuALL>()->CloseTutor();
        Frames(2);
    }

    engine::SceneObject* At(const std::string& path) const {
        const auto slash = path.find('/');
        for (std::size_t i = 0; i < runtime_->RootCount(); ++i) {
            engine::SceneObject* root = runtime_->Root(i);
            if (root->Destroyed() || root->Name() != path.substr(0, slash)) continue;
            if (engine::SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
        }
        ADD_FAILURE() << "no object " << path;
        return nullptr;
    }

    TempFolder data_;
    std::unique_ptr<engine::ContentLoader> loader_;
};

TEST_F(GatherWindow, TheAxeHitsATreeUnderItsHealthBar) {
    IntoTheOverworld();
    auto axe = std::make_shared<outpost::SaveItemObg>();
    axe->_slotItem = outpost::SlotItem::Tree;
    axe->_weaponToolChouse = outpost::WeaponToolChouse::axe;
    outpost::AllScore::_SlotsAll->Set(static_cast<int>(outpost::SlotItem::Tree), axe);
    outpost::AllScore::_totalTreesGet = 3;

    // Beside a tree at the edge of the Meadow's wood, facing into it.
    engine::SceneObject* tree = At(kTree);
    ASSERT_NE(tree, nullptr);
    auto* node = tree->GetComponent<outpost::EnemyNoMuve>();
    ASSERT_NE(node, nullptr);
    ASSERT_FLOAT_EQ(node->_enemyHelth, 10.0f);
    engine::SceneObject* player = runtime_->FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    player->SetPosition(tree->Position() + engine::Vec3(0.0f, 0.05f, -1.3f));
    Frames(3);
    EXPECT_FLOAT_EQ(node->_enemyHelth, 7.0f) << "the first hit at once";
    const Image hit = Frames(8);
    Keep(hit);

    auto* attack = player->GetComponent<outpost::PlayerAtaka>();
    ASSERT_NE(attack->ShownModel(), nullptr);
    EXPECT_EQ(attack->ShownModel()->Name(), "Axe");
    auto* figure = player->GetComponentInChildren<engine::CharacterFigure>();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->State().held, engine::HeldItem::Axe);

    const auto bar = runtime_->Service<engine::UiSystem>().ScreenRect(*At(std::string(kTree) + "/Bar Canvas/Bar"));
    ASSERT_TRUE(bar.has_value()) << "the bar shows from the first hit";
    EXPECT_GT(bar->x, 0.0f);
    EXPECT_LT(bar->x + bar->width, static_cast<float>(kWidth));
    EXPECT_GT(bar->y, 0.0f);
    EXPECT_LT(bar->y, kHeight * 0.6f) << "over the tree";
    // 7 of 10: the yellow fill covers most of the bar's left part, and the
    // dark background its right end.
    const int x0 = static_cast<int>(bar->x), y0 = static_cast<int>(bar->y);
    const int y1 = static_cast<int>(bar->y + bar->height);
    const int split = static_cast<int>(bar->x + bar->width * 0.7f);
    const int fillArea = (split - 2 - x0) * (y1 - y0);
    const int yellow = fillArea - CountDiffering(hit, x0, y0, split - 2, y1, Rgb{0xE8, 0xB8, 0x38}, 50);
    EXPECT_GT(yellow, fillArea / 2);
    const int x1 = static_cast<int>(bar->x + bar->width);
    const int rest = (x1 - split - 2) * (y1 - y0);
    EXPECT_LT(rest - CountDiffering(hit, split + 2, y0, x1, y1, Rgb{0xE8, 0xB8, 0x38}, 50), rest / 4);

    // Felled: the stump stands and the bar is gone.
    Frames(150);
    EXPECT_TRUE(node->_enemyDead);
    EXPECT_FALSE(At(std::string(kTree) + "/Bar Canvas/Bar")->ActiveInHierarchy());
    EXPECT_TRUE(At(std::string(kTree) + "/Rest")->ActiveInHierarchy());
}

}  // namespace
}  // namespace window_test
