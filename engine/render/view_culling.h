#pragma once
// What of the scene a camera sees, and what stands between it and a point:
// bounds of shape pieces, the view frustum, and sight lines through pieces.
#include "engine/core/math.h"
#include "engine/render/shape_renderer.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    Vec3 centre{0.0f};
    Vec3 halfSize{0.0f};
};

// The world box around a piece: its unit mesh (one unit across, centred on
// the origin; a plane is flat) placed by the piece's model matrix.
Bounds PieceBounds(const ShapePiece& piece);

// The six planes of a view-projection matrix (clip depth -1..1).
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);
    // False only when the box lies wholly outside one of the planes: a box
    // that straddles an edge is kept. Boxes outside near two planes at a
    // corner may be kept too (the test is conservative).
    bool Intersects(const Bounds& box) const;

private:
    Vec4 planes_[6];  // xyz the inward normal, w the offset: inside when dot(n, p) + w >= 0
};

// Whether the straight line from `from` to `to` passes through the piece's
// shape (a sphere as its ellipsoid, the other kinds as their box; a plane
// never blocks).
bool PieceBlocksSight(const ShapePiece& piece, const Vec3& from, const Vec3& to);

}  // namespace engine
