#pragma once

#include "engine/physics/CharacterController.h"
#include "presence/desktop/OrvaneMouseLook.h"

namespace Orvane {

/// Flies the desktop character, whose object is this one's grandparent: W, A, S, D, E and Q along the view, Space and
/// Left Control straight up and down, Shift twice as fast. It speeds up and coasts to a stop.
class DesktopFlightController : public Component {
public:
    static void Describe(Type<DesktopFlightController>& type);

    void InitMouseLook();

    float moveSpeed = 10;  ///< Metres per second.
    /// The change of the acceleration, from 0 to 1, per second with and without input.
    float smoothStart = 0.5f, smoothStop = -0.5f;
    OrvaneMouseLook mouseLook;
    bool MovementEnabled = true, MouseLookEnabled = true;
    Ref<CharacterController> firstPerson;

private:
    void OnCreate() override { mouseLook.lockCursor = false; }
    void OnEnable() override { InitMouseLook(); }
    void OnFrame() override;

    SceneObject& Character() const { return *Owner().Parent()->Parent(); }
    Vec3 WantedMove();
    Vec3 Eased(Vec3 move);

    float _acceleration = 0;  ///< Factor of full speed, 0..1.
    Vec3 _moveDirection;
    bool fastMoving = false, worldUp = false, worldDown = false;
    Vec3 desiredMoveLastFrame;
};

}  // namespace Orvane
