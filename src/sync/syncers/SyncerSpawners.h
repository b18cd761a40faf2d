/*
 * Gives each network identity that carries a served component a networked syncer object of its
 * own. SpawnStuff walks the scene when a new room has loaded; for an object made later, a caller
 * passes its identity to SpawnStuffDuringRuntime. Both end in SpawnAndConnect, which spawns the
 * template and ties the new object to the identity.
 */
#pragma once

#include "common/RoomEvents.h"
#include "engine/net/NetworkRunner.h"
#include "sdk/variables/NetworkVariables.h"
#include "sync/syncers/OrvaneNetworkComponentSync.h"
#include "sync/syncers/OrvaneNetworkVariableSync.h"

namespace Orvane {

/// Spawns one `Syncer` for every identity that has a `Served` on its object: for the whole room on its first user, and
/// later for each object made at run time.
template <class Syncer, class Served>
class SyncerSpawner : public Component {
public:
    void SpawnStuff() {
        // One syncer found means that the room has been served, so a later call adds no second
        // set.
        if (FindFirst<Syncer>()) return;
        const auto runner = FindFirst<NetworkRunner>();
        for (const auto& identity : FindAll<OrvaneNetworkIdentity>(Inactive::Include)) {
            if (identity->GetComponent<Served>()) SpawnAndConnect(*runner, *identity);
        }
    }

    // Unlike SpawnStuff it doesn't look for an existing syncer: a second call for the same
    // identity spawns a second one.
    void SpawnStuffDuringRuntime(Ref<OrvaneNetworkIdentity> identity) {
        if (!identity) return Log::Error(this, "Identity is null!");
        if (!identity->GetComponent<Served>()) return Log::Error(this, "Component is null!");
        SpawnAndConnect(*FindFirst<NetworkRunner>(), *identity);
    }

protected:
    // Protected because each derived Describe registers it under a field name of its own. The
    // template must carry a Syncer, which SpawnAndConnect uses without a check.
    Shared<Template> syncerTemplate;

private:
    void OnStart() override { RoomEvents::OnNewRoomLoaded().Subscribe(this, &SyncerSpawner::SpawnStuff); }

    void SpawnAndConnect(NetworkRunner& runner, OrvaneNetworkIdentity& identity) {
        runner.Spawn(syncerTemplate, {.beforeSpawned = [&](NetworkObject& object) {
                         object.Owner().SetName("SYNCER - " + identity.Name());
                         object.GetComponent<Syncer>()->InitNetId(identity);
                     }});
    }
};

class OrvaneNetworkComponentSyncSpawner
    : public SyncerSpawner<Sync::OrvaneNetworkComponentSync, OrvaneNetworkComponent> {
public:
    static void Describe(Type<OrvaneNetworkComponentSyncSpawner>& type) {
        type.Field("orvaneNetworkComponentSyncPrefab", &OrvaneNetworkComponentSyncSpawner::syncerTemplate).Required();
    }
};

class OrvaneNetworkVariableSyncSpawner : public SyncerSpawner<Sync::OrvaneNetworkVariableSync, IOrvaneNetworkVariable> {
public:
    static void Describe(Type<OrvaneNetworkVariableSyncSpawner>& type) {
        type.Field("orvaneNetworkVariableSyncPrefab", &OrvaneNetworkVariableSyncSpawner::syncerTemplate).Required();
    }
};

}  // namespace Orvane
