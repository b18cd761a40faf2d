#pragma once

#include "engine/net/NetworkComponent.h"
#include "sdk/identity/OrvaneNetworkComponent.h"
#include "sync/Prelude.h"

namespace Orvane::Sync {

/// Makes the identity's authority that of the syncer's network object. The newest syncer of an identity wins.
void InstallAuthorityHooks(NetworkComponent& syncer, OrvaneNetworkIdentity& identity);

/// The base of the network objects that serve the `T` components of one identity. Its one networked property is the
/// identity's id, by which every peer finds the object to serve.
template <class T>
class OrvaneNetworkSync : public NetworkComponent {
public:
    static void Describe(Type<OrvaneNetworkSync>& type) {
        type.Field("OrvaneNetworkId", &OrvaneNetworkSync::OrvaneNetworkId)
            .OnChange(&OrvaneNetworkSync::OnNetworkIdChanged);
    }

    std::uint32_t NetworkId() const { return OrvaneNetworkId; }

    /// For the spawner, before the spawn completes.
    void InitNetId(OrvaneNetworkIdentity& identity) {
        OrvaneNetworkId = identity.netId;
        orvaneNetworkIdentity = identity;
    }

protected:
    /// Installs the hooks, and then publishes the local state or takes over the networked one.
    virtual void ConnectTo(OrvaneNetworkIdentity& identity) {
        InstallAuthorityHooks(*this, identity);
        orvaneNetworkSyncObjects = identity.GetComponents<T>();
        for (const auto& served : orvaneNetworkSyncObjects)
            served->sendUpdateDelegate = {this, &OrvaneNetworkSync::LocalToNetwork};
        HasStateAuthority() ? LocalToNetwork() : NetworkToLocal();
    }
    virtual void LocalToNetwork() = 0;
    virtual void NetworkToLocal() = 0;

    bool IsConnected() const { return !orvaneNetworkSyncObjects.empty(); }

    template <class U>
    Ref<U> FirstOfTypeOrDefault() const {
        for (const auto& served : orvaneNetworkSyncObjects) {
            if (const auto match = served.template As<U>()) return match;
        }
        return {};
    }

private:
    void OnSpawned() override {
        if (!HasStateAuthority()) return;
        if (NetworkId() == 0) return Log::Error(this, "OrvaneNetworkId is 0 on the master!");
        if (orvaneNetworkIdentity) ConnectTo(*orvaneNetworkIdentity);
    }

    void OnStateAuthorityChanged() override {
        if (orvaneNetworkIdentity) orvaneNetworkIdentity->NotifyAuthorityChangeListeners();
    }

    void OnNetworkIdChanged() {
        if (!orvaneNetworkIdentity) Setup();
    }

    void Setup() {
        orvaneNetworkIdentity = OrvaneNetworkIdentity::GetByID(NetworkId());
        if (orvaneNetworkIdentity) {
            Owner().SetName("SYNCER - " + orvaneNetworkIdentity->Name());
            ConnectTo(*orvaneNetworkIdentity);
        } else if (!RetrySetupRoutine) {
            RetrySetupRoutine = StartRoutine(RetrySetup());
        }
    }

    Routine RetrySetup() {
        for (const double pause : {0.1, 1.0, 5.0}) {
            co_await RealSeconds(pause);
            if (!orvaneNetworkIdentity) Setup();
            if (orvaneNetworkIdentity) co_return;
        }
        Log::Error(this, "Could not find OrvaneNetworkIdentity for netID: {}", NetworkId());
    }

    Networked<std::uint32_t> OrvaneNetworkId;
    std::vector<Ref<T>> orvaneNetworkSyncObjects;
    Ref<OrvaneNetworkIdentity> orvaneNetworkIdentity;
    RoutineHandle RetrySetupRoutine;
};

}  // namespace Orvane::Sync
