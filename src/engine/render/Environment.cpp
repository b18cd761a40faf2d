/*
 * Keeps the enabled environments in a list in the `Graphics` service, whose last entry is the
 * current one, and reads or replaces that one's sky.
 */
#include "engine/render/Environment.h"

#include "engine/render/Graphics.h"

namespace engine {

void Environment::Describe(Type<Environment>& type) {
    type.Field("sky", &Environment::sky);
    type.Field("skyColor", &Environment::skyColor);
    type.Field("horizonColor", &Environment::horizonColor);
    type.Field("groundColor", &Environment::groundColor);
    type.Field("intensity", &Environment::intensity);
    type.Field("occlusion", &Environment::occlusion);
    type.Field("exposure", &Environment::exposure);
    type.Field("shadowDistance", &Environment::shadowDistance);
    type.Field("hazeColor", &Environment::hazeColor);
    type.Field("hazeDistance", &Environment::hazeDistance);
}

Ref<Environment> Environment::Current() {
    const auto& environments = Service<Graphics>().environments;
    return environments.empty() ? nullptr : environments.back();
}

Shared<Material> Environment::Sky() {
    return Current() ? Current()->sky : nullptr;
}

void Environment::SetSky(Shared<Material> material) {
    // Relies on the new component being enabled at once: `OnEnable` must have listed it before the
    // next line asks for `Current()`.
    if (!Current()) SceneObject::Create("Environment")->AddComponent<Environment>();
    Current()->sky = std::move(material);
}

void Environment::OnEnable() {
    Service<Graphics>().environments.push_back(this);
}

void Environment::OnDisable() {
    // Disabling the current environment brings back the one enabled before it.
    std::erase(Service<Graphics>().environments, this);
}

}  // namespace engine
