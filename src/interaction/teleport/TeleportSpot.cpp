/*
 * Keeps the shared list of enabled spots that the beam searches, and turns beam events into
 * indicator states. Creation fixes the pose, enabling sorts the spot into the list by that height,
 * and the subscriptions made at start choose between beam look, hover look and neither. The order
 * matters: the sort reads a position that `OnCreate` must have stored.
 */
#include "interaction/teleport/TeleportSpot.h"

#include "engine/render/Renderer.h"

namespace Tavorin {

namespace {

// Switches the renderer and not the object, whose active state `OnCreate` has set from
// `useSpotOrientation`. An unset object, or one without a mesh, is passed over.
void ShowRendererBelow(const Ref<SceneObject>& object, bool shown) {
    if (const auto renderer = object ? object->GetComponentInChildren<MeshRenderer>() : nullptr)
        renderer->SetEnabled(shown);
}

}  // namespace

void TeleportSpot::Describe(Type<TeleportSpot>& type) {
    type.Field("CircleRadius", &TeleportSpot::CircleRadius);
    type.Field("AdditionalThreshhold", &TeleportSpot::AdditionalThreshhold);
    type.Field("useSpotOrientation", &TeleportSpot::useSpotOrientation);
    type.Field("indicatorGO", &TeleportSpot::indicatorGO);
    type.Field("hoverIndicatorGO", &TeleportSpot::hoverIndicatorGO);
    type.Field("spotOrientationIndicator", &TeleportSpot::spotOrientationIndicator);
    type.Field("spotOrientationHoverIndicator", &TeleportSpot::spotOrientationHoverIndicator);
    type.Field("gazeAttractorGO", &TeleportSpot::gazeAttractorGO);
    type.Field("onActivateTeleportBeam", &TeleportSpot::onActivateTeleportBeam);
    type.Field("onDeactivateTeleportBeam", &TeleportSpot::onDeactivateTeleportBeam);
    type.Field("onHoverStart", &TeleportSpot::onHoverStart);
    type.Field("onHoverEnd", &TeleportSpot::onHoverEnd);
    type.Field("onTeleported", &TeleportSpot::onTeleported);
    type.Field("onTeleportedToSpot", &TeleportSpot::onTeleportedToSpot);
}

void TeleportSpot::OnCreate() {
    position = Owner().Position();
    // Pitch and roll are dropped, so a marker on a slope still gives an upright facing.
    rotation = Quat::Euler(0, Owner().EulerAngles().y, 0);
    if (spotOrientationIndicator) spotOrientationIndicator->SetActive(useSpotOrientation);
    if (spotOrientationHoverIndicator) spotOrientationHoverIndicator->SetActive(useSpotOrientation);
    ShowIndicators(false, false);
}

void TeleportSpot::OnEnable() {
    teleportSpots().emplace_back(this);
    // The beam takes the first spot that contains a point, so this order lets the highest win.
    // Spots of equal height keep the order in which they were enabled.
    std::ranges::stable_sort(teleportSpots(), std::greater(), [](const auto& spot) { return spot->position.y; });
}

void TeleportSpot::OnDisable() {
    std::erase(teleportSpots(), Ref(this));
}

void TeleportSpot::OnStart() {
    onActivateTeleportBeam.Subscribe(this, [this] { ShowIndicators(true, false); });
    onDeactivateTeleportBeam.Subscribe(this, [this] { ShowIndicators(false, false); });
    onHoverStart.Subscribe(this, [this] { ShowIndicators(false, true); });
    // Back to the beam look, not to nothing, since the beam can still be on when it leaves a spot.
    onHoverEnd.Subscribe(this, [this] { ShowIndicators(true, false); });
    onTeleported.Subscribe(this, [] { Log::Info("player teleported"); });
    onTeleportedToSpot.Subscribe(this, [this] { Log::Info("Teleported to {}", Name()); });
}

void TeleportSpot::Show() {
    // Loops over a copy, so the list may change while indicators are switched.
    for (const Ref<TeleportSpot>& spot : TeleportSpots()) spot->ShowIndicators(true, false);
}

void TeleportSpot::Hide() {
    for (const Ref<TeleportSpot>& spot : TeleportSpots()) spot->ShowIndicators(false, false);
}

void TeleportSpot::ShowIndicators(bool beam, bool hover) {
    if (indicatorGO) indicatorGO->SetActive(beam);
    if (hoverIndicatorGO) hoverIndicatorGO->SetActive(hover);
    // The orientation objects were made inactive at creation in this case, so their renderers
    // don't matter.
    if (!useSpotOrientation) return;
    ShowRendererBelow(spotOrientationIndicator, beam);
    ShowRendererBelow(spotOrientationHoverIndicator, hover);
}

bool TeleportSpot::IsInside(Vec3 point) const {
    // Tests a sphere, not a flat circle: a point 1 m above and 1.2 m beside the centre is 1.56 m
    // away, and so outside a radius of 1.5.
    return Distance(point, Owner().Position()) <= CircleRadius + AdditionalThreshhold;
}

}  // namespace Tavorin
