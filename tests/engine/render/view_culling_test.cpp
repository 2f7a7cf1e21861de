/*
 * Checks which shape pieces a camera's view keeps and which pieces block the line between two
 * points. The view tests build a frustum from a real camera's matrices and intersect it with the
 * world bounds of a piece; the bounds also have a test of their own. The sight tests need no
 * camera and go by the shape itself, so a line that only crosses a ball's box does not count.
 */
#include "engine/render/view_culling.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/scene/runtime.h"

namespace {

using engine::Mat4;
using engine::ShapeKind;
using engine::ShapePiece;
using engine::Vec3;

// The matrix scales first, then turns about the y axis, then moves. So size is measured along the
// piece's own axes before the turn, and at is not affected by either.
ShapePiece Piece(ShapeKind kind, const Vec3& at, const Vec3& size, float turnDegrees = 0.0f) {
    Mat4 m = glm::translate(Mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(turnDegrees), Vec3(0.0f, 1.0f, 0.0f));
    return {kind, glm::scale(m, size), engine::kWhite};
}

// The scene's camera at the origin looking along +z (60 degrees, 0.3 to
// 100 m), on a 16:9 view: the planes come from the matrices the window draws with.
class ViewCullingTest : public ::testing::Test {
protected:
    ViewCullingTest() {
        engine::SceneObject* eye = runtime.CreateObject("Camera");
        camera = eye->AddComponent<engine::Camera>();
        camera->SetClipPlanes(0.3f, 100.0f);
    }
    // Built afresh on each call, so a frustum taken after the camera moves or turns shows the new
    // view.
    engine::Frustum Frustum() const {
        return engine::Frustum(camera->ProjectionMatrix(16.0f / 9.0f) * camera->ViewMatrix());
    }

    engine::Runtime runtime;
    engine::Camera* camera = nullptr;
};

TEST_F(ViewCullingTest, KeepsWhatTheViewTouchesAndDropsTheRest) {
    // Half the view's width at distance d is d * tan(30 deg) * 16/9, about 1.03 d.
    struct Case {
        const char* what;
        ShapePiece piece;
        bool kept;
    };
    // At distance 10 the view reaches about 10.26 to each side. The box at x = -10.8 spans -11.8
    // to -9.8 and is kept; the one at -12.5 ends at -11.5, outside even at its far face. The
    // turned wall spans x from -28 to -8 and so reaches in. At the far plane, the box centred at
    // 100.5 starts at 99.5 and is kept, the one at 102 starts at 101 and is not.
    const Case cases[] = {
        {"ahead", Piece(ShapeKind::Box, {0.0f, 0.0f, 10.0f}, Vec3(1.0f)), true},
        {"behind the camera", Piece(ShapeKind::Box, {0.0f, 0.0f, -10.0f}, Vec3(1.0f)), false},
        {"behind, just past the near plane's back", Piece(ShapeKind::Sphere, {0.0f, 0.0f, -0.6f}, Vec3(1.0f)), false},
        {"straddling the left edge", Piece(ShapeKind::Box, {-10.8f, 0.0f, 10.0f}, Vec3(2.0f)), true},
        {"wholly left of the view", Piece(ShapeKind::Box, {-12.5f, 0.0f, 10.0f}, Vec3(2.0f)), false},
        {"straddling the near plane", Piece(ShapeKind::Box, {0.0f, 0.0f, 0.0f}, Vec3(2.0f)), true},
        {"beyond the far plane", Piece(ShapeKind::Box, {0.0f, 0.0f, 102.0f}, Vec3(2.0f)), false},
        {"straddling the far plane", Piece(ShapeKind::Box, {0.0f, 0.0f, 100.5f}, Vec3(2.0f)), true},
        // Unturned, a long thin wall stays out of the view; turned a
        // quarter its length reaches in.
        {"a thin wall beside the view", Piece(ShapeKind::Box, {-18.0f, 0.0f, 10.0f}, {0.2f, 1.0f, 10.0f}), false},
        {"the same wall turned into the view", Piece(ShapeKind::Box, {-18.0f, 0.0f, 10.0f}, {0.2f, 1.0f, 20.0f}, 90.0f),
         true},
        {"a wide ground plane under the camera", Piece(ShapeKind::Plane, {0.0f, -2.0f, 0.0f}, {200.0f, 1.0f, 200.0f}),
         true},
        {"the same plane all behind", Piece(ShapeKind::Plane, {0.0f, -2.0f, -101.0f}, {200.0f, 1.0f, 200.0f}), false},
    };
    const engine::Frustum frustum = Frustum();
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.Intersects(engine::PieceBounds(c.piece)), c.kept) << c.what;
    }
}

