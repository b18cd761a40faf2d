#include "interaction/utilities/BlackoutTrigger.h"

#include "engine/physics/Collider.h"

namespace Tavorin {

void BlackoutTrigger::Describe(Type<BlackoutTrigger>& type) {
    type.Field("distanceToBlack", &BlackoutTrigger::distanceToBlack)
        .Tooltip("Starting to fade when player is this distance away of measureCollider.");
    type.Field("minimumDistance", &BlackoutTrigger::minimumDistance);
    type.Field("layerMask", &BlackoutTrigger::layerMask);
    type.Field("fadeMaterial", &BlackoutTrigger::fadeMaterial).Required();
    type.Field("fadeRenderer", &BlackoutTrigger::fadeRenderer);
}

void BlackoutTrigger::OnTriggerStay(Collider& other) {
    if (!IsActiveAndEnabled() || other.IsTrigger() || !layerMask.Contains(other.Owner().GetLayer())) return;
    const float distance = Distance(Owner().Position(), other.ClosestPoint(Owner().Position()));
    fadeFactor = std::min(fadeFactor, distance > minimumDistance ? (distance - minimumDistance) / distanceToBlack : 0);
    ShowFade(fadeFactor);
}

// The view clears unless this step's contacts darken it again, so it also clears when a wall is destroyed.
void BlackoutTrigger::OnPhysicsStep() {
    if (std::exchange(fadeFactor, 1) < 1) ShowFade(1);
}

void BlackoutTrigger::ShowFade(float factor) {
    fadeMaterial->SetColor(Color::black.WithAlpha(1 - factor));
    if (fadeRenderer) fadeRenderer->SetEnabled(factor < 1);
}

}  // namespace Tavorin
