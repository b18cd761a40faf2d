#pragma once

#include "presence/Prelude.h"

namespace Orvane {

/// Turns a character about y and its camera about x while the right mouse button is held, and locks the cursor for
/// that long. Without `smooth` it goes on from the rotations that the two have, so a teleport needs no `Init`.
struct OrvaneMouseLook {
    static void Describe(Type<OrvaneMouseLook>& type);

    void Init(const SceneObject& character, const SceneObject& camera);
    /// Once per frame.
    void LookRotation(SceneObject& character, SceneObject& camera);
    void SetCursorLock(bool value);
    /// Limits the pitch of `q` to [`MinimumX`, `MaximumX`].
    Quat ClampRotationAroundXAxis(Quat q) const;

    float XSensitivity = 2, YSensitivity = 2;  ///< Degrees per unit of the mouse axes.
    bool clampVerticalRotation = true;
    float MinimumX = -90, MaximumX = 90;  ///< Degrees of pitch.
    bool smooth = false;
    float smoothTime = 5;  ///< Factor per second.
    bool lockCursor = true;

    Quat m_CharacterTargetRot, m_CameraTargetRot;
};

}  // namespace Orvane
