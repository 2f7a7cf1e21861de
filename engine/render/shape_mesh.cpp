/*
 * Generates unit shape meshes and caches one per kind. Each shape function feeds vertices and
 * triangles to a MeshBuilder, which fixes the winding from an outward direction, and then takes
 * the finished mesh out of it. BuildShapeMesh picks the function through Unit and derives texture
 * coordinates from the positions, so they are added only once all vertices exist.
 * SharedShapeMeshes calls it on the first request for a kind and afterwards returns the stored
 * mesh.
 */
#include "engine/render/shape_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

class MeshBuilder {
public:
    // Returns the new vertex's index for use in Triangle and Quad. Equal positions are not merged,
    // which lets faces that meet at an edge keep different normals.
    std::uint32_t Vertex(const Vec3& p, const Vec3& n) {
        mesh_.vertices.push_back({p, n});
        return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
    }
    // Adds the triangle with the winding that makes it face `outward`.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward) {
        const Vec3& pa = mesh_.vertices[a].position;
        const Vec3 n = glm::cross(mesh_.vertices[b].position - pa, mesh_.vertices[c].position - pa);
        // A negative dot product means the corners run the wrong way round, and swapping two of
        // them reverses the normal. Callers can therefore pass corners in either direction,
        // provided `outward` is roughly right.
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const Vec3& outward) {
        // The corners must follow the outline in order, because the quad is split along the a-c
        // diagonal; a crossed order would give overlapping triangles.
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    // A flat disc at height y facing `up` (+1 or -1).
    void Disc(float y, float up, int segments) {
        const Vec3 n(0.0f, up, 0.0f);
        const std::uint32_t centre = Vertex(Vec3(0.0f, y, 0.0f), n);
        // Rim vertices follow the centre without a gap, so rim point i has index first + i.
        const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
        for (int i = 0; i < segments; ++i) {
            const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
            Vertex(Vec3(0.5f * std::cos(a), y, 0.5f * std::sin(a)), n);
        }
        for (int i = 0; i < segments; ++i) {
            // Wraps the last slice back to the first rim vertex: with 24 segments, i = 23 gives j
            // = 0.
            const auto j = static_cast<std::uint32_t>((i + 1) % segments);
            Triangle(centre, first + static_cast<std::uint32_t>(i), first + j, n);
        }
    }
    // Moves the mesh out, so this is the last call on a builder.
    ShapeMesh Take() { return std::move(mesh_); }

private:
    ShapeMesh mesh_;
};

// Each of the 6 faces has its own 4 corners, giving 24 vertices and 36 indices, so the normals
// stay flat across the edges.
ShapeMesh Box() {
    MeshBuilder b;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n(0.0f);
            n[axis] = side;
            // The other two axes in cyclic order: for axis 1 (y), u is 2 (z) and v is 0 (x).
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            std::uint32_t corner[4];
            const float us[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
            const float vs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
            for (int k = 0; k < 4; ++k) {
                Vec3 p(0.0f);
                p[axis] = 0.5f * side;
                p[u] = us[k];
                p[v] = vs[k];
                corner[k] = b.Vertex(p, n);
            }
            b.Quad(corner[0], corner[1], corner[2], corner[3], n);
        }
    }
    return b.Take();
}

ShapeMesh Sphere(int segments) {
    MeshBuilder b;
    // Rings run from pole to pole: 24 segments give 12, and 3 segments give 2 instead of 1, which
    // would leave only the two poles and no surface.
    const int rings = std::max(2, segments / 2);
    std::vector<std::uint32_t> grid;
    for (int r = 0; r <= rings; ++r) {
        const float theta = std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(rings);
        // Runs to `segments` inclusive, so the first column is repeated at the seam and s + 1
        // needs no wrapping below. With 24 segments a row holds 25 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float phi = kTau * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            grid.push_back(b.Vertex(0.5f * n, n));
        }
    }
    const int row = segments + 1;
    auto at = [&](int r, int s) { return grid[static_cast<std::size_t>(r * row + s)]; };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // The half steps give the direction through the middle of the grid cell, which serves
            // as the outward side for both of its triangles.
            const float theta = std::numbers::pi_v<float> * (static_cast<float>(r) + 0.5f) / static_cast<float>(rings);
            const float phi = kTau * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
            const Vec3 out(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            // The rows next to the poles collapse to triangles.
            if (r != 0) b.Triangle(at(r, s), at(r, s + 1), at(r + 1, s), out);
            if (r != rings - 1) b.Triangle(at(r, s + 1), at(r + 1, s + 1), at(r + 1, s), out);
        }
    }
    return b.Take();
}

