/*
 * Turns a sized, coloured shape into unit-mesh pieces, each with a world matrix. The component
 * builds a placement from its object's transform and hands it, with the scaled size, to the free
 * function, which appends to the caller's list without clearing it.
 */
#include "engine/render/shape_renderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/scene_object.h"

namespace engine {

const char* ShapeKindName(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Box: return "box";
        case ShapeKind::Sphere: return "sphere";
        case ShapeKind::Cylinder: return "cylinder";
        case ShapeKind::Cone: return "cone";
        case ShapeKind::Capsule: return "capsule";
        case ShapeKind::Plane: return "plane";
    }
    return "unknown";
}

void AppendShapePieces(ShapeKind kind, const Mat4& placement, const Vec3& size, const Color& color,
                       std::vector<ShapePiece>& out) {
    // Negative extents would mirror the mesh and flip its winding, so only their magnitudes are
    // used.
    const Vec3 s = glm::abs(size);
    if (kind != ShapeKind::Capsule) {
        out.push_back({kind, glm::scale(placement, s), color});
        return;
    }
    // The round ends have the radius of the thinner side; a capsule shorter
    // than its width is a squashed sphere.
    const float diameter = std::min(s.x, s.z);
    const float body = s.y - diameter;
    if (body <= 0.0f) {
        out.push_back({ShapeKind::Sphere, glm::scale(placement, s), color});
        return;
    }
    // For size (1, 3, 1) the diameter is 1 and the body 2: the cylinder spans y -1 to 1, and balls
    // centred at -1 and 1 reach -1.5 and 1.5.
    out.push_back({ShapeKind::Cylinder, glm::scale(placement, Vec3(s.x, body, s.z)), color});
    const Vec3 ball(s.x, diameter, s.z);
    for (float end : {-0.5f, 0.5f}) {
        const Mat4 m = glm::translate(placement, Vec3(0.0f, end * body, 0.0f));
        out.push_back({ShapeKind::Sphere, glm::scale(m, ball), color});
    }
}

void ShapeRenderer::AppendPieces(std::vector<ShapePiece>& out) const {
    const SceneObject& o = Object();
    const Vec3 scale = o.LossyScale();
    const Vec3 centre = o.TransformPoint(offset_);
    const Mat4 placement = glm::translate(Mat4(1.0f), centre) * glm::mat4_cast(o.Rotation());
    AppendShapePieces(shape_, placement, size_ * scale, color_, out);
}

}  // namespace engine
