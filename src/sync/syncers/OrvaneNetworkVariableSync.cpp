/*
 * Shares the float, int, bool and string variables of one identity, each through its own networked
 * property and change handler. Write publishes all four after gaining authority, and
 * NetworkToLocal applies all four.
 */
#include "sync/syncers/OrvaneNetworkVariableSync.h"

#include "sync/SharedAuthorityExtensions.h"

namespace Orvane::Sync {

void OrvaneNetworkVariableSync::Describe(Type<OrvaneNetworkVariableSync>& type) {
    using Self = OrvaneNetworkVariableSync;
    type.Base<OrvaneNetworkSync>();
    type.Field("networkFloatSync", &Self::networkFloatSync).OnChange(&Self::OnNetworkFloatChanged);
    type.Field("networkIntSync", &Self::networkIntSync).OnChange(&Self::OnNetworkIntChanged);
    type.Field("networkBoolSync", &Self::networkBoolSync).OnChange(&Self::OnNetworkBoolChanged);
    type.Field("networkStringSync", &Self::networkStringSync).OnChange(&Self::OnNetworkStringChanged);
}

void OrvaneNetworkVariableSync::ConnectTo(OrvaneNetworkIdentity& identity) {
    // A second connection is refused before the name, hooks or delegates are touched.
    if (IsConnected()) return Log::Error(this, "OrvaneNetworkVariableSync is already connected!");
    Owner().SetName("VARIABLE-SYNCER - " + identity.Name());
    OrvaneNetworkSync::ConnectTo(identity);
}

Task<> OrvaneNetworkVariableSync::Write() {
    if (!co_await WaitForStateAuthority(NetObject())) {
        // If the syncer was despawned during the wait, giving up is expected and not logged.
        if (IsSpawned()) Log::Error(this, "Failed to get state authority");
        co_return;
    }
    Publish<OrvaneNetworkFloat>(networkFloatSync);
    Publish<OrvaneNetworkInt>(networkIntSync);
    Publish<OrvaneNetworkBool>(networkBoolSync);
    Publish<OrvaneNetworkString>(networkStringSync);
}

// Calls the handlers directly, since the values may have arrived before the identity was found and
// would then bring no further change event.
void OrvaneNetworkVariableSync::NetworkToLocal() {
    OnNetworkFloatChanged();
    OnNetworkIntChanged();
    OnNetworkBoolChanged();
    OnNetworkStringChanged();
}

}  // namespace Orvane::Sync
