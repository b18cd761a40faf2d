#pragma once

#include "engine/net/NetworkComponent.h"
#include "sync/Prelude.h"

namespace Orvane::Demo {

/// What both kinds of network socket share: the id of the network object that they hold.
class SharedSocket : public NetworkComponent {
public:
    static void Describe(Type<SharedSocket>& type);

    void SyncOnItemReleased();

protected:
    /// Takes the socket's authority and publishes `HeldObject()`.
    Task<> ShareHeldObject();
    /// Asks the socket's state authority to release what it holds.
    void RequestRelease() { CallRemote(&SharedSocket::RPC_Release); }

    Ref<NetworkObject> snappedNetworkObject;

private:
    virtual Ref<Component> HeldObject() const = 0;
    virtual void ExtReleaseObject() = 0;
    /// On peers without authority: the socket now holds `snappedNetworkObject`, or nothing.
    virtual void OnRemoteSnap() = 0;
    virtual void OnRemoteRelease() = 0;

    void OnSnappedObjectChanged();
    void RPC_Release();

    Networked<NetworkId> SnappedObjectSync;
};

}  // namespace Orvane::Demo
