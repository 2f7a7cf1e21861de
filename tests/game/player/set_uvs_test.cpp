// The editing-time texture stamp: only in an editing session, on the shared
// mesh of the object's shape.
#include <gtest/gtest.h>

#include "engine/render/shape_mesh.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/runtime.h"
#include "game/player/TextureIndexStamp.h"
#include "game/player/TextureIndexStamp64.h"

namespace outpost {
namespace {

// Runs one stamp type through creation and a later edit, with the editing session on or off, and
// reads the result from the shape mesh that the runtime shares. A freshly built plane serves as
// the baseline: x and y must stay as they were, while z carries the stamped index during editing
// and stays 0 otherwise. The test calls it for both stamp types and both session states, each time
// with a new Runtime.
template <class Stamp>
void StampAQuad(bool editing) {
    engine::Runtime rt;
    rt.Service<engine::EditingSession>().active = editing;
    const engine::ShapeMesh fresh = engine::BuildShapeMesh(engine::ShapeKind::Plane);
    ASSERT_EQ(fresh.uv0.size(), fresh.vertices.size());
    engine::SceneObject* quad = rt.CreateObject("Quad");
    quad->AddComponent<engine::ShapeRenderer>()->SetShape(engine::ShapeKind::Plane);
    engine::SceneObject* inactive = rt.CreateObject("Stamp");
    inactive->SetActive(false);
    inactive->AddComponent<engine::ShapeRenderer>()->SetShape(engine::ShapeKind::Plane);
    inactive->AddComponent<Stamp>()->index = 3;
    inactive->SetActive(true);  // created now, with its fields set

    // Held by reference to the end of the function, so the last check sees what OnValidate writes
    // into this same mesh.
    const engine::ShapeMesh& shared = rt.Service<engine::SharedShapeMeshes>().Of(engine::ShapeKind::Plane);
    ASSERT_EQ(shared.uv0.size(), fresh.uv0.size());
    for (std::size_t i = 0; i < shared.uv0.size(); ++i) {
        EXPECT_EQ(shared.uv0[i].x, fresh.uv0[i].x);
        EXPECT_EQ(shared.uv0[i].y, fresh.uv0[i].y);
        EXPECT_EQ(shared.uv0[i].z, editing ? 3.0f : 0.0f) << "vertex " << i;
    }
    EXPECT_EQ(rt.Service<engine::SharedShapeMeshes>().Of(engine::ShapeKind::Box).uv0[0].z, 0.0f) << "other shapes untouched";

    // A designer's later edit is stamped again.
    inactive->GetComponent<Stamp>()->index = 7;
    inactive->GetComponent<Stamp>()->OnValidate();
    EXPECT_EQ(shared.uv0[0].z, editing ? 7.0f : 0.0f);
}

TEST(SetUvsTest, StampsTheIndexOnlyInAnEditingSession) {
    // Playing comes after editing, so a 3 or 7 left over from an earlier run would show up as a
    // nonzero z.
    for (bool editing : {true, false}) {
        SCOPED_TRACE(editing ? "editing" : "playing");
        StampAQuad<TextureIndexStamp>(editing);
        StampAQuad<TextureIndexStamp64>(editing);
    }
}

}  // namespace
}  // namespace outpost
