/*
 * Turns held keys and mouse movement into motion, either flying a character controller or shifting
 * an object's local height. In flight, a frame updates the mouse look, builds a velocity from the
 * keys, eases it and hands it to the controller as a distance. The easing carries its factor and
 * last move from frame to frame, so it has to run once per frame even without input.
 */
#include "interaction/movement/FlightCameraController.h"

#include "engine/input/Input.h"

namespace Tavorin {

void FlightCameraController::Describe(Type<FlightCameraController>& type) {
    type.Field("moveSpeed", &FlightCameraController::moveSpeed);
    type.Field("smoothStop", &FlightCameraController::smoothStop);
    type.Field("smoothStart", &FlightCameraController::smoothStart);
    type.Field("mouseLook", &FlightCameraController::mouseLook);
    type.Field("firstPerson", &FlightCameraController::firstPerson).Required();
}

void FlightCameraController::InitMouseLook() {
    mouseLook.Init(*Owner().Parent(), Owner());
}

void FlightCameraController::OnFrame() {
    mouseLook.Update();
    firstPerson->Move(Eased(DesiredMove()) * Time::Delta());
}

Vec3 FlightCameraController::DesiredMove() const {
    const auto either = [](Key up, Key down) { return Input::KeyHeld(up) ? 1.f : Input::KeyHeld(down) ? -1.f : 0.f; };
    const Vec3 alongView{Input::RawAxis("Horizontal"), either(Key::E, Key::Q), Input::RawAxis("Vertical")};
    // Just the part along the view is normalised, and the vertical keys add to it: level flight
    // with W and Space at a moveSpeed of 10 gives about 14.1 m/s.
    const Vec3 direction =
        Owner().TransformDirection(alongView.Normalized()) + Vec3::up * either(Key::Space, Key::LeftControl);
    return direction * moveSpeed * (Input::ShiftHeld() ? 2 : 1);
}

Vec3 FlightCameraController::Eased(Vec3 move) {
    constexpr float still = 1e-6f;
    if (move.Length() > still) {
        _acceleration = Clamp01(_acceleration + smoothStart * Time::Delta());
        desiredMoveLastFrame = move * _acceleration;
    } else if (desiredMoveLastFrame.Length() > still) {
        _acceleration = Clamp01(_acceleration + smoothStop * Time::Delta());
        // The move already scaled last frame is scaled again, so it fades faster than the factor:
        // with factors of 0.9 and then 0.8, a speed of 10 drops to 9 and then 7.2.
        desiredMoveLastFrame *= _acceleration;
    } else {
        _acceleration = 0;
        desiredMoveLastFrame = Vec3::zero;
    }
    return desiredMoveLastFrame;
}

void HeightController::Describe(Type<HeightController>& type) {
    type.Field("step", &HeightController::step);
    type.Field("maxHeight", &HeightController::maxHeight);
    type.Field("minHeight", &HeightController::minHeight);
}

void HeightController::OnFrame() {
    Vec3 position = Owner().LocalPosition();
    if (Input::KeyHeld(Key::E)) position.y += step * 0.5f;
    if (Input::KeyHeld(Key::Q)) position.y -= step * 0.5f;
    // The clamp also applies without a key, so a height set elsewhere is pulled into the range.
    Owner().SetLocalPosition(position.WithY(Clamp(position.y, minHeight, maxHeight)));
}

}  // namespace Tavorin
