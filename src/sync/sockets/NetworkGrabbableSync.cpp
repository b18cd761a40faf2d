#include "sync/sockets/NetworkGrabbableSync.h"

#include "engine/core/Text.h"
#include "engine/physics/RigidBody.h"
#include "sdk/adapters/InteractableAdapters.h"

namespace Orvane::Sync {

void NetworkGrabbableSync::OnStart() {
    grabbable().OnGrabbed.Subscribe(this, &NetworkGrabbableSync::OnBeforeGrab);
    grabbable().OnReleased.Subscribe(this, &NetworkGrabbableSync::OnReleased);
}

void NetworkGrabbableSync::LogKinematic() const {
    if (const auto body = grabbable().connectedRigidbody)
        Log::Info("Rigidbody is kinematic: {}", ToText(body->IsKinematic()));
}

void NetworkGrabbableSync::OnBeforeGrab() {
    if (!IsSpawned() || HasStateAuthority()) return;
    LogKinematic();
    NetObject()->RequestStateAuthority();
    requestOwnershipTime = Time::Now();
    Log::Info(this, "Ownership requested.");
}

void NetworkGrabbableSync::OnStateAuthorityChanged() {
    if (HasStateAuthority()) {
        Log::Info(this, "Got Ownership within seconds: {}",
                  ToText(static_cast<float>(Time::Now() - requestOwnershipTime)));
        LogKinematic();
        if (grabbable().IsGrabbed()) grabbable().connectedRigidbody->SetKinematic(IsHeldKinematically(grabbable()));
    } else {
        Log::Info(this, "Lost ownership, releasing the object from the controller.");
        LogKinematic();
        grabbable().ReleaseFromInteractor();
    }
}

void NetworkGrabbableSync::OnReleased() {
    Log::Info(this, "Released.");
    LogKinematic();
    StopAllRoutines();
    const bool staysPut = IsHeldKinematically(grabbable()) && grabbable().connectedRigidbody->IsKinematic();
    if (staysPut && Owner().ActiveInHierarchy()) StartRoutine(ClearOwnershipNextFrame());
}

Routine NetworkGrabbableSync::ClearOwnershipNextFrame() {
    Log::Info(this, "Giving ownership back.");
    co_await Seconds(0.1);
    if (IsSpawned() && !grabbable().IsGrabbed()) NetObject()->ReleaseStateAuthority();
}

}  // namespace Orvane::Sync
