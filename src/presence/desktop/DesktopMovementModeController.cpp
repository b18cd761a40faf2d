/*
 * Hands the desktop character over between a walking and a flying controller, reshaping the
 * capsule and passing the view's pitch from one object to another on the way. Requests go through
 * SetMovementMode, which ignores them while either forced flag is set, so the forcing setters
 * order their flag changes around that call. A switch sets currentMode near its end and raises its
 * event after that, so listeners already see the new mode.
 */
#include "presence/desktop/DesktopMovementModeController.h"

#include "presence/avatars/DesktopAvatar.h"
#include "rooms/players/OrvanePlayer.h"

namespace Orvane {

void DesktopMovementModeController::Describe(Type<DesktopMovementModeController>& type) {
    type.Field("groundedPlayerController", &DesktopMovementModeController::groundedPlayerController).Required();
    type.Field("flightPlayerController", &DesktopMovementModeController::flightPlayerController).Required();
    type.Field("modeAtStart", &DesktopMovementModeController::modeAtStart);
    type.Field("OnFlightEnabled", &DesktopMovementModeController::OnFlightEnabled);
    type.Field("OnGroundedEnabled", &DesktopMovementModeController::OnGroundedEnabled);
    type.Field("desktopAnimationController", &DesktopMovementModeController::desktopAnimationController);
    type.Operation("SetMovementMode", &DesktopMovementModeController::SetMovementMode);
    type.Operation("ToggleMovementMode", &DesktopMovementModeController::ToggleMovementMode);
    type.Operation("EnableMovement", &DesktopMovementModeController::EnableMovement);
    type.Operation("EnableMouseLook", &DesktopMovementModeController::EnableMouseLook);
    type.Property("ForcedFlightMode", &DesktopMovementModeController::ForcedFlightMode,
                  &DesktopMovementModeController::SetForcedFlightMode);
    type.Property("ForcedNoFlightMode", &DesktopMovementModeController::ForcedNoFlightMode,
                  &DesktopMovementModeController::SetForcedNoFlightMode);
}

void DesktopMovementModeController::OnCreate() {
    // The shape has to be read before SetForcedFlightMode below, because that requests walking,
    // which puts the stored values back on the capsule. Until they are read they are 0.
    controller = groundedPlayerController->GetComponent<CharacterController>();
    height = startHeight = controller->Height();
    startRadius = controller->Radius();
    startStepOffset = controller->stepHeight;
    startCenter = controller->Center().y;
    ApplyShape(startHeight, startRadius, startStepOffset, startCenter);
    SetForcedFlightMode(false);
    forcedNoFlightMode = false;
}

void DesktopMovementModeController::OnStart() {
    height = startHeight;
    SetMovementMode(modeAtStart);
}

SceneObject& DesktopMovementModeController::Holder() const {
    return *flightPlayerController->Owner().Parent();
}

void DesktopMovementModeController::SetMovementMode(MovementMode mode) {
    if (forcedFlightMode || forcedNoFlightMode) return;
    groundedPlayerController->Owner().SetActive(true);
    // A switch to walking may still be waiting for its next frame. Left running, it would enable
    // the walking controller in the middle of a flight.
    switching.Stop();
    if (mode == MovementMode::Flight) return SwitchToFlight();
    switching = StartRoutine(SwitchToGrounded());
}

void DesktopMovementModeController::ToggleMovementMode() {
    SetMovementMode(currentMode == MovementMode::Flight ? MovementMode::Grounded : MovementMode::Flight);
}

void DesktopMovementModeController::ApplyShape(float capsuleHeight, float radius, float stepOffset, float centre) {
    controller->SetHeight(capsuleHeight);
    controller->SetRadius(radius);
    // The step is kept no higher than the scaled capsule: a 0.3 m step on a 0.2 m capsule at scale
    // 1 becomes 0.2 m, and the height of 0 used in flight gives 0.
    controller->stepHeight = std::min(stepOffset, capsuleHeight * controller->Owner().LocalScale().y);
    controller->SetCenter(controller->Center().WithY(centre));
}

void DesktopMovementModeController::SwitchToFlight() {
    if (!desktopAnimationController)
        desktopAnimationController = Common::OrvanePlayer::FindOnLocalPlayer<AvatarDesktopAnimationController>();
    if (!desktopAnimationController) return;

    groundedPlayerController->SetEnabled(false);
    height = controller->Height();
    // Without its height the capsule no longer reaches down to the feet; its centre goes to the
    // holder's height, so that collisions happen around the head.
    ApplyShape(0, startRadius, 0, Holder().LocalPosition().y);

    SceneObject& flight = flightPlayerController->Owner();
    // Walking pitches the holder, flying pitches the flight object. The pitch is copied over
    // before the holder is levelled, or the view would snap to the horizon.
    flight.SetLocalPose({Vec3{}, Quat::Euler(Holder().LocalEulerAngles().x, 0, 0)});
    Holder().SetLocalRotation(Quat::identity);

    flightPlayerController->SetEnabled(true);
    // Takes the rotations set above as the mouse look's targets, so it has to follow them.
    flightPlayerController->InitMouseLook();
    desktopAnimationController->SwitchFlightMode(true);
    currentMode = MovementMode::Flight;
    OnFlightEnabled.Raise();
    Log::Info("Switched to flight mode");
}

Routine DesktopMovementModeController::SwitchToGrounded() {
    flightPlayerController->SetEnabled(false);
    ApplyShape(startHeight, startRadius, startStepOffset, startCenter);

    SceneObject& flight = flightPlayerController->Owner();
    SceneObject& character = groundedPlayerController->Owner();
    // The camera's own offset is left out, so that the character lands under its head.
    character.SetPosition(flight.Position() - Vec3::up * Holder().LocalPosition().y);
    // The world position was needed above, so the offset from the holder can go only now. With
    // flight at 5 m and an unscaled, upright holder at 1.6 m, the character stands at 3.4 m and
    // the view stays at 5 m.
    flight.SetLocalPosition(Vec3{});
    Holder().SetLocalRotation(Quat::Euler(flight.LocalEulerAngles().x, 0, 0));
    flight.SetLocalRotation(Quat::identity);
    // Coming from flight, neither controller runs until the next frame, and currentMode still says
    // Flight. A request accepted in between stops the routine here.
    co_await NextFrame();

    groundedPlayerController->SetEnabled(true);
    groundedPlayerController->InitMouseLook();
    if (desktopAnimationController) desktopAnimationController->SwitchFlightMode(false);
    currentMode = MovementMode::Grounded;
    OnGroundedEnabled.Raise();
    Log::Info("Switched to grounded mode");
}

void DesktopMovementModeController::SetForcedFlightMode(bool value) {
    if (value) {
        forcedNoFlightMode = false;
        // The switch has to come before the flag, which would make SetMovementMode return at once.
        if (!forcedFlightMode) SetMovementMode(MovementMode::Flight);
        forcedFlightMode = true;
    } else {
        forcedFlightMode = false;
        SetMovementMode(MovementMode::Grounded);
    }
}

void DesktopMovementModeController::SetForcedNoFlightMode(bool value) {
    if (value) {
        // A forced flight would block the switch to walking, so its flag is cleared first; the new
        // flag is set last for the same reason.
        forcedFlightMode = false;
        if (currentMode == MovementMode::Flight) SetMovementMode(MovementMode::Grounded);
    }
    forcedNoFlightMode = value;
}

void DesktopMovementModeController::EnableMovement(bool enable) {
    // Both controllers get the setting, whichever is active, so that it survives a change of mode.
    enable ? groundedPlayerController->EnablePlayerMovement() : groundedPlayerController->DisablePlayerMovement();
    flightPlayerController->MovementEnabled = enable;
}

void DesktopMovementModeController::EnableMouseLook(bool enable) {
    groundedPlayerController->MouseLookEnabled = enable;
    flightPlayerController->MouseLookEnabled = enable;
}

}  // namespace Orvane
