/*
 * Hands one character controller back and forth between a walking and a flying component,
 * spreading the work over several frames in a routine. Requests from the F key, the start-up
 * routine and other callers meet in SetMovementMode, which stops a running switch before it starts
 * the next. The current mode changes near the end of a switch, and the matching event follows it.
 * Flight shrinks the capsule to zero height, and walking restores the size read in OnCreate.
 */
#include "interaction/movement/MovementModeSelector.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace Tavorin {

namespace {

constexpr float eyesAboveCentre = 0.5f;

}  // namespace

void MovementModeSelector::Describe(Type<MovementModeSelector>& type) {
    type.Field("firstPersonController", &MovementModeSelector::firstPersonController).Required();
    type.Field("flight", &MovementModeSelector::flight).Required();
    type.Field("modeAtStart", &MovementModeSelector::modeAtStart);
    type.Field("OnFlightEnabled", &MovementModeSelector::OnFlightEnabled);
    type.Field("OnFirstPersonEnabled", &MovementModeSelector::OnFirstPersonEnabled);
    type.Operation("SetMovementMode", &MovementModeSelector::SetMovementMode);
}

void MovementModeSelector::OnCreate() {
    controller = firstPersonController->GetComponent<CharacterController>();
    heightController = flight->GetComponent<HeightController>();
    height = startHeight = controller->Height();
    startRadius = controller->Radius();
    startStepOffset = controller->stepHeight;
    SetControllerProperties(startHeight, startRadius, startStepOffset);
}

void MovementModeSelector::OnStart() {
    StartRoutine(EnterStartMode());
}

Routine MovementModeSelector::EnterStartMode() {
    SetMovementMode(MovementMode::FirstPerson);
    // The switch to walking needs two frames. Asking for flight before it has ended would lead
    // back to walking, so the start mode waits for four.
    co_await Frames(4);
    SetMovementMode(modeAtStart);
}

void MovementModeSelector::OnFrame() {
    if (!Input::KeyDown(Key::F)) return;
    // The current mode is still the old one during a switch, so F pressed on the way to flight
    // asks for flight again, which SetMovementMode turns into a return to walking.
    SetMovementMode(currentMode == MovementMode::FirstPerson ? MovementMode::Flight : MovementMode::FirstPerson);
}

void MovementModeSelector::SetMovementMode(MovementMode mode) {
    if (mode != MovementMode::FirstPerson && mode != MovementMode::Flight) return;
    firstPersonController->Owner().SetActive(true);
    // Has to be read before the running switch is stopped, or an interrupted switch would no
    // longer be noticed.
    const bool flies = mode == MovementMode::Flight && !switchingRoutine.IsRunning();
    switchingRoutine.Stop();
    switchingRoutine = StartRoutine(flies ? SwitchToFlight() : SwitchToFirstPerson());
}

void MovementModeSelector::SetControllerProperties(float capsuleHeight, float radius, float stepOffset) {
    controller->SetHeight(capsuleHeight);
    controller->SetRadius(radius);
    // The step may not exceed the scaled capsule height: a step of 0.3 with a height of 1.8 stays
    // 0.3, but at a scale of 0.1 it becomes 0.18.
    controller->stepHeight = std::min(stepOffset, capsuleHeight * controller->Owner().LocalScale().y);
}

Routine MovementModeSelector::SwitchToFlight() {
    SceneObject& character = controller->Owner();
    SceneObject& camera = flight->Owner();
    Log::Info("Initializing flight mode");
    flight->InitMouseLook();
    if (heightController) heightController->SetEnabled(false);
    firstPersonController->SetEnabled(false);
    flight->SetEnabled(false);
    controller->SetEnabled(false);
    co_await NextFrame();

    // When flight is requested while already flying, the capsule height is 0 by now, so the
    // walking height saved earlier is kept.
    if (currentMode == MovementMode::FirstPerson) height = controller->Height();
    SetControllerProperties(0, startRadius, 0);
    // The view is split between the two objects: with a yaw of 90 and a pitch of 20 degrees, the
    // character takes the 90 and the camera keeps the 20. The character moves first, because it
    // reads the camera's world pose, which the next line resets relative to it.
    character.SetWorldPose({camera.Position(), Quat::Euler(0, camera.EulerAngles().y, 0)});
    camera.SetLocalPose({Vec3::zero, Quat::Euler(camera.LocalEulerAngles().x, 0, 0)});
    co_await NextFrame();

    flight->SetEnabled(true);
    co_await NextFrame();

    flight->InitMouseLook();
    currentMode = MovementMode::Flight;
    controller->SetEnabled(true);
    OnFlightEnabled.Raise();
    Log::Info("Finished initializing flight mode");
}

Routine MovementModeSelector::SwitchToFirstPerson() {
    SceneObject& camera = flight->Owner();
    Log::Info("Initializing first person mode");
    LiftCameraToStandingHeight();
    flight->SetEnabled(false);
    if (heightController) heightController->SetEnabled(false);
    firstPersonController->InitMouseLook();
    SetControllerProperties(startHeight, startRadius, startStepOffset);
    // The character carries the camera along, so the local position is set afterwards. For an
    // unscaled, upright character the view stays put: a camera at 1.7 m puts the character at 1.2
    // m and ends 0.5 m above it.
    controller->Owner().SetPosition(camera.Position() - Vec3::up * eyesAboveCentre);
    camera.SetLocalPosition(Vec3::up * eyesAboveCentre);
    controller->SetEnabled(true);  // An interrupted switch to flight has left it disabled.
    co_await NextFrame();

    firstPersonController->SetEnabled(true);
    co_await NextFrame();

    firstPersonController->InitMouseLook();
    currentMode = MovementMode::FirstPerson;
    if (heightController) heightController->SetEnabled(true);
    OnFirstPersonEnabled.Raise();
    Log::Info("Finished initializing first person mode");
}

void MovementModeSelector::LiftCameraToStandingHeight() {
    SceneObject& camera = flight->Owner();
    // Distance from the camera to the soles of a capsule centred on the character: 1.4 m for a
    // height of 1.8. If the ray meets ground closer than that, the camera is raised to 1.4 m above
    // it, so that the restored capsule does not start inside the floor.
    const float eyeHeight = height / 2 + eyesAboveCentre;
    const auto ground =
        Physics::CastRay({camera.Position(), Vec3::down}, eyeHeight, Physics::DefaultLayers(), Triggers::Ignore);
    if (ground && ground->collider != controller) camera.SetPosition(ground->point + Vec3::up * eyeHeight);
}

}  // namespace Tavorin
