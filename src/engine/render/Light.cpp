/*
 * Keeps the `lights` list of `Graphics` in step with the lights that are enabled: a light adds its
 * own raw pointer on enabling and removes it on disabling, so the list owns nothing.
 */
#include "engine/render/Light.h"

#include "engine/render/Graphics.h"

namespace engine {

void Light::Describe(Type<Light>& type) {
    type.Field("kind", &Light::kind);
    type.Field("color", &Light::color);
    type.Field("intensity", &Light::intensity);
    type.Field("range", &Light::range);
    type.Field("spotAngle", &Light::spotAngle);
    type.Field("shadowStrength", &Light::shadowStrength);
    type.Field("cullingMask", &Light::cullingMask);
}

void Light::OnEnable() {
    Service<Graphics>().lights.push_back(this);
}

void Light::OnDisable() {
    std::erase(Service<Graphics>().lights, this);
}

}  // namespace engine
