/*
 * Enters the component and action types of the training part into a registry, group by group, in
 * one function. It keeps no state of its own: the registry passed in receives everything. Types
 * are handed over as template arguments, so a misspelt type stops the build, while the extra names
 * given to `Alias` are plain strings that the compiler cannot check.
 */
#include "training/Register.h"

#include "training/common/Cable.h"
#include "training/common/InfoObject.h"
#include "training/common/Resetters.h"
#include "training/common/SnapGrid.h"
#include "training/common/SpeechClip.h"
#include "training/demo/Behaviours.h"
#include "training/demo/PhysicsAndTiming.h"
#include "training/demo/ToyCircuit.h"
#include "training/demo/Variants.h"
#include "training/fsm-actions/ActivationActions.h"
#include "training/fsm-actions/Checks.h"
#include "training/fsm-actions/FsmStateDisplay.h"
#include "training/fsm-actions/NetworkActions.h"
#include "training/fsm-actions/Setters.h"
#include "training/fsm-actions/TriggerActions.h"
#include "training/quiz/QuizHandler.h"
#include "training/quiz/QuizPopup.h"
#include "training/steps/Checkers.h"
#include "training/steps/NetworkStepControllerSync.h"
#include "training/steps/StepUtils.h"
#include "training/story/Displays.h"

namespace Orvane {

// The header writes the parameter as `engine::Registry`. Both spellings must name the same type,
// or this would define a separate overload and leave the declared function without a body.
void RegisterTraining(Registry& types) {
    {
        using namespace ::Fsm::Actions;
        // The enclosing block ends the reach of `::Fsm::Actions`, so these action names cannot
        // clash with the namespaces opened further down. The leading `::` starts the lookup at the
        // global namespace rather than inside `Orvane`.
        types.Add<FlipSwitchCheck, GrabbableCheck, KinematicPullableCheck, PositionCheck, PressableCheck,
                  RotarySwitchCheck, RotatableCheck, SnapFieldCheck, SnappableCheck, TOV_ControllerCheck,
                  VRButtonCheck>();
        types.Add<KinematicPullableSetter, RotarySwitchSetter, RotatableSetter, ReleaseGrabbable, ReleasePressable,
                  SnapObject, ReleaseSnappedObject, LockSnapField, MarkObject, ShowSnapHologram, SetObjectInteractable,
                  EnableComponent, LockObject, SetVRButtonInteractable, SetAllChildrenInteractable,
                  SetAllChildVRButtonsInteractable, HideAllHolograms, UnmarkAllObjects>();
        types.Add<ActivateComponent2, ActivateGameObjects, GameObjectIsActiveInHierarchy, GetGameObjectFromProperty,
                  GetInputMode, GetLocalController, ShowChoices, GetRotationValue, MatchTransform,
                  ReturnObjectToStartPosition>();
        // These two types appear here through `Alias` alone, whereas `SyncState` below is both
        // added and aliased. The strings differ from the class names on purpose of lookup by name,
        // so renaming a class does not change them.
        types.Alias<ActivateComponentByTOV_ID>("ActivateComponentsByIDTag");
        types.Alias<ActivateGameObjectsByIDTag>("ActivateGameObjectsByTOV_ID");
        types.Add<TriggerEventOnSnapped, TriggerEventOnGrabbed, TriggerEventOnPressed, TriggerEventOnCollision,
                  PlaySpeechClip>();
        types.Add<SyncState, OrvaneNetworkReset, FsmStateDisplay, FsmVariableDisplay>();
        types.Alias<SyncState>("SyncFsmStateAction", "Use SyncState instead.");
    }

    // No directive opens `Demo`, so its types are written with their namespace. `::Turn_Move` in
    // the next group is global.
    types.Add<Demo::ElectricalCable, Demo::ElectricalConsumer, Demo::ElectricalSwitch, Demo::ElectricalSource,
              Demo::LightController>();
    types.Add<Demo::CollisionSoundController, Demo::ScaleAnimation, Demo::AllwaysFaceCamera, Demo::AudioDelayedStart,
              Demo::BlobShadow, Demo::HologrammAnimation, Demo::HoverUpAndDown, Demo::LoopAudio, ::Turn_Move>();
    types.Add<Demo::PullableJoystick, Demo::OverrideVelocity, Demo::RequestAuthorityOnContact,
              Demo::SessionRequestAuthority, Demo::DelayBoolVarChange, Demo::DelayedTransformResetter, Demo::Throwable,
              Demo::VelocityEstimator>();
    types.Add<Demo::OutlineWithoutChildrenFix, Demo::VRButtonFixForSpriteChanging>();
    using namespace Steps;
    using namespace Steps::Checker;
    // Unlike the block above, the directives for `Steps`, `Steps::Checker`, `Common` and
    // `StoryEvaluationSystem` hold to the end of the function. A name added below must be
    // unambiguous among them or be qualified.
    types.Add<Step, NetworkStepControllerSync, BoolVarChecker, IntVarChecker, FloatVarChecker, WaitChecker,
              WaitForAudioChecker>();
    types.Add<StepAudioClipHelper, StepObjectActivator, StepInteractableActivator, StepTutorialPlayer,
              StepTutorialPlayerStandalone, StepEvents, Common::StepInfoPopupHelper>();
    using namespace Common;
    types.Add<CurveCalculation, DrawCable, Cable, LongCable>();
    types.Add<SnapGrid, SnapToGrid, ComponentAnchorPoint, TransformResetter, RigidbodyResetter>();
    types.Add<InfoObject, TriggerEvents, Rotate, RoomLoadedEvents, Quendral::TTS::VoiceProfile,
              Quendral::TTS::SpeechClip>();
    using namespace StoryEvaluationSystem;
    types.Add<StoryEvent, StoryState, Achievement, EvaluationRule_A_has_happened, EvaluationRule_A_before_B,
              EvaluationRule_B_after_A, EvaluationRule_State_Check, StoryEventLogger>();
    types.Add<AchievementDisplay, VRAchievementDisplay, AchievementMenuController, ShowEventLog, ShowStateAsUIToggle,
              Stopwatch, StopwatchStarter, StopwatchDisplay>();
    types.Add<QuizData, QuizHolder, QuizZone, AnswerInterface, QuizHandler, QuizSpawner, Tavorin::QuizPopup>();
}

}  // namespace Orvane
