/*
 * Turns the pose of the camera's object and its fields into view and projection matrices, and
 * converts between world points and viewport pixels. WorldToScreen and ScreenPointToRay both go
 * through ViewProjection, which rebuilds its kept matrix when an input no longer compares equal.
 * Fields are corrected while the projection is built, so the stored values stay as they were set.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/runtime.h"

namespace engine {

float Camera::SanitizedFieldOfView() const {
    if (!std::isfinite(fieldOfView_)) return 60.0f;
    return std::clamp(fieldOfView_, 1.0f, 179.0f);
}

float Camera::SanitizedNear() const {
    return std::isfinite(nearClip_) && nearClip_ > 1e-4f ? nearClip_ : 0.01f;
}

float Camera::SanitizedFar() const {
    // The far plane is checked against the corrected near plane: near 0.3 with far 0.2 gives 300.
    const float n = SanitizedNear();
    return std::isfinite(farClip_) && farClip_ > n * 1.001f ? farClip_ : n * 1000.0f;
}

Mat4 Camera::ViewMatrix() const {
    const SceneObject& o = Object();
    // The object's scale is left out, so a scaled object does not distort the view.
    const Mat4 world = glm::translate(Mat4(1.0f), o.Position()) * glm::mat4_cast(o.Rotation());
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
    return glm::perspective(glm::radians(SanitizedFieldOfView()), aspect, SanitizedNear(), SanitizedFar());
}

// The result refers to kept_, so a later call with another aspect or pose changes it in place.
const Mat4& Camera::ViewProjection(float aspect) const {
    const SceneObject* object = &Object();
    const std::uint64_t pose = object->PoseStamp();
    KeptViewProjection& k = kept_;
    // Compared with == so that a NaN field or aspect is never taken as kept.
    if (!(k.object == object && k.pose == pose && k.fieldOfView == fieldOfView_ && k.nearClip == nearClip_ &&
          k.farClip == farClip_ && k.aspect == aspect)) {
        k.object = object;
        k.pose = pose;
        k.fieldOfView = fieldOfView_;
        k.nearClip = nearClip_;
        k.farClip = farClip_;
        k.aspect = aspect;
        k.matrix = ProjectionMatrix(aspect) * ViewMatrix();
    }
    return k.matrix;
}

std::optional<Vec2> Camera::WorldToScreen(const Vec3& world, float width, float height) const {
    const Vec4 clip = ViewProjection(width / height) * Vec4(world, 1.0f);
    // Dividing by a w of 0 has no usable result, and a negative w would mirror the point onto the
    // screen.
    if (clip.w <= 0.0f) return std::nullopt;
    const Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    // Pixels count downwards, so y is flipped: ndc (0, 0.5) on 800 x 600 gives (400, 150).
    return Vec2((ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height);
}

Ray Camera::ScreenPointToRay(const Vec2& pixel, float width, float height) const {
    const Vec2 ndc(pixel.x / width * 2.0f - 1.0f, 1.0f - pixel.y / height * 2.0f);
    const Mat4 inv = glm::inverse(ViewProjection(width / height));
    Vec4 nearPoint = inv * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inv * Vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray r;
    r.origin = Object().Position();
    r.direction = glm::normalize(Vec3(farPoint) - Vec3(nearPoint));
    return r;
}

Camera* Camera::Main(const Runtime& runtime) {
    Camera* first = nullptr;
    for (Camera* c : runtime.FindObjectsOfType<Camera>()) {
        if (!c->Enabled()) continue;
        if (c->Object().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace engine
