/*
 * Checks the geometry behind the picture without opening a window: unit meshes, the pieces placed
 * from a scene, the camera's projection and the light. Scene tests build a small runtime, set
 * components on its objects and read the resulting matrices, points or lighting. The expected
 * numbers are worked out by hand from positions and sizes, so a change of axis direction or of the
 * order of scaling shows up here.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/render_list.h"
#include "engine/render/shape_mesh.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/runtime.h"

namespace {

using engine::ShapeKind;
using engine::Vec3;

TEST(ShapeMesh, EveryUnitShapeFitsTheUnitBoxAndFacesOutward) {
    for (ShapeKind kind : {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Cylinder, ShapeKind::Cone, ShapeKind::Plane}) {
        const engine::ShapeMesh m = engine::BuildShapeMesh(kind, 16);
        ASSERT_FALSE(m.indices.empty()) << engine::ShapeKindName(kind);
        // Three indices make a triangle, and the loop below reads them in threes.
        ASSERT_EQ(m.indices.size() % 3, 0u);
        Vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        EXPECT_NEAR(hi.x - lo.x, 1.0f, 1e-4f) << engine::ShapeKindName(kind);
        EXPECT_NEAR(hi.z - lo.z, 1.0f, 1e-4f) << engine::ShapeKindName(kind);
        // The plane is flat, so it is the one shape without height.
        EXPECT_NEAR(hi.y - lo.y, kind == ShapeKind::Plane ? 0.0f : 1.0f, 1e-4f) << engine::ShapeKindName(kind);
        // Convex and centred on the origin (the plane: facing up): each
        // triangle's winding normal points away from the middle.
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const Vec3 a = m.vertices[m.indices[t]].position;
            const Vec3 b = m.vertices[m.indices[t + 1]].position;
            const Vec3 c = m.vertices[m.indices[t + 2]].position;
            // The cross product follows the order of the corners, so this tests the winding
            // itself, apart from the stored normals. A triangle wound the wrong way would vanish
            // when back faces are culled.
            const Vec3 n = glm::cross(b - a, c - a);
            // For a convex shape around the origin, the middle of a triangle also gives the
            // direction outward. The plane passes through the origin, where that fails, so up is
            // used.
            const Vec3 out = kind == ShapeKind::Plane ? engine::kUp : (a + b + c) / 3.0f;
            EXPECT_GT(glm::dot(n, out), 0.0f) << engine::ShapeKindName(kind) << " triangle " << t / 3;
        }
    }
}

TEST(ShapePieces, ACapsuleIsACylinderWithRoundEndsThatKeepTheirShape) {
    std::vector<engine::ShapePiece> pieces;
    // Width 1 and height 3 give ends of radius 0.5, which leaves a straight part of 2 with a
    // sphere centred at each end of it, at y = 1 and y = -1.
    engine::AppendShapePieces(ShapeKind::Capsule, glm::mat4(1.0f), Vec3(1.0f, 3.0f, 1.0f), engine::kWhite, pieces);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].mesh, ShapeKind::Cylinder);
    EXPECT_FLOAT_EQ(pieces[0].model[1][1], 2.0f);  // the straight part: 3 minus the two half-spheres
    for (int end : {1, 2}) {
        EXPECT_EQ(pieces[end].mesh, ShapeKind::Sphere);
        // The absolute value leaves open which end comes first.
        EXPECT_FLOAT_EQ(std::abs(pieces[end].model[3][1]), 1.0f);
        EXPECT_FLOAT_EQ(pieces[end].model[1][1], 1.0f);  // round, not stretched
    }
    // Shorter than it is wide: one squashed sphere.
    pieces.clear();
    // At width 2 the round ends alone would need a height of 2, but there is only 1, so no
    // straight part is left.
    engine::AppendShapePieces(ShapeKind::Capsule, glm::mat4(1.0f), Vec3(2.0f, 1.0f, 2.0f), engine::kWhite, pieces);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].mesh, ShapeKind::Sphere);
}

TEST(ShapeRendererPlacement, PiecesFollowTheObjectsTransformScaleAndOffset) {
    engine::Runtime rt;
    engine::SceneObject* parent = rt.CreateObject("Parent");
    parent->SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent->SetLocalScale(Vec3(2.0f));
    engine::SceneObject* o = rt.CreateObject("Box", parent);
    o->SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto* s = o->AddComponent<engine::ShapeRenderer>();
    s->SetSize({1.0f, 2.0f, 3.0f});
    s->SetOffset({0.0f, 0.5f, 0.0f});
    // Two ways of being hidden, a disabled component and an inactive object. Neither may add a
    // piece, so the single one found belongs to Box.
    rt.CreateObject("Hidden")->AddComponent<engine::ShapeRenderer>()->SetEnabled(false);
    engine::SceneObject* off = rt.CreateObject("Inactive");
    off->AddComponent<engine::ShapeRenderer>();
    off->SetActive(false);

    std::vector<engine::ShapePiece> pieces;
    engine::CollectScenePieces(rt, pieces);
    ASSERT_EQ(pieces.size(), 1u);
    const glm::mat4& m = pieces[0].model;
    EXPECT_EQ(Vec3(m[3]), Vec3(10.0f, 3.0f, 0.0f));  // (1 + 0.5) scaled by 2
    // The length of a matrix column is the scale along that axis. The size 1, 2, 3 under the
    // parent's scale of 2 gives 2, 4, 6.
    EXPECT_FLOAT_EQ(glm::length(Vec3(m[0])), 2.0f);
    EXPECT_FLOAT_EQ(glm::length(Vec3(m[1])), 4.0f);
    EXPECT_FLOAT_EQ(glm::length(Vec3(m[2])), 6.0f);
}

class RenderCamera : public ::testing::Test {
protected:
    void SetUp() override {
        o_ = rt_.CreateObject("Cam");
        // Ten units back and two up, with no rotation set, so the camera looks along +z. The
        // points in the tests are chosen from this place.
        o_->SetPosition({0.0f, 2.0f, -10.0f});
        cam_ = o_->AddComponent<engine::Camera>();
    }
    engine::Runtime rt_;
    engine::SceneObject* o_ = nullptr;
    engine::Camera* cam_ = nullptr;
};

TEST_F(RenderCamera, WorldPointsLandWhereAViewerWouldSeeThem) {
    const float w = 800.0f, h = 600.0f;
    auto at = [&](Vec3 p) { return cam_->WorldToScreen(p, w, h); };
    // At the camera's own height and straight ahead, so it lands in the middle of the 800 x 600
    // screen.
    const auto ahead = at({0.0f, 2.0f, 0.0f});
    ASSERT_TRUE(ahead);
    EXPECT_NEAR(ahead->x, 400.0f, 0.01f);
    EXPECT_NEAR(ahead->y, 300.0f, 0.01f);
    // Looking along +z, +x is on the right and +y is up (screen y grows down).
    EXPECT_GT(at({3.0f, 2.0f, 0.0f})->x, 400.0f);
    EXPECT_LT(at({0.0f, 5.0f, 0.0f})->y, 300.0f);
    // This point is ten units behind the camera. It must give no result, since a plain projection
    // would mirror it onto the screen.
    EXPECT_FALSE(at({0.0f, 2.0f, -20.0f}));

    // Turned to look along +x, a point on +x is straight ahead.
    o_->SetRotation(engine::LookRotation(engine::kRight));
    EXPECT_NEAR(at({50.0f, 2.0f, -10.0f})->x, 400.0f, 0.01f);

    // A ray through a pixel passes the point that lands on it.
    const Vec3 target(4.0f, -1.0f, 12.0f);
    // The view is tilted down and sideways, so an error in either axis would show. The point
    // tested next is not the one aimed at and lands off the centre.
    o_->SetRotation(engine::LookRotation(target - o_->Position()));
    const auto pixel = at({6.0f, 0.5f, 9.0f});
    ASSERT_TRUE(pixel);
    const engine::Ray ray = cam_->ScreenPointToRay(*pixel, w, h);
    const Vec3 toPoint = glm::normalize(Vec3(6.0f, 0.5f, 9.0f) - ray.origin);
    // Two unit vectors have a dot product of 1 only when they point the same way.
    EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.0f, 1e-5f);
}

TEST_F(RenderCamera, BrokenFieldsStillGiveAUsableProjection) {
    // A projection divides by the tangent of half the field of view, which is 0 here. The clip
    // planes are negative and in the wrong order as well, yet each matrix entry must come out
    // finite.
    cam_->SetFieldOfView(0.0f);
    cam_->SetClipPlanes(-1.0f, -5.0f);
    const glm::mat4 p = cam_->ProjectionMatrix(0.0f);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(p[c][r]));
    }
    EXPECT_GT(cam_->SanitizedFar(), cam_->SanitizedNear());
}

TEST_F(RenderCamera, TheMainCameraIsTheTaggedOneElseTheFirst) {
    EXPECT_EQ(engine::Camera::Main(rt_), cam_);
    engine::SceneObject* tagged = rt_.CreateObject("Tagged");
    tagged->SetTag("MainCamera");
    auto* main = tagged->AddComponent<engine::Camera>();
    // The tagged camera wins although it was made later.
    EXPECT_EQ(engine::Camera::Main(rt_), main);
    // A disabled camera does not count even with the tag, so the choice goes back to the first
    // one.
    main->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(rt_), cam_);
}

TEST(RenderLighting, TheFirstActiveLightShinesAlongItsForwardElseTheDefaultSun) {
    engine::Runtime rt;
    // Read while the runtime holds no light, so this is the built-in lighting.
    const engine::Lighting fallback = engine::DirectionalLight::SceneLighting(rt);
    EXPECT_LT(fallback.direction.y, -0.5f);  // from above
    engine::SceneObject* sun = rt.CreateObject("Sun");
    // Almost straight down. The small z keeps the direction from being parallel to the up axis,
    // where a look rotation has no definite roll.
    sun->SetRotation(engine::LookRotation({0.0f, -1.0f, 0.001f}));
    auto* light = sun->AddComponent<engine::DirectionalLight>();
    light->SetIntensity(-3.0f);
    const engine::Lighting l = engine::DirectionalLight::SceneLighting(rt);
    EXPECT_NEAR(l.direction.y, -1.0f, 1e-3f);
    EXPECT_EQ(l.intensity, 0.0f);  // no negative light
}

}  // namespace
