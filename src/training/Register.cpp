#include "training/Register.h"

#include "training/common/SpeechClip.h"
#include "training/fsm-actions/ActivationActions.h"
#include "training/fsm-actions/Checks.h"
#include "training/fsm-actions/FsmStateDisplay.h"
#include "training/fsm-actions/NetworkActions.h"
#include "training/fsm-actions/Setters.h"
#include "training/fsm-actions/TriggerActions.h"

namespace Orvane {

void RegisterTraining(Registry& types) {
    using namespace ::Fsm::Actions;
    types.Add<FlipSwitchCheck, GrabbableCheck, KinematicPullableCheck, PositionCheck, PressableCheck, RotarySwitchCheck,
              RotatableCheck, SnapFieldCheck, SnappableCheck, TOV_ControllerCheck, VRButtonCheck>();
    types.Add<KinematicPullableSetter, RotarySwitchSetter, RotatableSetter, ReleaseGrabbable, ReleasePressable,
              SnapObject, ReleaseSnappedObject, LockSnapField, MarkObject, ShowSnapHologram, SetObjectInteractable,
              EnableComponent, LockObject, SetVRButtonInteractable, SetAllChildrenInteractable,
              SetAllChildVRButtonsInteractable, HideAllHolograms, UnmarkAllObjects>();
    types.Add<ActivateComponent2, ActivateGameObjects, GameObjectIsActiveInHierarchy, GetGameObjectFromProperty,
              GetInputMode, GetRotationValue, MatchTransform, ReturnObjectToStartPosition>();
    types.Alias<ActivateComponentByTOV_ID>("ActivateComponentsByIDTag");
    types.Alias<ActivateGameObjectsByIDTag>("ActivateGameObjectsByTOV_ID");
    types.Add<TriggerEventOnSnapped, TriggerEventOnGrabbed, TriggerEventOnPressed, TriggerEventOnCollision,
              PlaySpeechClip, ::Quendral::TTS::SpeechClip>();
    types.Add<SyncState, OrvaneNetworkReset, FsmStateDisplay>();
    types.Alias<SyncState>("SyncFsmStateAction");
}

}  // namespace Orvane
