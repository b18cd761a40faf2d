#include "training/steps/Checkers.h"

#include "engine/scene/content/ContentFault.h"

namespace Orvane::Steps::Checker {

void VariableChecker::Validate() {
    if (!HasVariable()) ContentFault("{} watches no variable, so its step does not wait for it", Label());
}

void BoolVarChecker::Describe(Type<BoolVarChecker>& type) {
    type.Base<StepCheckerBase>();
    type.Field("variable", &BoolVarChecker::variable);
    type.Field("requiredValue", &BoolVarChecker::requiredValue);
}

void IntVarChecker::Describe(Type<IntVarChecker>& type) {
    type.Base<StepCheckerBase>();
    type.Field("variable", &IntVarChecker::variable);
    type.Field("conditionType", &IntVarChecker::conditionType);
    type.Field("requiredValue", &IntVarChecker::requiredValue);
    type.Field("minRequiredValue", &IntVarChecker::minRequiredValue);
    type.Field("maxRequiredValue", &IntVarChecker::maxRequiredValue);
}

void FloatVarChecker::Describe(Type<FloatVarChecker>& type) {
    type.Base<StepCheckerBase>();
    type.Field("variable", &FloatVarChecker::variable);
    type.Field("conditionType", &FloatVarChecker::conditionType);
    type.Field("requiredValue", &FloatVarChecker::requiredValue);
    type.Field("minRequiredValue", &FloatVarChecker::minRequiredValue);
    type.Field("maxRequiredValue", &FloatVarChecker::maxRequiredValue);
    type.Field("checkDelay", &FloatVarChecker::checkDelay);
}

bool FloatVarChecker::IsDone() {
    if (!variable) return true;
    if (!ConditionHolds(conditionType, variable->Value(), requiredValue, minRequiredValue, maxRequiredValue)) {
        lastCheckResult = false;
        return false;
    }
    if (!lastCheckResult) {
        conditionMetTime = Time::Now();
        lastCheckResult = true;
    }
    return Time::Now() - conditionMetTime > checkDelay;
}

void TimedChecker::OnEnable() {
    StepCheckerBase::OnEnable();
    if (step) step->OnStepActivationChanged.Subscribe(this, &TimedChecker::OnActivationChanged);
}

void TimedChecker::OnDisable() {
    if (step) step->OnStepActivationChanged.Unsubscribe(this, &TimedChecker::OnActivationChanged);
    StepCheckerBase::OnDisable();
}

void TimedChecker::OnActivationChanged(bool active) {
    if (active) stepStartTime = Time::Now();
}

double TimedChecker::SinceActivation() const {
    return Time::Now() - stepStartTime;
}

void WaitChecker::Describe(Type<WaitChecker>& type) {
    type.Base<StepCheckerBase>();
    type.Field("duration", &WaitChecker::duration);
}

void WaitForAudioChecker::Describe(Type<WaitForAudioChecker>& type) {
    type.Base<StepCheckerBase>();
    type.Field("fallbackTime", &WaitForAudioChecker::fallbackTime);
}

bool WaitForAudioChecker::IsDone() {
    const Shared<AudioClip>& clip = step ? step->TutorialAudioClip() : nullptr;
    return SinceActivation() >= (clip ? clip->Seconds() : fallbackTime);
}

}  // namespace Orvane::Steps::Checker
