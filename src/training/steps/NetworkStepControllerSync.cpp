#include "training/steps/NetworkStepControllerSync.h"

#include "engine/scene/content/ContentFault.h"

namespace Orvane::Steps {

void NetworkStepControllerSync::Describe(Type<NetworkStepControllerSync>& type) {
    type.Field("individualSteps", &NetworkStepControllerSync::individualSteps);
    type.Field("logStepChanges", &NetworkStepControllerSync::logStepChanges);
    type.Field("startStepID", &NetworkStepControllerSync::startStepID);
    type.Field("allowBackwardsJumping", &NetworkStepControllerSync::allowBackwardsJumping);
    type.Field("waitForNetworkConnection", &NetworkStepControllerSync::waitForNetworkConnection);
    type.Field("stepIdSyncVar", &NetworkStepControllerSync::stepIdSyncVar);
    type.Field("localTextVar", &NetworkStepControllerSync::localTextVar);
    type.Operation("SetStepID", &NetworkStepControllerSync::SetStepID);
    type.Operation("MoveToNextStep", &NetworkStepControllerSync::MoveToNextStep);
}

void NetworkStepControllerSync::Validate() {
    if (!stepIdSyncVar) ContentFault("{} has no stepIdSyncVar, so its sequence does not run", Label());
    if (std::ranges::find(individualSteps, nullptr) != individualSteps.end()) {
        ContentFault("{} lists an empty step; the sequence goes on without it", Label());
        std::erase(individualSteps, nullptr);
    }
}

void NetworkStepControllerSync::OnEnable() {
    if (stepIdSyncVar) running = StartRoutine(StartUp());
}

Routine NetworkStepControllerSync::StartUp() {
    co_await NextFrame();
    if (waitForNetworkConnection) Log::Warning(this, "waitForNetworkConnection not implemented yet!");
    for (const Shared<Steps::Step>& step : individualSteps) step->ResetStep();
    stepIdSyncVar->onValueChanged.Subscribe(this, &NetworkStepControllerSync::Switch);
    if (stepIdSyncVar->Value() == 0) stepIdSyncVar->ChangeValue(startStepID);
    Switch(stepIdSyncVar->Value());
    co_await Advance();
}

Routine NetworkStepControllerSync::Advance() {
    while (true) {
        if (currentStep && currentStep->IsDone() && CurrentStepID() < StepCount() - 1) {
            Log::Info(this, "CurrentStep is Done, moving to next step");
            SetStepID(CurrentStepID() + 1);
        }
        co_await NextFrame();
    }
}

void NetworkStepControllerSync::SetStepID(int stepID) {
    Log::Info(this, "StepController SetStepID: {}", stepID);
    if (stepID < 0 || stepID >= StepCount()) return Log::Warning(this, "StepID out of bounds");
    if (stepIdSyncVar) stepIdSyncVar->ChangeValue(stepID);
}

void NetworkStepControllerSync::Switch(int stepID) {
    Log::Info(this, "StepController SetStepID: {}", stepID);
    if (stepID < 0 || stepID >= StepCount()) return;
    if (!allowBackwardsJumping && stepID <= currentStepID) {
        return Log::Warning(this, "{}: backwardsJumping not allowed, currentStepID: {}, new step ID: {}", Name(),
                            currentStepID, stepID);
    }
    if (currentStep) {
        currentStep->DeactivateStep();
        if (logStepChanges) {
            Log::Info(this, "'{}' step controller deactivated step with name '{}'", Name(), currentStep->name);
        }
    }
    Shared<Steps::Step> previous = std::exchange(currentStep, individualSteps[stepID]);
    currentStepID = stepID;
    currentStep->ActivateStep();
    if (logStepChanges)
        Log::Info(this, "'{}' step controller activated step with name '{}'", Name(), currentStep->name);
    OnStepChanged.Raise(previous, currentStep);
}

int NetworkStepControllerSync::GetIDForStep(const Steps::Step& step) const {
    const auto found = std::ranges::find(individualSteps, &step, &Shared<Steps::Step>::get);
    return found == individualSteps.end() ? -1 : static_cast<int>(found - individualSteps.begin());
}

void NetworkStepControllerSync::OnDisable() {
    running.Stop();
    if (!stepIdSyncVar) return;
    stepIdSyncVar->onValueChanged.Unsubscribe(this, &NetworkStepControllerSync::Switch);
    Switch(0);
    if (localTextVar) localTextVar->SetToDefaultValue();
}

}  // namespace Orvane::Steps
