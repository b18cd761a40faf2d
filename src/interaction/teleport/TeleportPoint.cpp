/*
 * Makes a marker pulse in its hover colour while `hovered` is set, and otherwise returns it to the
 * colour and size read at creation.
 */
#include "interaction/teleport/TeleportPoint.h"

namespace Tavorin {

void TeleportPoint::Describe(Type<TeleportPoint>& type) {
    type.Field("destination", &TeleportPoint::destination).Required();
    type.Field("useDestinationHeight", &TeleportPoint::useDestinationHeight);
    type.Field("colorOnHover", &TeleportPoint::colorOnHover);
    type.Operation("Show", &TeleportPoint::Show);
    type.Operation("Hide", &TeleportPoint::Hide);
}

void TeleportPoint::OnCreate() {
    ren = GetComponentInChildren<Renderer>();
    startColor = ren->OwnMaterial()->GetColor();
    // The x scale stands for all three axes, so the marker is expected to be scaled evenly.
    startSize = Owner().LocalScale().x;
}

void TeleportPoint::OnFrame() {
    if (hovered) counter += Time::Delta();
    // The pulse is an absolute size, not a multiple of `startSize`: 0.2 at 0 s, 0.3 at 0.5 s and
    // 0.2 again at 1 s.
    const Vec3 scale = Vec3::one * (hovered ? 0.2f + 0.1f * engine::PingPong(2 * counter, 1) : startSize);
    if (scale == Owner().LocalScale() && ren->OwnMaterial()->GetColor() == startColor && !hovered) return;
    Owner().SetLocalScale(scale);
    ren->OwnMaterial()->SetColor(hovered ? colorOnHover : startColor);
}

void TeleportPoint::Show() {
    if (ren) ren->SetEnabled(true);
}

void TeleportPoint::Hide() {
    if (ren) ren->SetEnabled(false);
}

}  // namespace Tavorin
