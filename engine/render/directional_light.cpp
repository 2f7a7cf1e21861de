/*
 * Picks the light for a scene: the first enabled one replaces the defaults, and further lights add
 * nothing.
 */
#include "engine/render/directional_light.h"

#include <cmath>

#include "engine/scene/runtime.h"

namespace engine {

Lighting DirectionalLight::SceneLighting(const Runtime& runtime) {
    Lighting l;
    for (DirectionalLight* light : runtime.FindObjectsOfType<DirectionalLight>()) {
        if (!light->Enabled()) continue;
        const Vec3 forward = light->Object().Forward();
        // Normalizing a vector of almost no length would give NaN, so the default direction stays.
        if (glm::length(forward) > 1e-6f) l.direction = glm::normalize(forward);
        l.color = light->color_;
        l.intensity = std::isfinite(light->intensity_) && light->intensity_ > 0.0f ? light->intensity_ : 0.0f;
        l.ambient = light->ambient_;
        break;
    }
    return l;
}

}  // namespace engine
