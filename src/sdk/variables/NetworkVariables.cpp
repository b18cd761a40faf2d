/*
 * Holds a value that is shared over the network and raises events when it changes. With a send
 * delegate set, SetValue just parks the new value and calls the delegate; the value itself and the
 * events follow in NetworkToLocal. Without a delegate the change is applied locally at once.
 */
#include "sdk/variables/NetworkVariables.h"

#include "engine/core/Text.h"

namespace Quendral::Orvane {

template <class T>
void OrvaneNetworkVariableBase<T>::Describe(Type<OrvaneNetworkVariableBase>& type) {
    using Self = OrvaneNetworkVariableBase;
    type.template Requires<OrvaneNetworkIdentity>();
    type.Field("description", &Self::description);
    type.Field("invokeOnEnable", &Self::invokeOnEnable);
    type.Field("onValueChangedEvent", &Self::onValueChangedEvent);
    type.Property("value", &Self::Value, &Self::SetInitialValue);
    type.Operation("SetValue", &Self::SetValue);
}

template <class T>
void OrvaneNetworkVariableBase<T>::SetValue(T newValue) {
    Log::Info("Setting: {}", ToText(newValue));
    if (!Changed(newValue)) return;
    // The delegate takes no argument, so the value to send has to be stored here before it is
    // called.
    newSyncValue = newValue;
    sendUpdateDelegate ? LocalToNetwork() : LocalToLocal(newValue);
}

template <class T>
void OrvaneNetworkVariableBase<T>::LocalToNetwork() {
    sendUpdateDelegate();
    Log::Info(this, "<color=white>{}: Sent value update to {}</color>", name(), ToText(newSyncValue));
}

template <class T>
void OrvaneNetworkVariableBase<T>::LocalToLocal(T newValue) {
    // Assigned before the events, so that a listener reading the variable sees the new value.
    value = newSyncValue = newValue;
    Announce(newValue);
    Log::Info("<color=white>{}: Value changed locally to {}</color>", name(), ToText(value));
}

template <class T>
void OrvaneNetworkVariableBase<T>::NetworkToLocal(T newValue) {
    value = newSyncValue = newValue;
    Announce(newValue);
    // Authority is given up after the listeners have run.
    identity().ReleaseAuthority(0);
    Log::Info("<color=white>{}: Value changed by Network to {}</color>", name(), ToText(value));
}

template <class T>
void OrvaneNetworkVariableBase<T>::Announce(T newValue) {
    onValueChangedEvent.Raise(newValue);
    onValueChanged.Raise(newValue);
}

template <class T>
void OrvaneNetworkVariableBase<T>::OnEnable() {
    if (!invokeOnEnable) return;
    // Raised although nothing has changed, so that listeners can take over the present value.
    onValueChanged.Raise(value);
    onValueChangedEvent.Raise(value);
}

// The template bodies live in this source file, so other files link against these instantiations.
// A further value type needs its own line here.
template class OrvaneNetworkVariableBase<bool>;
template class OrvaneNetworkVariableBase<int>;
template class OrvaneNetworkVariableBase<float>;
template class OrvaneNetworkVariableBase<std::string>;

void OrvaneNetworkBool::Describe(Type<OrvaneNetworkBool>& type) {
    type.Base<OrvaneNetworkVariableBase>();
    type.Field("onValueChangedInvertedEvent", &OrvaneNetworkBool::onValueChangedInvertedEvent);
    type.Field("onTrueEvent", &OrvaneNetworkBool::onTrueEvent);
    type.Field("onFalseEvent", &OrvaneNetworkBool::onFalseEvent);
    type.Operation("ToggleValue", &OrvaneNetworkBool::ToggleValue);
}

void OrvaneNetworkBool::OnEnable() {
    OrvaneNetworkVariableBase::OnEnable();
    if (invokeOnEnable) (Value() ? onTrueEvent : onFalseEvent).Raise();
}

// Raises the two value events itself in place of the base version, to fit the inverted one in
// between. For true, listeners get true, then the inverted false, then true again, and onTrueEvent
// comes last.
void OrvaneNetworkBool::Announce(bool newValue) {
    onValueChangedEvent.Raise(newValue);
    onValueChangedInvertedEvent.Raise(!newValue);
    onValueChanged.Raise(newValue);
    (newValue ? onTrueEvent : onFalseEvent).Raise();
}

void OrvaneNetworkInt::Describe(Type<OrvaneNetworkInt>& type) {
    type.Base<OrvaneNetworkVariableBase>();
    type.Operation("Increment", &OrvaneNetworkInt::Increment);
    type.Operation("Decrement", &OrvaneNetworkInt::Decrement);
}

}  // namespace Quendral::Orvane
