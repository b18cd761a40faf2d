/*
 * Casts a beam each frame while it is enabled, reports what it meets through events and draws it
 * as a line. `OnFrame` reads the input, then calls `Hit`, `Miss` or `Release`, and `Draw` shows
 * what they left in `ray`. `status` remembers the previous frame, which is how enter, exit and
 * release are each told from a state that merely goes on.
 */
#include "presence/locomotion/RayBeamer.h"

#include "presence/rig/InputSystemExtensions.h"

namespace XR::Shared {

void RayBeamer::Describe(Type<RayBeamer>& type) {
    type.Field("hand", &RayBeamer::hand);
    type.Field("useRayActionInput", &RayBeamer::useRayActionInput);
    type.Field("rayAction", &RayBeamer::rayAction);
    type.Field("origin", &RayBeamer::origin);
    type.Field("targetLayerMask", &RayBeamer::targetLayerMask);
    type.Field("maxDistance", &RayBeamer::maxDistance);
    type.Field("lineRenderer", &RayBeamer::lineRenderer);
    type.Field("width", &RayBeamer::width);
    type.Field("lineMaterial", &RayBeamer::lineMaterial);
    type.Field("hitColor", &RayBeamer::hitColor);
    type.Field("noHitColor", &RayBeamer::noHitColor);
    type.Field("onHitEnter", &RayBeamer::onHitEnter);
    type.Field("onHitExit", &RayBeamer::onHitExit);
    type.Field("onRelease", &RayBeamer::onRelease);
    type.Field("isRayEnabled", &RayBeamer::isRayEnabled);
    type.Operation("CancelHit", &RayBeamer::CancelHit);
}

void RayBeamer::OnCreate() {
    if (!lineRenderer) {
        lineRenderer = Owner().AddComponent<LineRenderer>();
        if (lineMaterial) lineRenderer->SetSharedMaterial(lineMaterial);
        lineRenderer->capVertices = 4;
    }
    // Applies to an assigned line as well as a created one. World space is needed because `Draw`
    // passes world positions.
    lineRenderer->SetWidths(width, width);
    lineRenderer->worldSpace = true;
    lineRenderer->SetEnabled(false);
    if (!origin) origin = Owner();
    if (!hand) hand = GetComponentInParent<Rig::HardwareHand>(Inactive::Include);
}

void RayBeamer::OnStart() {
    const Rig::RigPart side = hand ? hand->side : Rig::RigPart::Undefined;
    Rig::InputSystemExtensions::EnableWithDefaultXRBindings(rayAction, side,
                                                            {"thumbstickClicked", "primaryButton", "secondaryButton"});
}

bool RayBeamer::BeamCast(std::optional<RayHit>& hit, Vec3 from, Vec3 direction) const {
    // Normalised so that `maxDistance` is in metres whatever the length of `direction`.
    hit = Physics::CastRay({from, direction.Normalized()}, maxDistance, targetLayerMask);
    return hit.has_value();
}

bool RayBeamer::BeamCast(std::optional<RayHit>& hit) const {
    // Starts from `ray.origin`, which `OnFrame` refreshes only while the beam is on, so it has to
    // be set before this call.
    return BeamCast(hit, ray.origin, origin->Forward());
}

void RayBeamer::OnFrame() {
    // With bindings present this overwrites `isRayEnabled` every frame; code that sets the flag
    // itself has to turn `useRayActionInput` off.
    if (useRayActionInput && rayAction.HasBindings()) isRayEnabled = rayAction.Value() == 1.0f;
    ray.isRayEnabled = isRayEnabled;
    if (isRayEnabled) {
        ray.origin = origin->Position();
        std::optional<RayHit> hit;
        BeamCast(hit) ? Hit(*hit) : Miss();
    } else {
        Release();
    }
    Draw();
}

// The enter event carries the previous hit point.
void RayBeamer::Hit(const RayHit& hit) {
    if (status != Status::BeamHit) {
        onHitEnter.Raise(hit.collider, lastHit);
    } else if (hit.collider != lastHitCollider) {
        onHitExit.Raise(lastHitCollider, lastHit);
        onHitEnter.Raise(hit.collider, lastHit);
    }
    lastHitCollider = hit.collider;
    ray.target = hit.point;
    ray.color = hitColor;
    lastHit = hit.point;
    status = Status::BeamHit;
    // Comes last so that a `CancelHit` made by the validator is not overwritten by the status
    // above. The next frame that hits then raises `onHitEnter` again, even for the same collider.
    if (rayValidator) rayValidator->ValidateOnBeamerHit(*this, hit);
}

void RayBeamer::Miss() {
    // After this the status is no longer a hit, so letting go raises no `onRelease`.
    if (status == Status::BeamHit && lastHitCollider) onHitExit.Raise(lastHitCollider, lastHit);
    lastHitCollider = {};
    ray.color = noHitColor;
    ray.target = ray.origin + origin->Forward() * maxDistance;
    status = Status::BeamNoHit;
}

void RayBeamer::Release() {
    // Runs every frame while the beam is off, but the status lets the event through once. No
    // `onHitExit` is raised here, so listeners have to take the release as the end of the hit too.
    if (status == Status::BeamHit) onRelease.Raise(lastHitCollider, lastHit);
    lastHitCollider = {};
    status = Status::NoBeam;
}

void RayBeamer::Draw() {
    lineRenderer->SetEnabled(ray.isRayEnabled);
    if (!ray.isRayEnabled) return;
    lineRenderer->points = {ray.origin, ray.target};
    lineRenderer->SetColors(ray.color, ray.color);
}

}  // namespace XR::Shared
