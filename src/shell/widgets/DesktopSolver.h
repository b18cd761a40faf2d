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

    OrientationReference Orientation = OrientationReference::Default;
    Vec3 offset;  ///< Metres, from the tracked object.
    /// Keeps the panel in front of the tracked object whatever the panel's own rotation.
    bool RotationTether = false;
    float tetherSpeed = 10;
    bool isSolverActive = true;
    Quat desiredRot = Quat::identity;

private:
    void UpdateSolver() override;
};

}  // namespace Orvane
