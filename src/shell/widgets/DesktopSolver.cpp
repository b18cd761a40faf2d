/*
 * Steers a panel by setting a goal pose that the base solver eases towards. PlaceBeforeCamera
 * fixes the pitch, heading and offset at once; UpdateSolver then keeps that pitch and offset, and
 * lets only the heading turn when tethered.
 */
#include "shell/widgets/DesktopSolver.h"

#include "engine/render/Camera.h"

namespace Orvane {

void DesktopSolver::Describe(Type<DesktopSolver>& type) {
    type.Base<ui::Solver>();
    type.Field("Orientation", &DesktopSolver::Orientation)
        .Tooltip(
            "The desired orientation of this object. Default sets the object to face the "
            "TrackedObject/TargetTransform. "
            "CameraFacing sets the object to always face the user.");
    type.Field("offset", &DesktopSolver::offset)
        .Tooltip("XYZ offset for this object in relation to the TrackedObject/TargetTransform");
    type.Field("RotationTether", &DesktopSolver::RotationTether)
        .Tooltip(
            "RotationTether snaps the object to be in front of TrackedObject regardless of the object's local "
            "rotation.");
    type.Field("tetherSpeed", &DesktopSolver::tetherSpeed);
    type.Field("isSolverActive", &DesktopSolver::isSolverActive);
    type.Operation("ToggleSolver", &DesktopSolver::ToggleSolver);
}

void DesktopSolver::PlaceBeforeCamera(float distance) {
    const auto camera = Camera::Main();
    if (!camera) return;
    const Vec3 angles = camera->Owner().EulerAngles();
    pitch = angles.x;
    // Roll is dropped to keep the panel level: a camera at pitch 20, yaw 90 and roll 5 gives 20,
    // 90, 0.
    desiredRot = Quat::Euler(pitch, angles.y, 0);
    // Replaces any earlier offset, and later updates use it too. The distance counts from the
    // tracked object.
    offset = {0, 0, distance};
    if (const Ref<SceneObject> target = Tracked()) SnapTo(target->Position() + desiredRot * offset, desiredRot);
    Recenter();
}

void DesktopSolver::UpdateSolver() {
    if (!isSolverActive) return;
    const Ref<SceneObject> target = Tracked();
    if (RotationTether) {
        Ref<SceneObject> reference = target;
        if (Orientation == OrientationReference::CameraFacing) {
            const auto camera = Camera::Main();
            reference = camera ? &camera->Owner() : nullptr;
        }
        // With no camera or target to turn with, the last heading stays.
        if (reference) {
            // At speed 10 a frame of 0.016 s closes 0.16 of the gap. A frame of 0.2 s would give 2
            // and overshoot, so the factor stops at 1.
            const float factor = Clamp(tetherSpeed * Time::Delta(), 0.f, 1.f);
            const float yaw = LerpAngle(desiredRot.EulerAngles().y, reference->EulerAngles().y, factor);
            desiredRot = Quat::Euler(pitch, yaw, 0);
        }
    }
    // The offset turns with the heading, so the panel circles the target. Without a target the
    // goal is the origin.
    goal.position = target ? target->Position() + desiredRot * offset : Vec3::zero;
    goal.rotation = desiredRot;
    EaseTowardsGoal();
}

}  // namespace Orvane
