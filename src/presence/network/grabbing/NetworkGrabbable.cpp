#include "presence/network/grabbing/NetworkGrabbable.h"

#include "engine/net/NetworkRigidBody.h"
#include "sync/SharedAuthorityExtensions.h"

namespace XR::Shared::Grabbing {

void NetworkGrabber::Describe(Type<NetworkGrabber>& type) {
    type.Base<NetworkComponent>();
}

void NetworkGrabber::OnSpawned() {
    hand = GetComponentInParent<IGrabbingNetworkHand>(Inactive::Include);
    if (!hand || !hand->IsLocalNetworkRig()) return;
    const Ref<IGrabbingHardwareHand> hardwareHand = hand->LocalGrabbingHand();
    if (!hardwareHand) return;
    const auto grabber = hardwareHand.As<Component>()->GetComponentInChildren<Grabber>(Inactive::Include);
    if (grabber) grabber->networkGrabber = this;
}

void NetworkGrabbable::Describe(Type<NetworkGrabbable>& type) {
    type.Base<NetworkComponent>();
    type.Field("CurrentGrabber", &NetworkGrabbable::CurrentGrabber).OnChange(&NetworkGrabbable::OnGrabberChanged);
    type.Field("LocalPositionOffset", &NetworkGrabbable::LocalPositionOffset);
    type.Field("LocalRotationOffset", &NetworkGrabbable::LocalRotationOffset);
    type.Field("onDidGrab", &NetworkGrabbable::onDidGrab);
    type.Field("onDidUngrab", &NetworkGrabbable::onDidUngrab);
    type.Field("extrapolateWhileTakingAuthority", &NetworkGrabbable::extrapolateWhileTakingAuthority)
        .Header("Advanced options");
}

void NetworkGrabbable::OnCreate() {
    FindParts();
    if (grabbable) return;
    Log::Error(this, "NetworkGrabbable requires a Grabbable");
    grabbable = Owner().AddComponent<Grabbable>();
}

void NetworkGrabbable::FindParts() {
    networkTransform = GetComponent<NetworkTransform>();
    networkRigidbody = GetComponent<NetworkRigidBody>();
    grabbable = GetComponent<Grabbable>();
}

void NetworkGrabbable::OnSpawned() {
    // An inactive object spawns before it is created.
    if (!grabbable) FindParts();
    if (networkRigidbody && grabbable) grabbable->expectedIsKinematic = networkRigidbody->IsKinematicInState();
    hold.SetAuthority(AuthorityAccess::Of(Ref<NetworkComponent>(this)));
    Runner()->OnPlayerLeft.Subscribe(this, &NetworkGrabbable::OnPlayerLeft);
}

// An object whose holder left the session would stay frozen for everyone: one of those who remain takes it.
void NetworkGrabbable::OnPlayerLeft(PlayerId) {
    ::Xr::Shared::SharedAuthorityExtensions::EnsureAuthorityIsAttributed(NetObject());
}

// The holder's hand is gone with its player: the authority lets go for it, so that the object falls or rests for all.
bool NetworkGrabbable::HolderHasLeft() const {
    return !CurrentGrabber && CurrentGrabber.Networked::Get() != NetworkComponentId();
}

Task<> NetworkGrabbable::LocalGrab() {
    if (!IsSpawned()) {
        // Not in a session (yet): the grab is this peer's alone, as for an object without a network part.
        grabbable->DidGrab();
        co_return;
    }
    const Ref<Grabber> grabber = grabbable->currentGrabber;
    co_await hold.TakeAndAwait(grabber, {grabbable->localPositionOffset, grabbable->localRotationOffset});
    if (IsDestroyed() || !IsSpawned()) co_return;
    LocalPositionOffset = hold.Offset().position;
    LocalRotationOffset = hold.Offset().rotation;
    // A hand that let go meanwhile publishes no holder.
    const Ref<Grabber> holder = hold.Holder().As<Grabber>();
    CurrentGrabber = holder ? holder->networkGrabber : nullptr;
}

// The authority stays with the peer that let go: a thrown body flies as that peer computes it.
void NetworkGrabbable::LocalUngrab() {
    hold.LetGo({.stayKept = true});
    if (!IsSpawned()) return grabbable->DidUngrab();
    CurrentGrabber = nullptr;
}

void NetworkGrabbable::OnGrabberChanged() {
    HandleGrabberChange(CurrentGrabber.Previous());
}

void NetworkGrabbable::HandleGrabberChange(Ref<NetworkGrabber> previousGrabber) {
    // The id and not the reference: a holder who has left still has to let go.
    const bool hadGrabber = previousGrabber || bool(CurrentGrabber.Networked::Previous());
    if (hadGrabber) DidUngrab();
    if (CurrentGrabber) DidGrab();
}

void NetworkGrabbable::DidGrab() {
    grabbable->DidGrab();
    onDidGrab.Raise(CurrentGrabber.Get());
}

void NetworkGrabbable::DidUngrab() {
    grabbable->DidUngrab();
    onDidUngrab.Raise();
}

void NetworkGrabbable::OnNetworkTick() {
    if (!HasStateAuthority()) return;
    if (HolderHasLeft()) CurrentGrabber = nullptr;
    if (!IsGrabbed()) return;
    grabbable->Follow(Owner(), CurrentGrabber->Owner(), LocalPositionOffset, LocalRotationOffset);
}

void NetworkGrabbable::OnNetworkRender() {
    if (hold.IsTakingAuthority() && extrapolateWhileTakingAuthority) return ExtrapolateWhileTakingAuthority();
    if (!IsGrabbed() || !CurrentGrabber->hand) return;
    grabbable->Follow(Drawn(), CurrentGrabber->hand->InterpolationTarget(), LocalPositionOffset, LocalRotationOffset);
}

void NetworkGrabbable::ExtrapolateWhileTakingAuthority() {
    const Ref<Grabber> grabber = hold.Holder().As<Grabber>();
    if (!grabber || !grabber->networkGrabber || !grabber->networkGrabber->hand) return;
    grabbable->Follow(Drawn(), grabber->networkGrabber->hand->InterpolationTarget(), hold.Offset().position,
                      hold.Offset().rotation);
}

SceneObject& NetworkGrabbable::Drawn() const {
    return networkTransform ? networkTransform->InterpolationTarget() : Owner();
}

}  // namespace XR::Shared::Grabbing
