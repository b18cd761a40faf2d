#include "training/steps/Step.h"

#include "engine/scene/content/ContentFault.h"

namespace Orvane::Steps {

void Step::Describe(Type<Step>& type) {
    type.Field("tutorialText", &Step::tutorialText);
    type.Field("tutorialTextShowDuration", &Step::tutorialTextShowDuration);
    type.Field("tutorialAudioClip", &Step::tutorialAudioClip);
    type.Field("speech", &Step::speech);
    type.Operation("ActivateStep", &Step::ActivateStep);
    type.Operation("DeactivateStep", &Step::DeactivateStep);
    type.Operation("ResetStep", &Step::ResetStep);
}

void Step::OnLoaded() {
    if (!(tutorialTextShowDuration >= 0)) {
        ContentFault("the step {} shows its text for {} seconds", name, tutorialTextShowDuration);
        tutorialTextShowDuration = 5;
    }
}

void Step::ActivateStep() {
    Log::Info("Step: {} activated", name);
    isActive = true;
    OnStepActivationChanged.Raise(true);
    OnStepActivated.Raise();
}

void Step::DeactivateStep() {
    Log::Info("Step: {} deactivated", name);
    isActive = false;
    OnStepActivationChanged.Raise(false);
    OnStepDeactivated.Raise();
}

void Step::ResetStep() {
    isActive = false;
    OnStepReset.Raise();
}

bool Step::IsDone() const {
    for (const Ref<StepCheckerBase>& checker : stepCheckerList) {
        if (checker && !checker->IsDone()) return false;
    }
    return true;
}

void Step::RegisterStepChecker(StepCheckerBase& checker) {
    std::erase_if(stepCheckerList, [](const Ref<StepCheckerBase>& each) { return !each; });
    if (std::ranges::find(stepCheckerList, &checker) == stepCheckerList.end()) stepCheckerList.emplace_back(&checker);
}

void Step::DeregisterStepChecker(StepCheckerBase& checker) {
    std::erase_if(stepCheckerList, [&](const Ref<StepCheckerBase>& each) { return !each || each == &checker; });
}

void StepCheckerBase::Describe(Type<StepCheckerBase>& type) {
    type.Field("step", &StepCheckerBase::step);
}

void StepCheckerBase::OnEnable() {
    if (step) step->RegisterStepChecker(*this);
}

void StepCheckerBase::OnDisable() {
    if (step) step->DeregisterStepChecker(*this);
}

}  // namespace Orvane::Steps
