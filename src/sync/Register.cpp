/*
 * Makes the sync module's component types known to the engine's registry in one call. Syncers come
 * first, then the spawners, the state machine and socket components, the synced variables and,
 * last, the components that react to variables or display them.
 */
#include "sync/Register.h"

#include "sync/fsm/FsmNetworkSync.h"
#include "sync/sockets/NetworkGrabbableSync.h"
#include "sync/sockets/NetworkSnapField.h"
#include "sync/sockets/SnapFieldSync.h"
#include "sync/syncers/OrvaneNetworkActiveStateSync.h"
#include "sync/syncers/OrvaneNetworkSpawnableSync.h"
#include "sync/syncvars/SyncvarNetworkSyncer.h"
#include "sync/syncvars/VarDisplayers.h"
#include "sync/syncvars/VarEvents.h"

namespace Orvane {

void RegisterSync(Registry& types) {
    types.Add<Sync::OrvaneNetworkComponentSync, Sync::OrvaneNetworkVariableSync, Sync::OrvaneNetworkSpawnableSync,
              OrvaneNetworkActiveStateSync, FsmNetworkSync, SyncvarNetworkSyncer>();
    // A spawner is a registered type of its own beside its syncer: FsmNetworkSyncSpawner, for one,
    // ties FsmNetworkSync to OrvaneNetworkFsm.
    types.Add<OrvaneNetworkComponentSyncSpawner, OrvaneNetworkVariableSyncSpawner, OrvaneNetworkSpawnableSyncSpawner,
              OrvaneNetworkActiveStateSyncSpawner, FsmNetworkSyncSpawner>();
    // SharedSocket is not listed: NetworkSnapField takes in its fields through type.Base.
    types.Add<OrvaneNetworkFsm, Sync::NetworkGrabbableSync, Demo::NetworkSnapField, Demo::SnapFieldSync>();
    types.Add<BoolVar, IntVar, FloatVar, StringVar, Vector3Var, QuaternionVar, NetworkVarSyncer>();
    types.Add<BoolVarEvents, IntVarEvents, IntVarIsEqualEvents, IntVarIsEqualEventsFix, ListObjectActivator,
              MaterialToggle, MultiBoolChecker, SyncVarResetter>();
    types.Add<UIBoolVarDisplayer, UIIntVarDisplayer, UIFloatVarDisplayer, UIStringVarDisplayer, UIVector3VarDisplayer,
              UIQuaternionVarDisplayer>();
}

}  // namespace Orvane
