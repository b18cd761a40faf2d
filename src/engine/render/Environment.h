#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

/// The light that comes from all around. It reaches indoors too, and thins out in corners and under things.
struct Ambience {
    Color skyColor = Color::FromBytes(222, 230, 243);      ///< Lights what faces up.
    Color horizonColor = Color::FromBytes(214, 212, 210);  ///< Lights walls.
    Color groundColor = Color::FromBytes(186, 177, 166);   ///< Lights ceilings.
    float intensity = 1;                                   ///< Factor.
    float occlusion = 1;                                   ///< How dark corners get; 0 also saves the work.
    float exposure = 1;                                    ///< Factor of the light that reaches the picture.
    float shadowDistance = 24;  ///< Metres around the camera; less gives sharper shadows in a large scene.
    Color hazeColor = Color::FromBytes(220, 233, 244);
    float hazeDistance = 0;  ///< Metres at which half of a surface's colour is haze; 0 for clear air.
};

/// The sky and the ambient light of a scene. The one enabled last counts; without any the defaults do.
class Environment : public Component, public Ambience {
public:
    static void Describe(Type<Environment>& type);

    static Ref<Environment> Current();
    /// Null stands for the default daylight sky.
    static Shared<Material> Sky();
    /// Adds an environment to the scene if it has none.
    static void SetSky(Shared<Material> material);

    Shared<Material> sky;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
