#pragma once

#include "engine/net/NetworkComponent.h"
#include "interaction/grab/Grabbable.h"
#include "sdk/adapters/GrabAuthority.h"
#include "sdk/identity/OrvaneNetworkComponent.h"
#include "sync/Prelude.h"

namespace Orvane::Sync {

/// Ties a grab to the state authority of the object's own network object, on the same road as the SDK's grabbable
/// adapter: grabbing takes it, losing it drops the object, and letting go of a kinematic one that stays put gives it
/// back a tenth of a second later. A network transform beside it carries the pose.
class NetworkGrabbableSync : public NetworkComponent {
public:
    static void Describe(Type<NetworkGrabbableSync>& type) { type.Requires<Tavorin::Grabbable>(); }

    Tavorin::Grabbable& grabbable() const { return _grabbable.Of(*this); }

private:
    void OnStart() override;
    void OnStateAuthorityChanged() override;
    void OnBeforeGrab();
    void OnReleased();
    void LogKinematic() const;

    Beside<Tavorin::Grabbable> _grabbable;
    GrabAuthority authority;
};

}  // namespace Orvane::Sync
