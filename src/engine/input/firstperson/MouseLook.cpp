/*
 * Turns mouse movement into yaw on the character and pitch on the camera, and locks the cursor
 * meanwhile. `locked` records whether this object took the cursor, so `FreeCursor` can be called
 * repeatedly and leaves a lock taken elsewhere alone.
 */
#include "engine/input/firstperson/MouseLook.h"

#include "engine/input/Input.h"

namespace engine {

void MouseLook::Describe(Type<MouseLook>& type) {
    type.Field("sensitivity", &MouseLook::sensitivity);
    type.Field("steepest", &MouseLook::steepest);
}

void MouseLook::Init(SceneObject& turned, SceneObject& tilted) {
    character = turned;
    camera = tilted;
}

void MouseLook::Update() {
    if (!character || !camera || !Input::MouseHeld(MouseButton::Right)) return FreeCursor();
    if (!std::exchange(locked, true)) Input::SetCursorLocked(true);

    character->Rotate({0, Input::Axis("Mouse X") * sensitivity, 0});
    // As a signed angle 350 degrees count as -10, so the clamp does not throw a camera that looks
    // slightly up to the opposite limit.
    const float pitch = DeltaAngle(0, camera->LocalEulerAngles().x) - Input::Axis("Mouse Y") * sensitivity;
    camera->SetLocalEulerAngles({Clamp(pitch, -steepest, steepest), 0, 0});
}

void MouseLook::FreeCursor() {
    if (std::exchange(locked, false)) Input::SetCursorLocked(false);
}

}  // namespace engine
