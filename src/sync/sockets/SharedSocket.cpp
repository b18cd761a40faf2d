/*
 * Shares which object a socket holds as one networked id, where the null id means empty. The
 * authority writes it through ShareHeldObject and SyncOnItemReleased; on other peers the change
 * calls OnRemoteSnap or OnRemoteRelease of the derived socket.
 */
#include "sync/sockets/SharedSocket.h"

#include "engine/net/NetworkRunner.h"
#include "sync/SharedAuthorityExtensions.h"

namespace Orvane::Demo {

void SharedSocket::Describe(Type<SharedSocket>& type) {
    type.Field("SnappedObjectSync", &SharedSocket::SnappedObjectSync).OnChange(&SharedSocket::OnSnappedObjectChanged);
    type.Operation("SyncOnItemReleased", &SharedSocket::SyncOnItemReleased);
    type.Operation("ExtReleaseObject", &SharedSocket::ExtReleaseObject);
    DescribeRemoteCall(type, &SharedSocket::RPC_Release, CallTo::StateAuthority);
}

void SharedSocket::SyncOnItemReleased() {
    if (IsSpawned()) SnappedObjectSync = NetworkId();
}

Task<> SharedSocket::ShareHeldObject() {
    if (!IsSpawned()) co_return Log::Warning(this, "No NetworkObject found! Offline? Missing Component?");
    co_await WaitForStateAuthority(NetObject());
    // Asked again after the wait, since the item may have been removed or the socket despawned by
    // then.
    const auto held = IsSpawned() ? HeldObject() : nullptr;
    const auto object = held ? held->GetComponent<NetworkObject>() : nullptr;
    if (object) SnappedObjectSync = object->NetId();
}

void SharedSocket::OnSnappedObjectChanged() {
    // The authority made the change itself and has already acted on it.
    if (HasStateAuthority()) return;
    const NetworkId id = SnappedObjectSync;
    Log::Info("Newval: {0}", id.ToString());
    // Stored before OnRemoteSnap, which reads it without a test.
    snappedNetworkObject = Runner()->Find(id);
    if (!id) return OnRemoteRelease();
    if (!snappedNetworkObject) return Log::Warning(this, "SnappedNetworkObject Reference not found!");
    OnRemoteSnap();
}

void SharedSocket::RPC_Release() {
    Log::Info("NetworkSnapField({}): RPC_Release", Name());
    ExtReleaseObject();
}

}  // namespace Orvane::Demo
