#pragma once
// Triangle meshes of the unit shapes (see ShapePiece). Triangles wind
// counter-clockwise seen from outside in right-handed terms: the cross
// product (b - a) x (c - a) points out of the shape.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/shape_renderer.h"

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct ShapeMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

// `segments` is the number of steps around round shapes (at least 3).
// A capsule gives the mesh of a cylinder: capsules are drawn in pieces.
ShapeMesh BuildShapeMesh(ShapeKind kind, int segments = 24);

}  // namespace engine
