#include "engine/render/view_culling.h"

#include <algorithm>
#include <cmath>

namespace engine {

Bounds PieceBounds(const ShapePiece& piece) {
    const Mat4& m = piece.model;
    const float thick = piece.mesh == ShapeKind::Plane ? 0.0f : 0.5f;
    // Half the unit mesh's extents along each column, summed as magnitudes.
    const Vec3 x = glm::abs(Vec3(m[0])) * 0.5f;
    const Vec3 y = glm::abs(Vec3(m[1])) * thick;
    const Vec3 z = glm::abs(Vec3(m[2])) * 0.5f;
    return {Vec3(m[3]), x + y + z};
}

Frustum::Frustum(const Mat4& vp) {
    // Rows of the matrix (glm is column-major: vp[column][row]).
    const Vec4 r0(vp[0][0], vp[1][0], vp[2][0], vp[3][0]);
    const Vec4 r1(vp[0][1], vp[1][1], vp[2][1], vp[3][1]);
    const Vec4 r2(vp[0][2], vp[1][2], vp[2][2], vp[3][2]);
    const Vec4 r3(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
    planes_[0] = r3 + r0;  // left
    planes_[1] = r3 - r0;  // right
    planes_[2] = r3 + r1;  // bottom
    planes_[3] = r3 - r1;  // top
    planes_[4] = r3 + r2;  // near
    planes_[5] = r3 - r2;  // far
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Vec4& p : planes_) {
        const Vec3 n(p);
        const float reach = glm::dot(glm::abs(n), box.halfSize);
        if (glm::dot(n, box.centre) + p.w + reach < 0.0f) return false;
    }
    return true;
}

namespace {

// Whether the segment from `a` to `b` meets the box of `centre` +- `half`.
bool SegmentMeetsBox(const Vec3& a, const Vec3& b, const Vec3& centre, const Vec3& half) {
    const Vec3 d = b - a;
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float lo = centre[axis] - half[axis] - a[axis];
        const float hi = centre[axis] + half[axis] - a[axis];
        if (std::abs(d[axis]) < 1e-9f) {
            if (lo > 0.0f || hi < 0.0f) return false;
            continue;
        }
        float t0 = lo / d[axis];
        float t1 = hi / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

bool PieceBlocksSight(const ShapePiece& piece, const Vec3& from, const Vec3& to) {
    if (piece.mesh == ShapeKind::Plane) return false;
    const Bounds world = PieceBounds(piece);
    if (!SegmentMeetsBox(from, to, world.centre, world.halfSize)) return false;
    const float det = glm::determinant(glm::mat3(piece.model));
    if (std::abs(det) < 1e-12f) return false;  // a flat piece covers nothing
    // In the unit mesh's own space the shape is the unit box or ball.
    const Mat4 inverse = glm::inverse(piece.model);
    const Vec3 a(inverse * Vec4(from, 1.0f));
    const Vec3 b(inverse * Vec4(to, 1.0f));
    const Vec3 d = b - a;
    if (piece.mesh == ShapeKind::Sphere) {
        // |a + t d| = 0.5 for some t in [0, 1].
        const float qa = glm::dot(d, d);
        const float qb = 2.0f * glm::dot(a, d);
        const float qc = glm::dot(a, a) - 0.25f;
        if (qa < 1e-12f) return qc <= 0.0f;
        const float disc = qb * qb - 4.0f * qa * qc;
        if (disc < 0.0f) return false;
        const float root = std::sqrt(disc);
        const float t0 = (-qb - root) / (2.0f * qa);
        const float t1 = (-qb + root) / (2.0f * qa);
        return t1 >= 0.0f && t0 <= 1.0f;
    }
    return SegmentMeetsBox(a, b, Vec3(0.0f), Vec3(0.5f));
}

}  // namespace engine
