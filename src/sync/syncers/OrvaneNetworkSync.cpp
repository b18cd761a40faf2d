#include "sync/syncers/OrvaneNetworkSync.h"

namespace Orvane::Sync {

void InstallAuthorityHooks(NetworkComponent& syncer, OrvaneNetworkIdentity& identity) {
    if (identity.requestAuthorityDelegate)
        Log::Error(&syncer, "requestAuthorityDelegate is already set - this should noch happen!");
    const Ref<NetworkObject> object = syncer.NetObject();
    identity.requestAuthorityDelegate = {object.Get(), &NetworkObject::RequestStateAuthority};
    identity.clearAuthorityDelegate = {object.Get(), &NetworkObject::ReleaseStateAuthority};
    // Not tied to the syncer: once that is gone the answer is no, and not the yes of an empty hook.
    identity.checkAuthorityDelegate = [object] { return object && object->HasStateAuthority(); };
}

}  // namespace Orvane::Sync
