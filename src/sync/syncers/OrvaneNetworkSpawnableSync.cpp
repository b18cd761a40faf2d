/*
 * Replicates objects that one peer spawns or despawns at run time. A local spawn creates a syncer,
 * whose Setup records the ids, template and pose before the spawn completes. On arrival, the
 * authority spawns the syncers for the object's components, while other peers build their own copy
 * and give it the same ids. A local despawn finds the syncer by the identity's id, takes its
 * authority and despawns it, and OnDespawned then clears up on each side.
 */
#include "sync/syncers/OrvaneNetworkSpawnableSync.h"

#include "sync/SharedAuthorityExtensions.h"
#include "sync/fsm/FsmNetworkSync.h"
#include "sync/syncers/OrvaneNetworkActiveStateSync.h"
#include "sync/syncers/SyncerSpawners.h"

namespace Orvane {
namespace {

using SpawnController = OrvaneNetworkRuntimeSpawnController;
using Sync::OrvaneNetworkSpawnableSync;

constexpr float despawnWaitTime = 5;

/// False if the object is still there because its holder would not let go.
Task<bool> TakeAndDespawn(Ref<NetworkObject> object) {
    // Authority is needed before the despawn, and another peer may hold it, so this can wait for
    // up to despawnWaitTime.
    if (co_await WaitForStateAuthority(object, despawnWaitTime)) object->Runner()->Despawn(object);
    // An object that disappeared during the wait counts as despawned, whoever removed it.
    co_return !object || !object->IsSpawned();
}

template <class Syncer>
void DespawnSyncersOf(std::uint32_t netId) {
    for (const auto& syncer : FindAll<Syncer>()) {
        // The task is not awaited: the loop goes on to the next syncer while this one waits for
        // authority.
        if (syncer->IsSpawned() && syncer->NetworkId() == netId) TakeAndDespawn(syncer->NetObject());
    }
}

}  // namespace

void OrvaneNetworkSpawnableSync::Describe(Type<OrvaneNetworkSpawnableSync>& type) {
    using Self = OrvaneNetworkSpawnableSync;
    type.Field("networkIdSync", &Self::networkIdSync);
    type.Field("pooledComponentIdSync", &Self::pooledComponentIdSync);
    type.Field("spawnableIdSync", &Self::spawnableIdSync);
    type.Field("positionSync", &Self::positionSync);
    type.Field("rotationSync", &Self::rotationSync);
}

void OrvaneNetworkSpawnableSync::Setup(OrvaneNetworkIdentity& identity) {
    spawnable = identity.GetComponent<OrvaneNetworkSpawnable>();
    if (!spawnable) return Log::Error(this, "Spawnable is null!");
    // The new id goes both into the networked property and to the local object. RemoteSetup hands
    // the same value to the copies, which lets a lookup by id find the matching object on each
    // peer.
    networkIdSync = OrvaneNetworkIdentity::GenerateUniqueID();
    identity.SpawnedDuringRuntime(networkIdSync);
    // Generated even if the object has no pooled component; in that case neither this method nor
    // RemoteSetup applies it.
    pooledComponentIdSync = OrvaneNetworkPooledComponent::GenerateUniqueID();
    if (const auto pooled = identity.GetComponent<OrvaneNetworkPooledComponent>())
        pooled->SpawnedDuringRuntime(pooledComponentIdSync);
    spawnableIdSync = spawnable->spawnableId;
    positionSync = identity.Owner().Position();
    rotationSync = identity.Owner().Rotation();
}

// Runs on the authority only, so each component syncer is spawned once and not once per peer. A
// kind of syncer is requested only if the identity has a component for it.
void OrvaneNetworkSpawnableSync::SpawnComponentSyncers() {
    const auto identity = OrvaneNetworkIdentity::GetByID(networkIdSync);
    if (!identity) return Log::Error(this, "Identity is null! Could not find ID: {}", NetworkIdSync());
    Owner().SetName("Spawnable-SYNCER - " + identity->Name());
    if (identity->GetComponent<OrvaneNetworkComponent>())
        FindFirst<OrvaneNetworkComponentSyncSpawner>()->SpawnStuffDuringRuntime(identity);
    if (identity->GetComponent<OrvaneNetworkFsm>())
        FindFirst<FsmNetworkSyncSpawner>()->SpawnStuffDuringRuntime(identity);
    if (identity->GetComponent<IOrvaneNetworkVariable>())
        FindFirst<OrvaneNetworkVariableSyncSpawner>()->SpawnStuffDuringRuntime(identity);
    // An active state gets a slot in a table shared with other objects, not a syncer of its own.
    if (const auto state = identity->GetComponent<OrvaneNetworkActiveState>()) {
        FindFirst<OrvaneNetworkActiveStateSyncSpawner>()->SpawnStuffDuringRuntime(state);
    }
}

// Builds the local copy from the networked properties alone. Nothing is created if no controller
// knows the template.
void OrvaneNetworkSpawnableSync::RemoteSetup() {
    const auto controller = SpawnController::GetSpawnControllerForPrefab(spawnableIdSync);
    if (!controller) return;
    const auto identity =
        controller->SpawnPrefabRemote(controller->prefabTable->Find(spawnableIdSync), {positionSync, rotationSync});
    if (!identity) return;
    // Component syncers look for their identity by this id. One that arrives before the copy
    // exists retries after pauses of 0.1, 1 and 5 seconds, so the copy has about 6.1 seconds to
    // appear.
    identity->SpawnedDuringRuntime(networkIdSync);
    if (const auto pooled = identity->GetComponent<OrvaneNetworkPooledComponent>())
        pooled->SpawnedDuringRuntime(pooledComponentIdSync);
}

void OrvaneNetworkSpawnableSync::OnDespawned() {
    // When the session ends, or the scene with it, the others still need the object and its syncers.
    if (!Runner() || !Runner()->IsRunning() || !Runner()->IsActiveAndEnabled()) return;
    // The authority removes the component syncers, which are network objects and so disappear for
    // everyone. The other peers remove just their local copy below.
    if (HasStateAuthority()) return DespawnComponentSyncers();
    if (const auto controller = SpawnController::GetSpawnControllerForPrefab(spawnableIdSync)) {
        controller->DespawnOrvaneNetworkSpawnableRemote(OrvaneNetworkIdentity::GetByID(networkIdSync));
    } else {
        Log::Error(this,
                   "Spawnable not found in any prefab table referenced in any OrvaneNetworkRuntimeSpawnController!");
    }
}

// Active-state syncers are left out because one of them serves many objects and must outlive this
// one.
void OrvaneNetworkSpawnableSync::DespawnComponentSyncers() {
    DespawnSyncersOf<Sync::OrvaneNetworkComponentSync>(networkIdSync);
    DespawnSyncersOf<Sync::OrvaneNetworkVariableSync>(networkIdSync);
    DespawnSyncersOf<FsmNetworkSync>(networkIdSync);
}

void OrvaneNetworkSpawnableSyncSpawner::Describe(Type<OrvaneNetworkSpawnableSyncSpawner>& type) {
    type.Field("orvaneNetworkSpawnableSyncPrefab", &OrvaneNetworkSpawnableSyncSpawner::orvaneNetworkSpawnableSyncPrefab)
        .Required();
}

void OrvaneNetworkSpawnableSyncSpawner::OnStart() {
    RoomEvents::OnRoomLoaded().Subscribe(this, &OrvaneNetworkSpawnableSyncSpawner::ConnectRuntimeSpawners);
}

void OrvaneNetworkSpawnableSyncSpawner::ConnectRuntimeSpawners() {
    for (const auto& controller : FindAll<SpawnController>()) {
        // Room loads can repeat, so old subscriptions go first. A controller subscribed twice
        // would get two syncers for each object it spawns.
        controller->onLocallySpawned.UnsubscribeAll(this);
        controller->onLocallyDespawned.UnsubscribeAll(this);
        controller->onLocallySpawned.Subscribe(this, &OrvaneNetworkSpawnableSyncSpawner::OnLocallySpawned);
        controller->onLocallyDespawned.Subscribe(this, &OrvaneNetworkSpawnableSyncSpawner::OnLocallyDespawned);
    }
}

void OrvaneNetworkSpawnableSyncSpawner::OnLocallySpawned(Ref<OrvaneNetworkIdentity> identity) {
    if (!identity) return Log::Error(this, "Identity is null.");
    // Captures the identity by reference, so the callback has to run before this method returns.
    const auto setUp = [&](NetworkObject& object) {
        object.GetComponent<OrvaneNetworkSpawnableSync>()->Setup(*identity);
    };
    FindFirst<NetworkRunner>()->Spawn(orvaneNetworkSpawnableSyncPrefab, {.beforeSpawned = setUp});
}

Routine OrvaneNetworkSpawnableSyncSpawner::OnLocallyDespawnedRoutine(Ref<OrvaneNetworkIdentity> identity) {
    if (!identity) co_return Log::Error(this, "Identity is null.");
    for (const auto& syncer : FindAll<OrvaneNetworkSpawnableSync>()) {
        // Unspawned syncers are passed over before their networked id is read.
        if (!syncer->IsSpawned() || syncer->NetworkIdSync() != identity->netId) continue;
        // The identity is not used after this wait, so it may be destroyed in the meantime.
        if (!co_await TakeAndDespawn(syncer->NetObject()))
            Log::Error(this, "Could not get state authority for despawning.");
        co_return;
    }
}

}  // namespace Orvane
