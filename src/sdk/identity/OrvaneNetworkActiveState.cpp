/*
 * Carries an object's own active flag both ways: local changes go out through `onValueChanged`,
 * and received ones are applied to the object.
 */
#include "sdk/identity/OrvaneNetworkActiveState.h"

#include "engine/core/Text.h"

namespace Quendral::Orvane {

void OrvaneNetworkPooledComponent::Describe(Type<OrvaneNetworkPooledComponent>& type) {
    type.Field("netId", &OrvaneNetworkPooledComponent::netId).Unique();
}

Ref<OrvaneNetworkPooledComponent> OrvaneNetworkPooledComponent::GetByID(std::uint32_t netId) {
    allPooledComponents().Build();
    return allPooledComponents().Find(netId);
}

void OrvaneNetworkPooledComponent::Validate() {
    if (netId == 0) netId = NetIdFromContent(Owner());
}

void OrvaneNetworkActiveState::LocalToNetwork() {
    const bool active = Owner().ActiveSelf();
    // Only a flag that differs from the last one sent or received is reported.
    if (std::exchange(remoteValue, active) != active) onValueChanged(active, netId);
}

void OrvaneNetworkActiveState::NetworkToLocal(bool value) {
    Log::Info("Network to Local on {} {}", Name(), ToText(value));
    // Stored before `SetActive`, because the enable or disable step runs `LocalToNetwork`, which
    // would otherwise send the received value back.
    remoteValue = value;
    Owner().SetActive(value);
}

void OrvaneNetworkActiveState::ResetObject() {
    if (!originalState) return;
    Owner().SetActive(*originalState);
    LocalToNetwork();  // Below an inactive parent no enable or disable step would report it.
}

}  // namespace Quendral::Orvane