ShapeMesh Cylinder(int segments) {
    MeshBuilder b;
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec3 n0(std::cos(a0), 0.0f, std::sin(a0));
        const Vec3 n1(std::cos(a1), 0.0f, std::sin(a1));
        const std::uint32_t p0 = b.Vertex(0.5f * n0 + Vec3(0, -0.5f, 0), n0);
        const std::uint32_t p1 = b.Vertex(0.5f * n1 + Vec3(0, -0.5f, 0), n1);
        const std::uint32_t p2 = b.Vertex(0.5f * n1 + Vec3(0, 0.5f, 0), n1);
        const std::uint32_t p3 = b.Vertex(0.5f * n0 + Vec3(0, 0.5f, 0), n0);
        // The sum of the two edge normals points out through the middle of this side. The caps
        // below add their own rim vertices, as their normals point straight up or down.
        b.Quad(p0, p1, p2, p3, n0 + n1);
    }
    b.Disc(0.5f, 1.0f, segments);
    b.Disc(-0.5f, -1.0f, segments);
    return b.Take();
}

ShapeMesh Cone(int segments) {
    MeshBuilder b;
    // Side normals lean up by the slope of a cone of radius 0.5 and height 1.
    const float lean = 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segments);
        const float am = 0.5f * (a0 + a1);
        auto normal = [lean](float a) { return glm::normalize(Vec3(std::cos(a), lean, std::sin(a))); };
        const std::uint32_t base0 = b.Vertex(Vec3(0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)), normal(a0));
        const std::uint32_t base1 = b.Vertex(Vec3(0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)), normal(a1));
        // Every side gets its own tip vertex, because the normal there is that of the side's
        // middle angle and differs from side to side.
        const std::uint32_t tip = b.Vertex(Vec3(0.0f, 0.5f, 0.0f), normal(am));
        b.Triangle(base0, base1, tip, normal(am));
    }
    b.Disc(-0.5f, -1.0f, segments);
    return b.Take();
}

ShapeMesh Plane() {
    MeshBuilder b;
    const Vec3 n = kUp;
    const std::uint32_t a = b.Vertex(Vec3(-0.5f, 0.0f, -0.5f), n);
    const std::uint32_t c = b.Vertex(Vec3(0.5f, 0.0f, -0.5f), n);
    const std::uint32_t d = b.Vertex(Vec3(0.5f, 0.0f, 0.5f), n);
    const std::uint32_t e = b.Vertex(Vec3(-0.5f, 0.0f, 0.5f), n);
    b.Quad(a, c, d, e, n);
    return b.Take();
}

ShapeMesh Unit(ShapeKind kind, int segments) {
    switch (kind) {
        case ShapeKind::Box: return Box();
        case ShapeKind::Sphere: return Sphere(segments);
        case ShapeKind::Cylinder:
        case ShapeKind::Capsule: return Cylinder(segments);
        case ShapeKind::Cone: return Cone(segments);
        case ShapeKind::Plane: return Plane();
    }
    // Reached only by a value outside the enumerators, which is drawn as a box.
    return Box();
}

}  // namespace

ShapeMesh BuildShapeMesh(ShapeKind kind, int segments) {
    ShapeMesh mesh = Unit(kind, std::max(segments, 3));
    mesh.uv0.reserve(mesh.vertices.size());
    // Height is ignored, so points above one another share coordinates: any vertex at x = 0.5, z =
    // -0.5 gets (1, 0, 0).
    for (const MeshVertex& v : mesh.vertices) mesh.uv0.emplace_back(v.position.x + 0.5f, v.position.z + 0.5f, 0.0f);
    return mesh;
}

ShapeMesh& SharedShapeMeshes::Of(ShapeKind kind) {
    const auto i = static_cast<std::size_t>(kind);
    // The vector grows to the highest kind requested, leaving null entries for kinds not yet
    // built: asking for Plane (5) first makes 6 slots. Resizing moves only the owning pointers, so
    // references returned earlier stay valid.
    if (i >= meshes_.size()) meshes_.resize(i + 1);
    if (!meshes_[i]) meshes_[i] = std::make_unique<ShapeMesh>(BuildShapeMesh(kind));
    return *meshes_[i];
}

}  // namespace engine
