#pragma once

#include "engine/net/SharedHold.h"
#include "interaction/grab/Grabbable.h"
#include "sdk/Prelude.h"

namespace Quendral::Orvane {

/// Whether a hand places it, as opposed to pulling it along through the physics.
bool IsHeldKinematically(const Tavorin::Grabbable& grabbable);

/// A grab of an interaction `Grabbable` on the engine's one road for shared holds: the hand that closes asks for the
/// authority, a hand whose object another peer took lets go, and the body gets what its grab type needs once the
/// authority has come. Whatever reaches the authority (an identity, a network object) is handed in; how a release
/// gives it back is the caller's `ReleaseRule`.
class GrabAuthority {
public:
    void Connect(Tavorin::Grabbable& grabbable, AuthorityAccess access);

    /// From the grabbable's `OnGrabbed`, before the object follows the hand.
    void Grabbed();
    /// From a change of the authority. True when the hand was made to let go.
    bool AuthorityChanged();
    /// From the grabbable's `OnReleased`.
    void Released(ReleaseRule rule);

    const SharedHold& Hold() const { return hold; }

private:
    Ref<Tavorin::Grabbable> grabbable;
    SharedHold hold;
};

}  // namespace Quendral::Orvane
