#pragma once

#include "interaction/movement/FlightCameraController.h"

namespace Tavorin {

/// Switches the desktop player between walking and flying; F toggles. A switch takes two or three frames.
class MovementModeSelector : public Component {
public:
    enum class MovementMode { FirstPerson, Flight };

    static void Describe(Type<MovementModeSelector>& type);

    /// Asking for flight during any switch leads to walking.
    void SetMovementMode(MovementMode mode);
    /// During a switch, the mode that is being left.
    MovementMode CurrentMode() const { return currentMode; }
    void SetCurrentMode(MovementMode mode) { currentMode = mode; }
    /// Of the walking character.
    float StartHeight() const { return startHeight; }

    Ref<FirstPersonController> firstPersonController;  ///< Its object carries the character controller.
    Ref<FlightCameraController> flight;                ///< On the camera, a child of that object.
    MovementMode modeAtStart = MovementMode::FirstPerson;
    SceneEvent<> OnFlightEnabled, OnFirstPersonEnabled;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void SetControllerProperties(float capsuleHeight, float radius, float stepOffset);
    void LiftCameraToStandingHeight();
    Routine EnterStartMode();
    Routine SwitchToFlight();
    Routine SwitchToFirstPerson();

    Ref<HeightController> heightController;
    Ref<CharacterController> controller;
    MovementMode currentMode = MovementMode::FirstPerson;
    // Metres, of the character controller.
    float height = 0;
    float startHeight = 0, startRadius = 0, startStepOffset = 0;  ///< Metres.
    RoutineHandle switchingRoutine;
};

}  // namespace Tavorin
