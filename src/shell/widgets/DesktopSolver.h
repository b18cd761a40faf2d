#pragma once

#include "engine/ui/follow/Solver.h"
#include "shell/Prelude.h"

namespace Orvane {

/// Keeps a desktop panel at an offset from the tracked object, turning with it when tethered.
class DesktopSolver : public ui::Solver {
public:
    enum class OrientationReference { Default, CameraFacing };

    static void Describe(Type<DesktopSolver>& type);

    void ToggleSolver(bool state) { isSolverActive = state; }
    /// Puts the panel squarely in front of the camera, at its present pitch and this many metres away, at once. It
    /// keeps that pitch while it follows from there.
    void PlaceBeforeCamera(float distance);

    /// The desired orientation of this object. Default sets the object to face the TrackedObject/TargetTransform.
    /// CameraFacing sets the object to always face the user.
    OrientationReference Orientation = OrientationReference::Default;
    /// XYZ offset for this object in relation to the TrackedObject/TargetTransform
    Vec3 offset;
    /// RotationTether snaps the object to be in front of TrackedObject regardless of the object's local rotation.
    bool RotationTether = false;
    float tetherSpeed = 10;  ///< Factor per second.
    bool isSolverActive = true;
    Quat desiredRot = Quat::identity;
    float pitch = 0;  ///< Degrees, as the camera's was when the panel was placed.

private:
    void UpdateSolver() override;
};

}  // namespace Orvane
