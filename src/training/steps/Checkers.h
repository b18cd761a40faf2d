#pragma once

#include "sync/syncvars/GenericVar.h"
#include "training/steps/Step.h"

namespace Orvane::Steps::Checker {

/// The comparisons of `IntVarChecker` and `FloatVarChecker`; both bounds belong to `InBetween` and count as outside
/// for `OutsideOf`. Floats compare exactly.
enum class ConditionTypes { Equal, NotEqual, Bigger, Smaller, BiggerEqual, SmallerEqual, InBetween, OutsideOf };

template <class T>
bool ConditionHolds(ConditionTypes type, T value, T required, T min, T max) {
    switch (type) {
    case ConditionTypes::Equal: return value == required;
    case ConditionTypes::NotEqual: return value != required;
    case ConditionTypes::Bigger: return value > required;
    case ConditionTypes::Smaller: return value < required;
    case ConditionTypes::BiggerEqual: return value >= required;
    case ConditionTypes::SmallerEqual: return value <= required;
    case ConditionTypes::InBetween: return min <= value && value <= max;
    case ConditionTypes::OutsideOf: return value <= min || value >= max;
    }
    return false;
}

/// A checker of a shared variable. Without one it is a content fault, and counts as done.
class VariableChecker : public StepCheckerBase {
public:
    virtual bool HasVariable() const = 0;

private:
    void Validate() override;
};

/// Done while a shared flag has the required value.
class BoolVarChecker : public VariableChecker {
public:
    static void Describe(Type<BoolVarChecker>& type);
    bool IsDone() override { return !variable || variable->Value() == requiredValue; }

    bool HasVariable() const override { return bool(variable); }

    Shared<BoolVar> variable;
    bool requiredValue = true;
};

class IntVarChecker : public VariableChecker {
public:
    using IntConditionTypes = ConditionTypes;
    static void Describe(Type<IntVarChecker>& type);
    bool IsDone() override {
        return !variable ||
               ConditionHolds(conditionType, variable->Value(), requiredValue, minRequiredValue, maxRequiredValue);
    }

    bool HasVariable() const override { return bool(variable); }

    Shared<IntVar> variable;
    IntConditionTypes conditionType = IntConditionTypes::Equal;
    int requiredValue = 0, minRequiredValue = 0, maxRequiredValue = 1;
};

/// Done once the condition has held without a break for more than `checkDelay` seconds, so never on the first frame
/// that finds it true.
class FloatVarChecker : public VariableChecker {
public:
    using FloatConditionTypes = ConditionTypes;
    static void Describe(Type<FloatVarChecker>& type);
    bool IsDone() override;

    bool HasVariable() const override { return bool(variable); }

    Shared<FloatVar> variable;
    FloatConditionTypes conditionType = FloatConditionTypes::Equal;
    float requiredValue = 0, minRequiredValue = 0, maxRequiredValue = 1;
    float checkDelay = 0;  ///< Seconds.

private:
    double conditionMetTime = 0;  ///< Seconds.
    bool lastCheckResult = false;
};

/// Listens to its step's activation and keeps the time of the last one.
class TimedChecker : public StepCheckerBase {
protected:
    void OnEnable() override;
    void OnDisable() override;
    double SinceActivation() const;

    double stepStartTime = 0;  ///< Seconds.

private:
    void OnActivationChanged(bool active);
};

/// Done `duration` seconds after its step became active.
class WaitChecker : public TimedChecker {
public:
    static void Describe(Type<WaitChecker>& type);
    bool IsDone() override { return SinceActivation() >= duration; }

    float duration = 1;  ///< Seconds.
};

/// Done once the step's spoken explanation would have ended, whether or not it is still playing; after
/// `fallbackTime` for a step without one.
class WaitForAudioChecker : public TimedChecker {
public:
    static void Describe(Type<WaitForAudioChecker>& type);
    bool IsDone() override;

    float fallbackTime = 7;  ///< Seconds.
};

}  // namespace Orvane::Steps::Checker
