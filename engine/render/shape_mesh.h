#pragma once
// Triangle meshes of the unit shapes (see ShapePiece). Triangles wind
// counter-clockwise seen from outside in right-handed terms: the cross
// product (b - a) x (c - a) points out of the shape.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/runtime.h"

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct ShapeMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    // Texture coordinates of channel 0, one per vertex, as 3-component
    // vectors: x and z of the unit shape projected from above (0 to 1), and a
    // third component 0 that content may stamp (an index a material reads).
    std::vector<Vec3> uv0;
};

// `segments` is the number of steps around round shapes (at least 3).
// A capsule gives the mesh of a cylinder: capsules are drawn in pieces.
ShapeMesh BuildShapeMesh(ShapeKind kind, int segments = 24);

// The shape meshes of a runtime, one per shape kind, built when first asked
// for and shared by every shape of that kind: a change to one (content
// stamping its texture coordinates in an editing session) is seen by all.
//
//   ShapeMesh& quad = runtime.Service<SharedShapeMeshes>().Of(ShapeKind::Plane);
class SharedShapeMeshes : public RuntimeService {
public:
    explicit SharedShapeMeshes(Runtime&) {}
    ShapeMesh& Of(ShapeKind kind);

private:
    std::vector<std::unique_ptr<ShapeMesh>> meshes_;
};

// Marks a runtime as an editing session: a tool or the content check works
// on the scenes rather than playing them. Components that prepare shared
// assets for the designer (and must leave them alone in the game) ask
// Editing(runtime); without the service a runtime is not editing.
class EditingSession : public RuntimeService {
public:
    explicit EditingSession(Runtime&) {}
    bool active = false;
};
inline bool Editing(const Runtime& runtime) {
    const auto* session = runtime.ServiceIfExists<EditingSession>();
    return session && session->active;
}

}  // namespace engine
