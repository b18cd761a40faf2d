/*
 * Moves and turns scene objects a little each frame, to suit the camera, the pointer, a clock or
 * another object. Billboard and TurnImage need nothing but their frame callback. DragHandle
 * records distance and offset when a drag begins and applies them to each later pointer ray.
 * FloorProjection works in the late frame: it finds the floor under its reference, then jumps or
 * eases its marker there.
 */
#include "shell/widgets/Followers.h"

#include "engine/net/NetworkObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Orvane {

void Billboard::Describe(Type<Billboard>& type) {
    type.Field("keepVertical", &Billboard::keepVertical);
}

void Billboard::OnFrame() {
    const auto camera = Camera::Main();
    if (!camera) return;
    // The point to look at is the camera mirrored through this object. With the object at x = 0
    // and the camera at x = 3 it is x = -3, so the front turns away from the camera.
    Owner().LookAt(2 * Owner().Position() - camera->Owner().Position(), Vec3::up);
}

void TurnImage::Describe(Type<TurnImage>& type) {
    type.Field("stepInterval", &TurnImage::stepInterval);
    type.Field("turnStep", &TurnImage::turnStep);
    type.Field("rotate", &TurnImage::rotate);
}

void TurnImage::OnFrame() {
    // At most one step is made per frame and lost time is not made up: after a pause of 0.35 s
    // with an interval of 0.1 s the image turns once.
    if (!rotate || Time::Now() - lastStepTime < stepInterval) return;
    lastStepTime = Time::Now();
    Owner().SetLocalEulerAngles(Owner().LocalEulerAngles() + turnStep);
}

void DragHandle::Describe(Type<DragHandle>& type) {
    type.Field("dragTarget", &DragHandle::dragTarget);
    type.Field("OnDragStart", &DragHandle::OnDragStart);
    type.Field("OnDragEnd", &DragHandle::OnDragEnd);
}

std::optional<Ray> DragHandle::RayThrough(const ui::PointerEvent& event) {
    const auto camera = Camera::Main();
    if (!camera) return std::nullopt;
    return camera->ScreenPointToRay(event.screenPosition);
}

void DragHandle::OnBeginDrag(const ui::PointerEvent& event) {
    const auto camera = Camera::Main();
    const auto ray = RayThrough(event);
    if (!dragTarget || !camera || !ray) return;
    // Only the holder of a shared object's state authority moves it for everyone.
    if (const auto shared = dragTarget->GetComponent<NetworkObject>()) shared->RequestStateAuthority();
    isDragging = true;
    distance = Distance(camera->Owner().Position(), dragTarget->Position());
    // Keeping this offset stops the target from jumping to the pointer. With the camera at the
    // origin, the target at (3, 0, 4) and a ray along z, the distance is 5 and the offset (3, 0,
    // -1).
    startDist = dragTarget->Position() - ray->PointAt(distance);
    OnDragStart.Raise(dragTarget);
}

void DragHandle::OnDrag(const ui::PointerEvent& event) {
    const auto ray = RayThrough(event);
    if (!isDragging || !dragTarget || !ray) return;
    dragTarget->SetPosition(ray->PointAt(distance) + startDist);
}

void DragHandle::OnEndDrag(const ui::PointerEvent& /*event*/) {
    // Raised before the flag is cleared, so listeners still see isDragging as the drag left it.
    OnDragEnd.Raise();
    isDragging = false;
}

void FloorProjection::Describe(Type<FloorProjection>& type) {
    type.Field("referenceTransform", &FloorProjection::referenceTransform);
    type.Field("floorLayers", &FloorProjection::floorLayers);
    type.Field("maxRaycastDistance", &FloorProjection::maxRaycastDistance);
    type.Field("heightOffset", &FloorProjection::heightOffset);
    type.Field("positionLerpSpeed", &FloorProjection::positionLerpSpeed);
    type.Field("rotationLerpSpeed", &FloorProjection::rotationLerpSpeed);
}

void FloorProjection::OnStart() {
    // Without a parent, the marker is moved only by the world poses set in OnLateFrame, not by an
    // object above it.
    Owner().SetParent(nullptr);
    renderers = GetComponentsInChildren<Renderer>(Inactive::Include);
    if (!referenceTransform) {
        Log::Error("Reference Transform is not assigned to FloorProjection script!");
        SetEnabled(false);
        return;
    }
    targetPosition = Owner().Position();
    targetRotation = Owner().Rotation();
}

void FloorProjection::ShowMarker(bool shown) {
    // Switching the renderers instead of the object keeps this component running, so it can notice
    // when the scale returns.
    for (const auto& renderer : renderers) {
        if (renderer) renderer->SetEnabled(shown);
    }
}

void FloorProjection::OnLateFrame() {
    if (!referenceTransform) return;
    const Vec3 reference = referenceTransform->Position();
    // Starting a little above the reference finds the floor that it rests on.
    const auto hit = Physics::CastRay({reference + Vec3{0, 0.1f, 0}, Vec3::down}, maxRaycastDistance, floorLayers);
    // Without a hit the marker keeps its own height but still follows x and z.
    targetPosition = {reference.x, hit ? hit->point.y + heightOffset : Owner().Position().y, reference.z};
    targetRotation = Quat::Euler(0, referenceTransform->EulerAngles().y, 0);

    const Vec3 scale = referenceTransform->WorldScale();
    // One flattened axis is enough to hide the marker, as with (1, 0, 1). Magnitudes are compared,
    // so a mirrored scale of -1 stays visible.
    if (std::min({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}) < 1e-6f) {
        ShowMarker(false);
        wasDisabled = true;
        return;
    }
    ShowMarker(true);
    // After hiding, or when too far behind, the marker jumps instead of gliding across the room.
    if (wasDisabled || Distance(Owner().Position(), targetPosition) > maxRaycastDistance) {
        Owner().SetWorldPose({targetPosition, targetRotation});
    } else {
        // Each frame covers a share of what is left: at 0.2, a gap of 1 m shrinks to 0.8 m, then
        // to 0.64 m.
        Owner().SetWorldPose({Lerp(Owner().Position(), targetPosition, Clamp01(positionLerpSpeed)),
                              Slerp(Owner().Rotation(), targetRotation, rotationLerpSpeed)});
    }
    wasDisabled = false;
}

}  // namespace Orvane
