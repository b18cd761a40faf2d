#include "sdk/adapters/GrabAuthority.h"

#include "engine/physics/RigidBody.h"

namespace Quendral::Orvane {

bool IsHeldKinematically(const Tavorin::Grabbable& grabbable) {
    using enum Tavorin::Grabbable::GRAB_TYPE;
    return grabbable.grabType == INSTANTANEOUS || grabbable.grabType == KINEMATIC;
}

void GrabAuthority::Connect(Tavorin::Grabbable& target, AuthorityAccess access) {
    grabbable = target;
    hold.SetAuthority(std::move(access));
}

void GrabAuthority::Grabbed() {
    const Ref<Component> hand = grabbable->interactor;
    hold.Take(hand, hand ? HoldOffset::Between(hand->Owner(), grabbable->Owner()) : HoldOffset{});
}

bool GrabAuthority::AuthorityChanged() {
    if (!grabbable->IsGrabbed()) return false;
    // A grab that began before the hold was connected counts as held.
    const bool lost = hold.IsHeld() ? hold.LostAuthority() : !hold.HoldsAuthority();
    if (lost) {
        grabbable->ReleaseFromInteractor();
        return true;
    }
    // While the request was under way the transform held the body kinematic, and a force cannot move such a body.
    if (const Ref<RigidBody> body = grabbable->connectedRigidbody) body->SetKinematic(IsHeldKinematically(*grabbable));
    return false;
}

void GrabAuthority::Released(ReleaseRule rule) {
    hold.LetGo(rule);
}

}  // namespace Quendral::Orvane
