/*
 * Translates grabs and releases into requests to GrabAuthority, which takes the object's state
 * authority and gives it back. OnStart connects it before subscribing, so that the first grab
 * already finds it wired. Changes of authority are passed on to it from OnStateAuthorityChanged.
 */
#include "sync/sockets/NetworkGrabbableSync.h"

#include "engine/core/Text.h"
#include "engine/physics/RigidBody.h"

namespace Orvane::Sync {

namespace {

/// Long enough for the last pose to reach the others before another peer may take the object without asking.
constexpr double giveBackAfterSeconds = 0.1;

}  // namespace

void NetworkGrabbableSync::OnStart() {
    authority.Connect(grabbable(), AuthorityAccess::Of(Ref<NetworkComponent>(this)));
    grabbable().OnGrabbed.Subscribe(this, &NetworkGrabbableSync::OnBeforeGrab);
    grabbable().OnReleased.Subscribe(this, &NetworkGrabbableSync::OnReleased);
}

void NetworkGrabbableSync::LogKinematic() const {
    if (const auto body = grabbable().connectedRigidbody)
        Log::Info("Rigidbody is kinematic: {}", ToText(body->IsKinematic()));
}

void NetworkGrabbableSync::OnBeforeGrab() {
    if (!IsSpawned()) return;
    // Read before Grabbed, which may change the answer.
    const bool asks = !HasStateAuthority();
    if (asks) LogKinematic();
    authority.Grabbed();
    if (asks) Log::Info(this, "Ownership requested.");
}

void NetworkGrabbableSync::OnStateAuthorityChanged() {
    if (HasStateAuthority()) {
        Log::Info(this, "Got Ownership within seconds: {}",
                  ToText(static_cast<float>(authority.Hold().SecondsSinceRequest())));
    } else {
        Log::Info(this, "Lost ownership, releasing the object from the controller.");
    }
    LogKinematic();
    authority.AuthorityChanged();
}

void NetworkGrabbableSync::OnReleased() {
    Log::Info(this, "Released.");
    LogKinematic();
    const bool staysPut = IsHeldKinematically(grabbable()) && grabbable().connectedRigidbody->IsKinematic();
    // A body that is not kinematic may still fall or fly, so the peer that let go keeps the
    // authority and goes on simulating it. An object that is inactive on release is not given back
    // either.
    const bool givesBack = staysPut && Owner().ActiveInHierarchy();
    if (givesBack) Log::Info(this, "Giving ownership back.");
    authority.Released({.giveBack = givesBack, .giveBackAfter = giveBackAfterSeconds});
}

}  // namespace Orvane::Sync
