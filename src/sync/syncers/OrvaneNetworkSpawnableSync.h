#pragma once

#include "engine/net/NetworkComponent.h"
#include "sdk/spawning/RuntimeSpawning.h"
#include "sync/Prelude.h"

namespace Orvane::Sync {

/// Makes an object that one peer spawned at run time exist on all of them, with the same ids, until it is despawned.
class OrvaneNetworkSpawnableSync : public NetworkComponent {
public:
    static void Describe(Type<OrvaneNetworkSpawnableSync>& type);

    /// On the spawning peer, before the spawn completes: gives the object its ids and records its template and pose.
    void Setup(OrvaneNetworkIdentity& identity);
    std::uint32_t NetworkIdSync() const { return networkIdSync; }

private:
    void OnSpawned() override { HasStateAuthority() ? SpawnComponentSyncers() : RemoteSetup(); }
    void OnDespawned() override;
    void SpawnComponentSyncers();
    void RemoteSetup();
    void DespawnComponentSyncers();

    Ref<OrvaneNetworkSpawnable> spawnable;
    Networked<std::uint32_t> networkIdSync, pooledComponentIdSync;
    Networked<SpawnableId> spawnableIdSync;
    Networked<Quantised<Vec3>> positionSync;
    Networked<Quantised<Quat>> rotationSync;
};

}  // namespace Orvane::Sync

namespace Orvane {

/// Listens to the room's spawn controllers, and spawns or despawns a spawnable syncer for each of their objects.
class OrvaneNetworkSpawnableSyncSpawner : public Component {
public:
    static void Describe(Type<OrvaneNetworkSpawnableSyncSpawner>& type);

    Shared<Template> orvaneNetworkSpawnableSyncPrefab;

private:
    void OnStart() override;
    void ConnectRuntimeSpawners();
    void OnLocallySpawned(Ref<OrvaneNetworkIdentity> identity);
    void OnLocallyDespawned(Ref<OrvaneNetworkIdentity> identity) { StartRoutine(OnLocallyDespawnedRoutine(identity)); }
    Routine OnLocallyDespawnedRoutine(Ref<OrvaneNetworkIdentity> identity);
};

}  // namespace Orvane
