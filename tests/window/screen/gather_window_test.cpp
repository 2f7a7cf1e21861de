// The gathering loop in the window: the player beside a tree of the shipped
// overworld hits it with the axe, and the tree's health bar shows over it.
#include "screen/shipped_game_window.h"

#include "engine/render/character_figure.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"
#include "game/shell/FloatingGains.h"
#include "game/targets/ResourceNode.h"
#include "game/flow/GameFlow.h"
#include "game/player/PlayerAttack.h"
#include "game/player/PlayerHealth.h"
#include "game/state/GameState.h"

namespace window_test {
namespace {

using outpost_app::Image;

constexpr const char* kTree = "Resources/Meadow/Tree 16";  // on the wood's south edge

class GatherWindow : public ShippedGameWindow {};

TEST_F(GatherWindow, TheAxeHitsATreeUnderItsHealthBar) {
    IntoTheOverworld();
    // Out of the camp zone first: leaving it totals the equipment again.
    runtime_->FindWithTag("Player")->SetPosition({-29.0f, 0.05f, -27.0f});
    Frames(3);
    auto axe = std::make_shared<outpost::SavedItem>();
    axe->slot = outpost::SlotItem::Tree;
    axe->weaponOrTool = outpost::WeaponOrTool::axe;
    outpost::GameState::equipped->Set(static_cast<int>(outpost::SlotItem::Tree), axe);
    outpost::GameState::totalTreeGathering = 3;

    // Beside a tree at the edge of the Meadow's wood, facing into it.
    engine::SceneObject* tree = At(kTree);
    ASSERT_NE(tree, nullptr);
    auto* node = tree->GetComponent<outpost::ResourceNode>();
    ASSERT_NE(node, nullptr);
    ASSERT_FLOAT_EQ(node->hitPoints, 10.0f);
    engine::SceneObject* player = runtime_->FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    player->SetPosition(tree->Position() + engine::Vec3(0.0f, 0.05f, -1.3f));
    Frames(3);
    EXPECT_FLOAT_EQ(node->hitPoints, 7.0f) << "the first hit at once";
    const Image hit = Frames(8);
    Keep(hit);

    auto* attack = player->GetComponent<outpost::PlayerAttack>();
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
    EXPECT_TRUE(node->dead);
    EXPECT_FALSE(At(std::string(kTree) + "/Bar Canvas/Bar")->ActiveInHierarchy());
    EXPECT_TRUE(At(std::string(kTree) + "/Rest")->ActiveInHierarchy());
}

// A felled tree's wood shows over it: "+10" with the wood icon, drawn on
// the screen, rising and fading, gone after a second.
TEST_F(GatherWindow, AFelledTreesWoodRisesOverItAndFades) {
    IntoTheOverworld();
    engine::SceneObject* tree = At(kTree);
    ASSERT_NE(tree, nullptr);
    engine::SceneObject* player = runtime_->FindWithTag("Player");
    player->SetPosition(tree->Position() + engine::Vec3(0.0f, 0.05f, -1.3f));
    Frames(3);
    tree->GetComponent<outpost::ResourceNode>()->TakeDamage(100.0f);
    const Image felled = Frames(1);
    Keep(felled);
    engine::SceneObject* label = At("Menu/Gains Canvas/Gain Wood");
    ASSERT_NE(label, nullptr);
    engine::UiSystem& ui = runtime_->Service<engine::UiSystem>();
    const auto first = ui.ScreenRect(*label);
    ASSERT_TRUE(first.has_value());
    EXPECT_GT(first->x, 0.0f);
    EXPECT_LT(first->x + first->width, static_cast<float>(kWidth));
    EXPECT_GT(first->y, 0.0f);
    EXPECT_LT(first->y, kHeight * 0.6f) << "over the tree";
    // Its yellow amount is drawn inside it.
    const Rgb yellow{0xFF, 0xE0, 0x8A};
    const int x0 = static_cast<int>(first->x), y0 = static_cast<int>(first->y);
    const int x1 = static_cast<int>(first->x + first->width), y1 = static_cast<int>(first->y + first->height);
    const int area = (x1 - x0) * (y1 - y0);
    EXPECT_GT(area - CountDiffering(felled, x0, y0, x1, y1, yellow, 60), 40) << "no yellow glyphs";

    Frames(45);
    const auto later = ui.ScreenRect(*label);
    ASSERT_TRUE(later.has_value());
    EXPECT_LT(later->y, first->y - 10.0f) << "risen";
    EXPECT_LT(label->FindChild("Amount")->GetComponent<engine::LabelBase>()->GetColor().a, 0.9f) << "fading";
    Frames(20);
    EXPECT_EQ(runtime_->FindObjectOfType<outpost::FloatingGain>(), nullptr) << "gone after a second";
}

}  // namespace
}  // namespace window_test
