#pragma once

#include "engine/input/firstperson/CameraBob.h"
#include "engine/input/firstperson/MouseLook.h"
#include "engine/physics/CharacterController.h"

namespace engine {

/// Walks its character controller by the axes "Horizontal" and "Vertical", runs with Shift, jumps with "Jump" and
/// looks around with the first camera below it. It rests while a headset is in use.
class FirstPersonController : public Component {
public:
    static void Describe(Type<FirstPersonController>& type);

    /// Looks for the camera anew.
    void InitMouseLook();

    // Metres per second.
    float walkSpeed = 2.2f, runSpeed = 4.5f, jumpSpeed = 3.6f;
    float stepLength = 0.9f;  ///< Metres.
    bool useHeadBob = true;
    MouseLook mouseLook;
    HeadBob headBob;
    JumpBob jumpBob;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    void Walk();
    void Bob();
    void ShiftCamera(Vec3 offset);

    Ref<CharacterController> character;
    Ref<SceneObject> camera;
    float rising = 0;  ///< Metres per second.
    Vec3 sway, cameraOffset;
};

}  // namespace engine
