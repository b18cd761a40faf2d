/*
 * Forwards questions and requests about a shared object to its replica, and answers with nobody,
 * none, null or false while there is none. Destroying the object also ends the binding from this
 * side.
 */
#include "engine/net/NetworkObject.h"

#include "engine/net/client/Replicator.h"

namespace engine {

void NetworkObject::Describe(Type<NetworkObject>& type) {
    type.Field("registerWhenInactive", &NetworkObject::registerWhenInactive);
    type.Operation("RequestStateAuthority", &NetworkObject::RequestStateAuthority);
    type.Operation("ReleaseStateAuthority", &NetworkObject::ReleaseStateAuthority);
}

NetworkId NetworkObject::NetId() const {
    return replica ? replica->Id() : NetworkId();
}

Ref<NetworkRunner> NetworkObject::Runner() const {
    return replica ? &replica->Session().Runner() : nullptr;
}

PlayerId NetworkObject::StateAuthority() const {
    return replica ? replica->Holder() : PlayerId();
}

bool NetworkObject::HasStateAuthority() const {
    return replica && replica->IsHeld();
}

// Only asks. `HasStateAuthority` stays false until the replica counts as held, so a caller that
// needs the authority has to wait for it, as `AcquireStateAuthority` does.
void NetworkObject::RequestStateAuthority() {
    if (replica) replica->Request();
}

void NetworkObject::ReleaseStateAuthority() {
    if (replica) replica->Release();
}

PlayerId NetworkObject::InputAuthority() const {
    return replica ? replica->InputAuthority() : PlayerId();
}

bool NetworkObject::HasInputAuthority() const {
    return replica && replica->InputAuthority() == replica->Session().LocalPlayer();
}

void NetworkObject::AssignInputAuthority(PlayerId player) {
    if (replica) replica->AssignInputAuthority(player);
}

void NetworkObject::OnDestroy() {
    if (!replica) return;
    // Comes before `Unbind`, while the replica still has the object whose last writes are to be
    // committed.
    replica->CommitAndSettle();
    replica->Unbind();
}

}  // namespace engine
