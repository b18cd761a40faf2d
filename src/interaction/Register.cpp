/*
 * Names the component types of the interaction module to the engine's registry, all in one
 * function. It holds no state and describes no fields: types such as FlipSwitch and Pressable do
 * that in their own static Describe. A new component type needs a place in one of these calls and
 * its declaration among the includes.
 */
#include "interaction/Register.h"

#include "engine/scene/Registry.h"
#include "interaction/buttons/FlipSwitch.h"
#include "interaction/buttons/Pressable.h"
#include "interaction/buttons/VRUIButton.h"
#include "interaction/controllers/ControllerOffset.h"
#include "interaction/controllers/GestureController.h"
#include "interaction/controllers/TOV_XR_Controller.h"
#include "interaction/controllers/ThrowPowerIndicator.h"
#include "interaction/grab/InteractionEvents.h"
#include "interaction/handles/KinematicPullable.h"
#include "interaction/handles/Pullable.h"
#include "interaction/handles/RotarySwitch.h"
#include "interaction/highlighting/HighlightController.h"
#include "interaction/movement/MovementModeSelector.h"
#include "interaction/movement/ToggleSpriteSwapper.h"
#include "interaction/movement/XRDesktopSwitcher.h"
#include "interaction/snapping/SnapField.h"
#include "interaction/teleport/GazeAttractors.h"
#include "interaction/teleport/Teleporter.h"
#include "interaction/teleport/TeleporterBoundaries.h"
#include "interaction/utilities/BlackoutTrigger.h"
#include "interaction/utilities/ReturnToStartPosition.h"
#include "interaction/utilities/SceneUtilities.h"

namespace Tavorin {

// Registry can stand here without its namespace only because a using-directive for engine, like
// the one in TagData.h, arrives through the includes. Register.h has none and must write
// engine::Registry.
void RegisterInteraction(Registry& registry) {
    registry.Add<TOV_XR_Controller, TOV_Mouse_Controller, ThrowPowerIndicator>();
    registry.Add<ControllerOffset, GestureController, GestureZone>();
    registry.Add<Interactable, BaseGrabbable, Grabbable, InteractionEvents>();
    // FlipSwitch and Pressable name Interactable as their base in Describe, while VRButton
    // describes all its fields itself.
    registry.Add<Pressable, FlipSwitch, VRButton, VRUIButton>();
    registry.Add<KinematicPullable, Pullable, PullableRail, Rotatable, RotarySwitch>();
    registry.Add<SnapField, Snappable, Identification, IdentificationTag>();
    registry.Add<HighlightController, HighlightingEffectConfiguration, Highlighting, Outline>();
    registry.Add<Teleporter, TeleporterBoundaries, TeleportPoint, TeleportSpot>();
    registry.Add<GazeAttractorHider, GazeAttractorRotator, PingPong>();
    registry.Add<XRDesktopSwitcher, MovementModeSelector, FlightCameraController, HeightController>();
    registry.Add<BlackoutTrigger, DeactivateOnStart, ReturnToStartPosition, SetFixedTimeStep>();
    registry.Add<Toggle, ToggleSpriteSwapper>();
}

}  // namespace Tavorin
