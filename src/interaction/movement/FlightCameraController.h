#pragma once

#include "engine/input/firstperson/FirstPersonController.h"
#include "interaction/TagData.h"

namespace Tavorin {

/// Flies the character that its camera belongs to: W, A, S, D, E and Q along the view, Space and Left Control straight
/// up and down, Shift twice as fast.
class FlightCameraController : public Component {
public:
    static void Describe(Type<FlightCameraController>& type);

    void InitMouseLook();

    float moveSpeed = 10;  ///< Metres per second.
    /// The share of the full speed that is gained per second with and without input.
    float smoothStart = 0.5f, smoothStop = -0.5f;
    MouseLook mouseLook;
    Ref<CharacterController> firstPerson;

private:
    void OnStart() override { InitMouseLook(); }
    void OnDisable() override { mouseLook.FreeCursor(); }
    void OnFrame() override;

    Vec3 DesiredMove() const;
    Vec3 Eased(Vec3 move);

    float _acceleration = 0;  ///< Factor of full speed, 0..1.
    Vec3 desiredMoveLastFrame;
};

/// Raises the camera inside the walking character with E and lowers it with Q.
class HeightController : public Component {
public:
    static void Describe(Type<HeightController>& type);

    float step = 0.01f;                  ///< It moves half of this per frame.
    float maxHeight = 5, minHeight = 0;  ///< Metres.

private:
    void OnFrame() override;
};

}  // namespace Tavorin
