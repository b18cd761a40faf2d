/*
 * Turns keys and mouse into the flight of the desktop character. In a frame the mouse look turns
 * the character and this object, WantedMove reads the keys into a velocity, Eased scales it, and
 * the capsule moves by the result times the frame's duration. The acceleration and the last
 * velocity outlive the frame, which lets the character coast once the keys are released.
 */
#include "presence/desktop/DesktopFlightController.h"

#include "engine/input/Input.h"

namespace Orvane {

namespace {

constexpr float still = 1e-6f;

// With both keys held the plus key wins; they do not cancel out.
float Either(Key plus, Key minus) {
    return Input::KeyHeld(plus) ? 1.f : Input::KeyHeld(minus) ? -1.f : 0.f;
}

}  // namespace

void DesktopFlightController::Describe(Type<DesktopFlightController>& type) {
    type.Field("moveSpeed", &DesktopFlightController::moveSpeed);
    type.Field("smoothStart", &DesktopFlightController::smoothStart);
    type.Field("smoothStop", &DesktopFlightController::smoothStop);
    type.Field("mouseLook", &DesktopFlightController::mouseLook);
    type.Field("MovementEnabled", &DesktopFlightController::MovementEnabled);
    type.Field("MouseLookEnabled", &DesktopFlightController::MouseLookEnabled);
    type.Field("firstPerson", &DesktopFlightController::firstPerson).Required();
}

void DesktopFlightController::InitMouseLook() {
    mouseLook.Init(Character(), Owner());
}

void DesktopFlightController::OnFrame() {
    if (MouseLookEnabled) mouseLook.LookRotation(Character(), Owner());
    if (!MovementEnabled) return;
    const Vec3 move = Eased(WantedMove());
    if (move.Length() > 0) firstPerson->Move(move * Time::Delta());
}

Vec3 DesktopFlightController::WantedMove() {
    fastMoving = Input::ShiftHeld();
    const Vec3 direction{Input::RawAxis("Horizontal"), Either(Key::E, Key::Q), Input::RawAxis("Vertical")};
    _moveDirection = direction.Length() > 1e-5f ? direction.Normalized() : Vec3{};
    worldUp = Input::KeyHeld(Key::Space);
    worldDown = Input::KeyHeld(Key::LeftControl);

    const float fast = fastMoving ? 2 : 1;
    // Only the key direction is normalised, so Space adds to it: W on a level view gives 10 m/s
    // forward, Space 10 m/s up, together about 14 m/s.
    Vec3 move = Owner().TransformDirection(_moveDirection) * moveSpeed * fast;
    if (worldUp) {
        move += Vec3::up * moveSpeed * fast;
    } else if (worldDown) {
        move += Vec3::down * moveSpeed * fast;
    }
    return move;
}

Vec3 DesktopFlightController::Eased(Vec3 move) {
    if (move.Length() > still) {
        _acceleration = Clamp01(_acceleration + smoothStart * Time::Delta());
        return desiredMoveLastFrame = move * _acceleration;
    }
    if (desiredMoveLastFrame.Length() > still) {
        // The falling factor multiplies a velocity it has already shrunk, so coasting fades faster
        // than speeding up. From full speed with frames of 0.1 s, the first leaves 0.95 and the
        // second 0.95 * 0.9 = 0.855.
        _acceleration = Clamp01(_acceleration + smoothStop * Time::Delta());
        return desiredMoveLastFrame *= _acceleration;
    }
    _acceleration = 0;
    return desiredMoveLastFrame = {};
}

}  // namespace Orvane
