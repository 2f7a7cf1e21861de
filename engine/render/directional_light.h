#pragma once
// The scene's light: one directional light shining along its object's
// forward, plus the ambient light that reaches every surface.
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Runtime;

struct Lighting {
    Vec3 direction = glm::normalize(Vec3(-0.35f, -0.85f, 0.4f));  // the way the light travels
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.38f, 0.42f, 0.5f, 1.0f};
};

class DirectionalLight : public ComponentOf<DirectionalLight> {
public:
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i; }
    const Color& Ambient() const { return ambient_; }
    void SetAmbient(const Color& c) { ambient_ = c; }

    // The first active and enabled light of the scene; a scene without one
    // gets the defaults of Lighting (a high sun from behind the left shoulder).
    static Lighting SceneLighting(const Runtime& runtime);

    void DeclareFields(Fields& f) override { f("color", color_)("intensity", intensity_)("ambient", ambient_); }

private:
    Color color_ = Lighting{}.color;
    float intensity_ = 1.0f;
    Color ambient_ = Lighting{}.ambient;
};

}  // namespace engine
