/*
 * Rounds poses to the grid of a surface and lands a released part there, or on a paired anchor
 * point. Trigger contact tells a part which grid it is over. While that lasts, a pivot carrying
 * the hologram is kept on the grid, and on release the part takes the hologram's pose. OnStart
 * builds the pivot, and placements before that do nothing.
 */
#include "training/common/SnapGrid.h"

#include "engine/physics/Collider.h"
#include "engine/scene/content/ContentFault.h"

namespace Orvane::Common {
namespace {

/// Halves to the even neighbour, as the engine's rounding does.
float Snap(float value, float step) {
    // With a step of 0.25, 0.37 gives 1.48 steps, rounded to 1, so 0.25; 0.125 is half a step and
    // goes to 0, while 0.375 is one and a half and goes to 0.5. The step must not be zero, which
    // the callers ensure.
    return step * std::nearbyint(value / step);
}

}  // namespace

void SnapGrid::Describe(Type<SnapGrid>& type) {
    type.Field("snapX", &SnapGrid::snapX);
    type.Field("snapY", &SnapGrid::snapY);
    type.Field("snapZ", &SnapGrid::snapZ);
    type.Field("gridSizeX", &SnapGrid::gridSizeX);
    type.Field("gridSizeY", &SnapGrid::gridSizeY);
    type.Field("gridSizeZ", &SnapGrid::gridSizeZ);
    type.Field("snapRotation", &SnapGrid::snapRotation);
    type.Field("rotationStepAngle", &SnapGrid::rotationStepAngle);
}

void SnapGrid::Validate() {
    const auto check = [this](bool snaps, float& size, char axis) {
        // Written as a negation so that NaN is caught too. The size is a reference: setting it to
        // 0 changes the field, and GetPositionOnGrid then skips the axis.
        if (snaps && !(size > 0)) {
            ContentFault("{} rounds {} to a spacing of {}; it leaves that axis as it is", Label(), axis, size);
            size = 0;
        }
    };
    check(snapX, gridSizeX, 'x');
    check(snapY, gridSizeY, 'y');
    check(snapZ, gridSizeZ, 'z');
    if (snapRotation && !(rotationStepAngle > 0)) {
        ContentFault("{} turns in steps of {} degrees; it leaves the yaw as it is", Label(), rotationStepAngle);
        snapRotation = false;
    }
}

Vec3 SnapGrid::GetPositionOnGrid(Vec3 worldPosition) const {
    // Rounding happens in the surface's local space, so the grid moves and turns with the surface.
    // An axis that does not snap keeps its value.
    Vec3 local = Owner().InverseTransformPoint(worldPosition);
    if (snapX && gridSizeX > 0) local.x = Snap(local.x, gridSizeX);
    if (snapY && gridSizeY > 0) local.y = Snap(local.y, gridSizeY);
    if (snapZ && gridSizeZ > 0) local.z = Snap(local.z, gridSizeZ);
    return Owner().TransformPoint(local);
}

Quat SnapGrid::GetRotationOnGrid(Quat worldRotation) const {
    // Without rotation snapping the whole rotation passes through, tilt included; with it, pitch
    // and roll are dropped.
    if (!snapRotation) return worldRotation;
    // A yaw of 135 degrees reads back a hair below or above; it is a half all the same.
    const float yaw = std::round(worldRotation.EulerAngles().y * 1000) / 1000;
    // With steps of 90, a yaw read as 135.00002 has become 135, which is 1.5 steps and goes to
    // 180; 45 is half a step and goes to 0.
    return Quat::AngleAxis(Snap(yaw, rotationStepAngle), Vec3::up);
}

void ComponentAnchorPoint::Describe(Type<ComponentAnchorPoint>& type) {
    type.Field("belongingComponentTag", &ComponentAnchorPoint::belongingComponentTag);
    type.Field("canConnectWithComponentTag", &ComponentAnchorPoint::canConnectWithComponentTag);
}

void ComponentAnchorPoint::OnTriggerEnter(Collider& other) {
    const auto point = other.Owner().GetComponent<ComponentAnchorPoint>();
    // The test runs one way: the other point must accept this point's kind. What this point
    // accepts is tested in the other point's own call. A later match replaces an earlier one.
    if (point && point != this && point->canConnectWithComponentTag == belongingComponentTag) otherAnchorPoint = point;
}

void ComponentAnchorPoint::OnTriggerExit(Collider& other) {
    // Another point leaving the trigger does not drop the current candidate.
    if (otherAnchorPoint && other.Owner().GetComponent<ComponentAnchorPoint>() == otherAnchorPoint) {
        otherAnchorPoint = nullptr;
    }
}

// On false the pose is reset to its default, so callers must go by the result before they use it.
bool ComponentAnchorPoint::TryConnectComponent(Pose& connectPose) const {
    if (!otherAnchorPoint) {
        connectPose = {};
        return false;
    }
    const auto tagName = [](const Shared<Tavorin::IdentificationTag>& tag) { return tag ? tag->name : std::string(); };
    Log::Info(this, "KONNEKTIERE {} ({}) MIT {} ({})", Name(), tagName(belongingComponentTag), otherAnchorPoint->Name(),
              tagName(otherAnchorPoint->belongingComponentTag));
    connectPose = otherAnchorPoint->Owner().WorldPose();
    return true;
}

void SnapToGrid::Describe(Type<SnapToGrid>& type) {
    type.Field("snapHolo", &SnapToGrid::snapHolo).Required();
    type.Field("snapPoint", &SnapToGrid::snapPoint).Required();
    type.Field("componentAnchorPoint", &SnapToGrid::componentAnchorPoint);
    type.Field("snapRotation", &SnapToGrid::snapRotation);
    type.Field("grabbable", &SnapToGrid::grabbable);
    type.Field("onSnapToAnchor", &SnapToGrid::onSnapToAnchor);
}

void SnapToGrid::OnStart() {
    if (FindIfUnset(grabbable, LookIn::Object)) grabbable->OnReleasedEvent.Subscribe(this, &SnapToGrid::OnReleased);
    snappointHolo = SceneObject::Create("SnapPointHolo");
    // The pivot takes the pose of snapPoint before the hologram is hung under it; from then on,
    // moving the pivot moves the hologram.
    snappointHolo->SetWorldPose(snapPoint->WorldPose());
    snappointHolo->SetParent(&Owner());
    snapHolo->SetParent(snappointHolo);
    snapHolo->SetActive(false);
}

void SnapToGrid::OnTriggerStay(Collider& other) {
    if (const auto surface = other.Owner().GetComponent<SnapGrid>()) {
        grid = surface;
        // Set again at each contact, so leaving one of two overlapping grids stops the snapping
        // only until the other reports. The grid reference outlives the exit; isSnapping tells
        // whether it counts.
        isSnapping = true;
    }
}

void SnapToGrid::OnTriggerExit(Collider& other) {
    if (other.Owner().GetComponent<SnapGrid>()) isSnapping = false;
}

void SnapToGrid::OnPhysicsStep() {
    if (snapHolo) snapHolo->SetActive(isSnapping && grabbable && grabbable->IsGrabbed());
}

void SnapToGrid::OnLateFrame() {
    // The pivot is a child of the part and is carried along with it, so its place on the grid has
    // to be written anew.
    if (isSnapping) PlacePivotOnGrid();
}

void SnapToGrid::PlacePivotOnGrid() {
    if (!grid || !snappointHolo) return;
    // Rounds from snapPoint, which follows the part, and not from the pivot's last rounded place.
    snappointHolo->SetPosition(grid->GetPositionOnGrid(snapPoint->Position()));
    if (snapRotation) snappointHolo->SetRotation(grid->GetRotationOnGrid(snapPoint->Rotation()));
}

void SnapToGrid::OnReleased() {
    // This comes before the anchor test, so an anchor point takes effect only while the part is
    // over a grid.
    if (!isSnapping) return;
    Pose connection;
    if (componentAnchorPoint && componentAnchorPoint->TryConnectComponent(connection)) {
        snappointHolo->SetWorldPose(connection);
        onSnapToAnchor.Raise();
    } else {
        // Placed again because the part may have moved since the last late frame.
        PlacePivotOnGrid();
    }
    TakeHologramPose();
}

void SnapToGrid::SnapToPosition(Vec3 position, Quat rotation) {
    // Needs the pivot but no grid, so a part can be placed from anywhere; isSnapping stays as it
    // is.
    if (!snappointHolo) return;
    snappointHolo->SetWorldPose({position, rotation});
    TakeHologramPose();
}

void SnapToGrid::TakeHologramPose() {
    // The hologram is a child of the part, so it moves as the part does: read its pose first.
    const Pose target = snapHolo->WorldPose();
    Owner().SetPosition(target.position);
    Owner().SetRotation(target.rotation);
}

}  // namespace Orvane::Common
