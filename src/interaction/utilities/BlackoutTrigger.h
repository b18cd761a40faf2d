#pragma once

#include "engine/render/Renderer.h"
#include "interaction/TagData.h"

namespace Tavorin {

/// Darkens the view as the head's trigger volume nears solid geometry.
class BlackoutTrigger : public Component {
public:
    static void Describe(Type<BlackoutTrigger>& type);

    float distanceToBlack = 0.1f;   ///< Metres over which the view fades.
    float minimumDistance = 0.05f;  ///< Nearer than this it is black.
    LayerMask layerMask;
    Shared<Material> fadeMaterial;
    Ref<Renderer> fadeRenderer;  ///< Optional.

private:
    void OnStart() override { ShowFade(1); }
    void OnPhysicsStep() override;
    void OnTriggerStay(Collider& other) override;

    void ShowFade(float factor);

    float fadeFactor = 1;  ///< Of the nearest collider in this physics step; 1 is clear.
};

}  // namespace Tavorin
