/*
 * Turns a character left and right and its camera up and down while the right mouse button is
 * held, and locks and hides the cursor meanwhile. LookRotation adds the mouse movement to two
 * target rotations and applies them at once or smoothly. Init sets the targets from the present
 * rotations.
 */
#include "presence/desktop/OrvaneMouseLook.h"

#include "engine/input/Input.h"

namespace Orvane {

void OrvaneMouseLook::Describe(Type<OrvaneMouseLook>& type) {
    type.Field("XSensitivity", &OrvaneMouseLook::XSensitivity);
    type.Field("YSensitivity", &OrvaneMouseLook::YSensitivity);
    type.Field("clampVerticalRotation", &OrvaneMouseLook::clampVerticalRotation);
    type.Field("MinimumX", &OrvaneMouseLook::MinimumX);
    type.Field("MaximumX", &OrvaneMouseLook::MaximumX);
    type.Field("smooth", &OrvaneMouseLook::smooth);
    type.Field("smoothTime", &OrvaneMouseLook::smoothTime);
    type.Field("lockCursor", &OrvaneMouseLook::lockCursor);
}

void OrvaneMouseLook::Init(const SceneObject& character, const SceneObject& camera) {
    m_CharacterTargetRot = character.LocalRotation();
    m_CameraTargetRot = camera.LocalRotation();
}

void OrvaneMouseLook::LookRotation(SceneObject& character, SceneObject& camera) {
    if (Input::MouseDown(MouseButton::Right)) SetCursorLock(true);
    if (Input::MouseUp(MouseButton::Right)) SetCursorLock(false);
    // Without smoothing the targets are read afresh, so turns made by other code are kept. With
    // smoothing they persist, and such code has to call Init or the view swings back.
    if (!smooth) Init(character, camera);
    if (Input::MouseHeld(MouseButton::Right)) {
        const float yaw = Input::Axis("Mouse X") * XSensitivity, pitch = Input::Axis("Mouse Y") * YSensitivity;
        m_CharacterTargetRot *= Quat::Euler(0, yaw, 0);
        m_CameraTargetRot *= Quat::Euler(-pitch, 0, 0);
    }
    if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);
    if (smooth) {
        // Covers a fraction of the remaining turn: a smoothTime of 5 and a frame of 0.02 s give a
        // tenth.
        character.SetLocalRotation(Slerp(character.LocalRotation(), m_CharacterTargetRot, smoothTime * Time::Delta()));
        camera.SetLocalRotation(Slerp(camera.LocalRotation(), m_CameraTargetRot, smoothTime * Time::Delta()));
    } else {
        character.SetLocalRotation(m_CharacterTargetRot);
        camera.SetLocalRotation(m_CameraTargetRot);
    }
}

void OrvaneMouseLook::SetCursorLock(bool value) {
    lockCursor = value;
    Input::SetCursorLocked(value);
    Input::SetCursorVisible(!value);
}

Quat OrvaneMouseLook::ClampRotationAroundXAxis(Quat q) const {
    // A half turn has w = 0 and cannot be divided by it, so it passes unclamped.
    if (q.w == 0) return q;
    // With w scaled to 1, x is the tangent of half the pitch. For 100 degrees and a maximum of 90,
    // x is about 1.19, the angle is clamped to 90, x becomes 1, and normalising gives x = w =
    // 0.71.
    q = {q.x / q.w, q.y / q.w, q.z / q.w, 1};
    const float angle = Clamp(2 * Degrees(std::atan(q.x)), MinimumX, MaximumX);
    q.x = std::tan(Radians(angle) / 2);
    return q.Normalized();
}

}  // namespace Orvane
