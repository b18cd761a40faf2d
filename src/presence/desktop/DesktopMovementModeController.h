#pragma once

#include "presence/desktop/DesktopFlightController.h"
#include "presence/desktop/OrvaneDesktopPlayerController.h"
#include "shell/Collaborators.h"

namespace Orvane {

class AvatarDesktopAnimationController;

/// Switches the desktop character between walking and flying, unless the shell forces one of them. Flight needs the
/// local player's avatar animation, which shows the flying head; without it the character keeps walking.
class DesktopMovementModeController : public Component, public IDesktopMovement {
public:
    enum class MovementMode { Grounded, Flight };

    static void Describe(Type<DesktopMovementModeController>& type);

    /// Flight takes effect at once, walking a frame later.
    void SetMovementMode(MovementMode mode);
    void ToggleMovementMode() override;
    void EnableMovement(bool enable) override;
    void EnableMouseLook(bool enable) override;

    bool ForcedFlightMode() const { return forcedFlightMode; }
    void SetForcedFlightMode(bool value) override;
    bool ForcedNoFlightMode() const { return forcedNoFlightMode; }
    void SetForcedNoFlightMode(bool value) override;
    MovementMode CurrentMode() const { return currentMode; }
    /// Metres; of the walking character's capsule.
    float StartHeight() const { return startHeight; }

    Ref<OrvaneDesktopPlayerController> groundedPlayerController;
    Ref<DesktopFlightController> flightPlayerController;
    MovementMode modeAtStart = MovementMode::Grounded;
    SceneEvent<> OnFlightEnabled, OnGroundedEnabled;
    /// The local player's; found below it when empty.
    Ref<AvatarDesktopAnimationController> desktopAnimationController;

private:
    void OnCreate() override;
    void OnStart() override;

    void SwitchToFlight();
    Routine SwitchToGrounded();
    void ApplyShape(float capsuleHeight, float radius, float stepOffset, float centre);
    SceneObject& Holder() const;

    bool forcedFlightMode = false, forcedNoFlightMode = false;
    MovementMode currentMode = MovementMode::Grounded;
    float height = 0, startHeight = 0, startRadius = 0, startStepOffset = 0, startCenter = 0;  ///< Metres.
    Ref<CharacterController> controller;
    RoutineHandle switching;
};

}  // namespace Orvane
