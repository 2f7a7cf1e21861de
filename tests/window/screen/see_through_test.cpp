// Scenery between the camera and the player is drawn see-through, so that
// the player is never hidden: the shipped overworld's first grove, with the
// player chopping a tree from the far side of its canopy.
#include "screen/shipped_game_window.h"

#include <algorithm>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/character_figure.h"
#include "engine/render/view_culling.h"
#include "game/flow/GameFlow.h"
#include "game/state/GameState.h"
#include "game/targets/ResourceNode.h"

namespace window_test {
namespace {

using outpost_app::Image;

constexpr const char* kChoppedTree = "Resources/Meadow/Tree 16";  // on the wood's south edge

class SeeThroughWindow : public ShippedGameWindow {};

// Chopping a tree from its far side, the canopy stands between the camera
// and the player: it is drawn see-through, and the player's shirt shows
// through it where the player stands on the screen.
TEST_F(SeeThroughWindow, TheCanopyBetweenTheCameraAndThePlayerLetsThePlayerShowThrough) {
    IntoTheOverworld();
    engine::SceneObject* player = runtime_->FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    player->SetPosition({-29.0f, 0.05f, -27.0f});
    Frames(3);
    auto axe = std::make_shared<outpost::SavedItem>();
    axe->slot = outpost::SlotItem::Tree;
    axe->weaponOrTool = outpost::WeaponOrTool::axe;
    outpost::GameState::equipped->Set(static_cast<int>(outpost::SlotItem::Tree), axe);
    outpost::GameState::totalTreeGathering = 3;
    Frames(40);
    EXPECT_EQ(app_->LastDrawStats().seeThrough, 0) << "nothing covers the player in the camp's open ground";

    engine::SceneObject* tree = At(kChoppedTree);
    ASSERT_NE(tree, nullptr);
    auto* node = tree->GetComponent<outpost::ResourceNode>();
    ASSERT_NE(node, nullptr);
    // North of the trunk: the camera looks north, over the canopy.
    player->SetPosition(tree->Position() + engine::Vec3(0.0f, 0.05f, 1.3f));
    Frames(3);
    EXPECT_LT(node->hitPoints, 10.0f) << "the player chops the tree";
    const Image under = Frames(40);  // the camera settles behind the player
    Keep(under);
    EXPECT_GT(app_->LastDrawStats().seeThrough, 0);

    const engine::Camera* camera = engine::Camera::Main(*runtime_);
    ASSERT_NE(camera, nullptr);
    const engine::Vec3 chest = player->Position() + engine::Vec3(0.0f, 1.0f, 0.0f);
    const auto at = camera->WorldToScreen(chest, static_cast<float>(kWidth), static_cast<float>(kHeight));
    ASSERT_TRUE(at.has_value());
    // The tree really is in the way: the line from the eye to the chest
    // passes through one of its pieces.
    std::vector<engine::ShapePiece> treePieces;
    for (const auto* shape : tree->GetComponentsInChildren<engine::ShapeRenderer>()) shape->AppendPieces(treePieces);
    EXPECT_TRUE(std::any_of(treePieces.begin(), treePieces.end(), [&](const engine::ShapePiece& p) {
        return engine::PieceBlocksSight(p, camera->Object().Position(), chest);
    }));
    // Blue over green: the shirt through the leaves. Leaves, trunks and the
    // ground are never bluer than green.
    const Rgb shirt = ToRgb(player->GetComponentInChildren<engine::CharacterFigure>()->Look().body);
    ASSERT_GT(shirt.b, shirt.g + 40);
    int blue = 0;
    const int cx = static_cast<int>(at->x), cy = static_cast<int>(at->y);
    for (int y = std::max(cy - 40, 0); y < std::min(cy + 40, kHeight); ++y) {
        for (int x = std::max(cx - 30, 0); x < std::min(cx + 30, kWidth); ++x) {
            const Rgb p = PixelAt(under, x, y);
            if (p.b > p.g && p.b > p.r + 40) ++blue;
        }
    }
    EXPECT_GT(blue, 60) << "the shirt shows around (" << cx << ", " << cy << ")";
}

}  // namespace
}  // namespace window_test