TEST_F(ViewCullingTest, FollowsTheCameraWhenItTurns) {
    const ShapePiece behind = Piece(ShapeKind::Box, {0.0f, 0.0f, -10.0f}, Vec3(1.0f));
    // Shows that the piece starts outside the view, so the turn alone brings it in.
    ASSERT_FALSE(Frustum().Intersects(engine::PieceBounds(behind)));
    camera->Object().SetRotation(engine::LookRotation({0.0f, 0.0f, -1.0f}));
    EXPECT_TRUE(Frustum().Intersects(engine::PieceBounds(behind)));
}

TEST(PieceBounds, CoverTheTurnedAndScaledMesh) {
    const engine::Bounds turned = engine::PieceBounds(Piece(ShapeKind::Box, {1.0f, 2.0f, 3.0f}, {2.0f, 1.0f, 2.0f}, 45.0f));
    EXPECT_NEAR(turned.centre.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.centre.z, 3.0f, 1e-5f);
    // The corners lie at (1, 1) from the centre, and the turn brings them onto the axes, at a
    // distance of about 1.414.
    EXPECT_NEAR(turned.halfSize.x, std::sqrt(2.0f), 1e-5f) << "a 2 x 2 square turned 45 degrees";
    EXPECT_NEAR(turned.halfSize.y, 0.5f, 1e-5f);
    EXPECT_NEAR(turned.halfSize.z, std::sqrt(2.0f), 1e-5f);
    const engine::Bounds flat = engine::PieceBounds(Piece(ShapeKind::Plane, {0.0f, 0.0f, 0.0f}, {4.0f, 9.0f, 4.0f}));
    EXPECT_FLOAT_EQ(flat.halfSize.y, 0.0f) << "a plane has no thickness whatever its y scale";
    // The unturned mesh is one unit wide, so a scale of 4 gives a half size of 2.
    EXPECT_FLOAT_EQ(flat.halfSize.x, 2.0f);
}

TEST(PieceBlocksSight, TheLineMustPassThroughTheShapeItself) {
    const Vec3 eye(0.0f, 10.0f, -10.0f);
    const Vec3 player(0.0f, 1.0f, 0.0f);
    const Vec3 mid = 0.5f * (eye + player);
    // 1.27 m off the line, sideways and across it: out of a ball of radius
    // 1 there, but inside the ball's box.
    const Vec3 aside = 0.9f * Vec3(1.0f, 0.0f, 0.0f) + 0.9f * glm::normalize(Vec3(0.0f, 10.0f, 9.0f));
    struct Case {
        const char* what;
        ShapePiece piece;
        bool blocks;
    };
    // Only the stretch between the two points counts: carried on past the eye, the line would run
    // through the rock behind the camera. The canopy has a radius of 1.5, so 3 to the side clears
    // it. A plane does not block even where the line crosses it.
    const Case cases[] = {
        {"a canopy on the line", Piece(ShapeKind::Sphere, mid, Vec3(3.0f)), true},
        {"a canopy beside the line", Piece(ShapeKind::Sphere, mid + Vec3(3.0f, 0.0f, 0.0f), Vec3(3.0f)), false},
        // The line passes the corner of the ball's box but misses the ball.
        {"the ball's box corner only", Piece(ShapeKind::Sphere, mid + aside, Vec3(2.0f)), false},
        {"a roof across the line", Piece(ShapeKind::Box, mid, {6.0f, 0.3f, 6.0f}), true},
        {"a rock behind the player", Piece(ShapeKind::Box, {0.0f, 1.0f, 3.0f}, Vec3(2.0f)), false},
        {"a rock behind the camera", Piece(ShapeKind::Box, eye + Vec3(0.0f, 1.0f, -2.0f), Vec3(2.0f)), false},
        {"a thin pole turned across the line", Piece(ShapeKind::Cylinder, mid, {0.2f, 0.2f, 6.0f}, 90.0f), true},
        {"the same pole along the line's side", Piece(ShapeKind::Cylinder, mid + Vec3(1.0f, 0.0f, 0.0f),
                                                      {0.2f, 0.2f, 6.0f}), false},
        {"a plane across the line", Piece(ShapeKind::Plane, mid, {10.0f, 1.0f, 10.0f}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::PieceBlocksSight(c.piece, eye, player), c.blocks) << c.what;
}

}  // namespace
