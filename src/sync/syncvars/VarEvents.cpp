/*
 * Reacts to shared variables with scene events, object visibility, materials or changes to other
 * variables. The listeners get each change through ValueChanged and, on being enabled, a call to
 * CatchUp, which the event classes override so that a flag decides whether they fire at once.
 * MultiBoolChecker manages its own subscriptions, because it watches several variables, and
 * SyncVarResetter acts only when called.
 */
#include "sync/syncvars/VarEvents.h"

namespace Orvane::Common::SyncVars {

void BoolVarEvents::Describe(Type<BoolVarEvents>& type) {
    type.Field("variable", &BoolVarEvents::variable);
    type.Field("sendInvertedValue", &BoolVarEvents::sendInvertedValue);
    type.Field("InvokeOnEnable", &BoolVarEvents::InvokeOnEnable);
    type.Field("OnValueChanged", &BoolVarEvents::OnValueChanged);
    type.Field("OnTrue", &BoolVarEvents::OnTrue);
    type.Field("OnFalse", &BoolVarEvents::OnFalse);
}

void BoolVarEvents::ValueChanged(bool value) {
    // The comparison inverts the value when the flag is set: true with the flag set sends false.
    // OnTrue and OnFalse below still go by the value itself.
    OnValueChanged.Raise(value != sendInvertedValue);
    (value ? OnTrue : OnFalse).Raise();
}

void BoolVarEvents::CatchUp() {
    // The variable can't be null here, as the base class calls CatchUp only after checking it.
    if (InvokeOnEnable) ValueChanged(variable->Value());
}

void IntVarEvents::Describe(Type<IntVarEvents>& type) {
    type.Field("variable", &IntVarEvents::variable);
    type.Field("InvokeOnEnable", &IntVarEvents::InvokeOnEnable);
    type.Field("ignorePeriod", &IntVarEvents::ignorePeriod).Tooltip("Ignore changes after startup during this period");
    type.Field("OnValueChanaged", &IntVarEvents::OnValueChanaged);
}

void IntVarEvents::ValueChanged(int value) {
    // The end of the period is still ignored: enabled at 10 s with a period of 2, a change at
    // exactly 12 s is dropped and one at 12.5 s is passed on.
    if (Time::Now() > startupTime + ignorePeriod) OnValueChanaged.Raise(value);
}

void IntVarEvents::CatchUp() {
    if (InvokeOnEnable) ValueChanged(variable->Value());
    // Each enabling starts the period anew.
    startupTime = Time::Now();
}

void IntVarIsEqualEvents::Describe(Type<IntVarIsEqualEvents>& type) {
    type.Field("fireEventOnEnable", &IntVarIsEqualEvents::fireEventOnEnable);
    // The field's name differs from the member, which is the variable inherited from the listener.
    // Scene data has to use the name in the string.
    type.Field("checkVariable", &IntVarIsEqualEvents::variable);
    type.Field("checkValue", &IntVarIsEqualEvents::checkValue);
    type.Field("eventToFire", &IntVarIsEqualEvents::eventToFire);
}

void IntVarIsEqualEvents::ValueChanged(int value) {
    if (value == checkValue) eventToFire.Raise();
}

void IntVarIsEqualEvents::CatchUp() {
    if (fireEventOnEnable) ValueChanged(variable->Value());
}

void IntVarIsEqualEventsFix::CatchUp() {
    if (fireEventOnEnable) eventToFire.Raise();
}

void ListObjectActivator::Describe(Type<ListObjectActivator>& type) {
    type.Field("objectNo", &ListObjectActivator::variable);
    type.Field("objectsToActivate", &ListObjectActivator::objectsToActivate)
        .Tooltip("Only the object at index == ObjectNo will be activated, all others deactivated.");
}

void ListObjectActivator::ValueChanged(int index) {
    // An index past the end leaves the objects as they are, while a negative one hides them all
    // before the error below. With three objects, 3 changes nothing, -1 hides all and 1 shows the
    // second. The signed size matters: against size(), -1 would convert to a huge number and end
    // here.
    if (index >= std::ssize(objectsToActivate)) return Log::Warning(this, "{}: newValue out of bounds", Name());
    for (int i = 0; i < std::ssize(objectsToActivate); ++i) {
        if (i != index && objectsToActivate[i]) objectsToActivate[i]->SetActive(false);
    }
    if (index < 0) return Log::Error(this, "{}: the index {} is negative", Name(), index);
    if (objectsToActivate[index]) objectsToActivate[index]->SetActive(true);
}

void MaterialToggle::Describe(Type<MaterialToggle>& type) {
    type.Field("status", &MaterialToggle::variable);
    type.Field("onMaterial", &MaterialToggle::onMaterial);
    type.Field("offMaterial", &MaterialToggle::offMaterial);
    type.Field("targetRenderer", &MaterialToggle::targetRenderer);
}

void MaterialToggle::ValueChanged(bool on) {
    if (targetRenderer) targetRenderer->SetSharedMaterial(on ? onMaterial : offMaterial);
}

void MultiBoolChecker::BoolVarAndState::Describe(Type<BoolVarAndState>& type) {
    type.Field("boolVar", &BoolVarAndState::boolVar).Required();
    type.Field("designatedState", &BoolVarAndState::designatedState);
}

void MultiBoolChecker::Describe(Type<MultiBoolChecker>& type) {
    type.Field("checkOnChange", &MultiBoolChecker::checkOnChange)
        .Tooltip(
            "Checks the states immediatly when change happens. If FALSE, CheckState method must be called manually.");
    type.Field("boolVarsToCheck", &MultiBoolChecker::boolVarsToCheck)
        .Tooltip("Array of BoolVars and the states they must have to trigger the state change of BoolVarsToSet.");
    type.Field("boolVarsToSet", &MultiBoolChecker::boolVarsToSet)
        .Tooltip(
            "The BoolVars to set to their designated states once all boolVarsToCheck have assumed their designated "
            "states.");
    type.Operation("CheckState", &MultiBoolChecker::CheckState);
}

// Subscribes without checking the present values, so the first check comes with a change or a
// direct call to CheckState.
void MultiBoolChecker::OnEnable() {
    if (!checkOnChange) return;
    for (const auto& [var, state] : boolVarsToCheck) {
        if (var) var->onValueChanged.Subscribe(this, &MultiBoolChecker::CheckState);
    }
}

void MultiBoolChecker::OnDisable() {
    // Doesn't ask checkOnChange, so subscriptions are removed even if the flag was cleared while
    // the component was enabled.
    for (const auto& [var, state] : boolVarsToCheck) {
        if (var) var->onValueChanged.UnsubscribeAll(this);
    }
}

void MultiBoolChecker::CheckState() {
    for (const auto& [var, state] : boolVarsToCheck) {
        // One mismatch is enough to stop. Empty entries are passed over, so a list without
        // variables counts as fulfilled and the setting goes ahead. Nothing is set back when the
        // states no longer match.
        if (var && var->Value() != state) return;
    }
    for (const auto& [var, state] : boolVarsToSet) {
        if (var) var->ChangeValue(state);
    }
}

void SyncVarResetter::Describe(Type<SyncVarResetter>& type) {
    type.Base<SyncVarLists>();
    type.Operation("DoReset", &SyncVarResetter::DoReset);
}

void SyncVarResetter::DoReset() {
    Log::Info("Resetting SyncVars");
    const auto reset = [](const auto& vars) {
        for (const auto& var : vars) {
            // Goes through ChangeValue, so a variable already at its default raises no event,
            // while the others notify their listeners. A variable that is also networked is
            // thereby sent to the other players.
            if (var) var->SetToDefaultValue();
        }
    };
    reset(boolSyncVars);
    reset(intSyncVars);
    reset(floatSyncVars);
    reset(stringSyncVars);
    reset(vector3SyncVars);
    reset(quaternionSyncVars);
}

}  // namespace Orvane::Common::SyncVars
