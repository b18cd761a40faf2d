#include "training/Register.h"

#include "training/common/Cable.h"
#include "training/common/InfoObject.h"
#include "training/common/Resetters.h"
#include "training/common/SnapGrid.h"
#include "training/common/SpeechClip.h"
#include "training/fsm-actions/NetworkActions.h"
#include "training/quiz/QuizHandler.h"
#include "training/quiz/QuizPopup.h"
#include "training/steps/Checkers.h"
#include "training/steps/NetworkStepControllerSync.h"
#include "training/steps/StepUtils.h"
#include "training/story/Displays.h"

namespace Orvane {

void RegisterTraining(Registry& types) {
    types.Add<::Fsm::Actions::SyncState, ::Fsm::Actions::SyncFsmStateAction, ::Fsm::Actions::OrvaneNetworkReset>();
    using namespace Steps;
    using namespace Steps::Checker;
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
