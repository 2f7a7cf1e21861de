#pragma once
// A solid shape drawn at its object's transform: box, sphere, cylinder, cone,
// capsule or plane, in one colour, lit by the scene's directional light.
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

// Stored in content files by value: keep the order.
enum class ShapeKind { Box = 0, Sphere = 1, Cylinder = 2, Cone = 3, Capsule = 4, Plane = 5 };

const char* ShapeKindName(ShapeKind kind);

// One unit mesh placed in the world. Unit meshes are centred on the origin
// and one unit across on each axis (a cone has its base at y = -0.5 and its
// tip at y = +0.5; a plane lies in x-z facing +y). A capsule is not a unit
// mesh: it is drawn as a cylinder and two spheres so that its ends stay round
// whatever its proportions.
struct ShapePiece {
    ShapeKind mesh = ShapeKind::Box;
    Mat4 model{1.0f};
    Color color;
};

// Appends the pieces of a shape of `size` (full extents along x, y, z)
// centred at `placement` (a rotation and translation, no scale).
void AppendShapePieces(ShapeKind kind, const Mat4& placement, const Vec3& size, const Color& color,
                       std::vector<ShapePiece>& out);

class ShapeRenderer : public ComponentOf<ShapeRenderer> {
public:
    ShapeKind Shape() const { return shape_; }
    void SetShape(ShapeKind shape) { shape_ = shape; }
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    // Full extents in the object's local units (a sphere of size 1 has
    // radius 0.5). A plane uses x and z.
    const Vec3& Size() const { return size_; }
    void SetSize(const Vec3& size) { size_ = size; }
    // Centre of the shape in the object's local space.
    const Vec3& Offset() const { return offset_; }
    void SetOffset(const Vec3& offset) { offset_ = offset; }

    // The pieces to draw this frame, in world space. The object's scale
    // multiplies the size; parents' rotations combined with uneven scales
    // (shear) are ignored.
    void AppendPieces(std::vector<ShapePiece>& out) const;

    void DeclareFields(Fields& f) override {
        f("shape", shape_)("color", color_)("size", size_)("offset", offset_);
    }

private:
    ShapeKind shape_ = ShapeKind::Box;
    Color color_ = kWhite;
    Vec3 size_{1.0f};
    Vec3 offset_{0.0f};
};

}  // namespace engine
