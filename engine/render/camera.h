#pragma once
// The camera the scene is seen through: position and rotation come from its
// object (looking along the object's forward, +z), the rest from its fields.
#include <cstdint>
#include <optional>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Runtime;

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public ComponentOf<Camera> {
public:
    // Vertical field of view in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClip() const { return nearClip_; }
    float FarClip() const { return farClip_; }
    void SetClipPlanes(float nearClip, float farClip) {
        nearClip_ = nearClip;
        farClip_ = farClip;
    }
    // The colour of everything no shape covers (the sky).
    const Color& BackgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }

    // World to camera space in the graphics convention (camera looks along
    // -z, x right, y up). The world is left-handed (forward +z, right +x),
    // so the view mirrors z.
    Mat4 ViewMatrix() const;
    // Camera space to clip space, depth -1..1. Out-of-range fields are
    // brought back into range (see Sanitized*).
    Mat4 ProjectionMatrix(float aspect) const;

    // A world point on a viewport of width x height pixels, origin top left;
    // nothing when the point is behind the camera.
    std::optional<Vec2> WorldToScreen(const Vec3& world, float width, float height) const;
    // The ray from the camera through a pixel (origin top left).
    Ray ScreenPointToRay(const Vec2& pixel, float width, float height) const;

    // The camera a window draws with: the first active and enabled one whose
    // object is tagged "MainCamera", else the first active and enabled one.
    static Camera* Main(const Runtime& runtime);

    void DeclareFields(Fields& f) override {
        f("fieldOfView", fieldOfView_)("nearClip", nearClip_)("farClip", farClip_)("backgroundColor", background_);
    }

    float SanitizedFieldOfView() const;
    float SanitizedNear() const;
    float SanitizedFar() const;

private:
    // ProjectionMatrix(aspect) * ViewMatrix(), kept while the object, its
    // world pose, the fields and the aspect stay the same: health bars and
    // other screen anchors ask for it many times a frame.
    const Mat4& ViewProjection(float aspect) const;
    struct KeptViewProjection {
        const SceneObject* object = nullptr;
        std::uint64_t pose = 0;
        float fieldOfView = 0.0f, nearClip = 0.0f, farClip = 0.0f, aspect = 0.0f;
        Mat4 matrix{1.0f};
    };
    mutable KeptViewProjection kept_;

    float fieldOfView_ = 60.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.0f;
    Color background_{0.49f, 0.71f, 0.92f, 1.0f};
};

}  // namespace engine
