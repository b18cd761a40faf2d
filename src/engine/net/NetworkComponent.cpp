/*
 * Answers a network component's questions through the replica it is bound to, and hands its remote
 * calls to the same replica. While there is no replica the questions give an empty answer, but a
 * remote call throws. Input comes from one of two places: the session's own records on the peer
 * with input authority, or the object's `NetworkInput` on a holder that another player steers.
 */
#include "engine/net/NetworkComponent.h"

#include "engine/net/NetworkInput.h"
#include "engine/net/client/Replicator.h"

namespace engine {

Ref<NetworkObject> NetworkComponent::NetObject() const {
    return replica ? replica->Bound() : nullptr;
}

Ref<NetworkRunner> NetworkComponent::Runner() const {
    return replica ? &replica->Session().Runner() : nullptr;
}

NetworkComponentId NetworkComponent::NetId() const {
    return replica ? NetworkComponentId{replica->Id(), indexInObject} : NetworkComponentId();
}

bool NetworkComponent::HasStateAuthority() const {
    return replica && replica->IsHeld();
}

bool NetworkComponent::HasInputAuthority() const {
    return NetObject() && NetObject()->HasInputAuthority();
}

void NetworkComponent::SendCall(PlayerId player, std::type_index signature, detail::MethodKey method,
                                wire::Bytes arguments) {
    if (!replica) throw Error("A remote call can be made only while its object is spawned");
    // Keeps the replica alive until the call returns: the method also runs here at once, and may
    // despawn the very object it was called on.
    const Shared<Object> alive = replica->shared_from_this();
    replica->SendCall(*this, player, signature, method, std::move(arguments));
}

const std::any* NetworkComponent::FindInput(std::type_index record) const {
    // Input authority implies a bound object and so a replica, which is why `replica` is not
    // tested again.
    return HasInputAuthority() ? replica->Session().Input().Find(record) : nullptr;
}

const std::string* NetworkComponent::FindArrivedInput(std::string_view key) const {
    if (HasInputAuthority() || !HasStateAuthority()) return nullptr;
    const Ref<NetworkInput> carrier = NetObject()->GetComponent<NetworkInput>();
    return carrier ? carrier->Arrived(key) : nullptr;
}

}  // namespace engine
