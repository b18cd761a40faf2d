#pragma once

#include "engine/net/NetworkedCollections.h"
#include "sync/fsm/OrvaneNetworkFsm.h"
#include "sync/syncers/SyncerSpawners.h"

namespace Quendral::Orvane::Common::Fsm {

/// The network object of one shared state machine; its state authority is the master. A variable's slot is its
/// position in its type's list, and those beyond a list's capacity stay local.
class FsmNetworkSync : public NetworkComponent {
public:
    static void Describe(Type<FsmNetworkSync>& type);

    /// For the spawner, before the spawn completes.
    void InitNetId(OrvaneNetworkIdentity& served) { FSMNetId = served.netId; }
    std::uint32_t NetworkId() const { return FSMNetId; }

private:
    void OnSpawned() override;
    void OnNetworkTick() override;
    void OnStateAuthorityChanged() override;
    void OnFSMNetIdChanged() { ConnectTo(FSMNetId); }
    /// -1 is the value before anything was published (a replica reports it as it spawns): nothing to jump to.
    void OnActiveStateIndexChanged() {
        if (ActiveStateIndex != -1) TryJumpToSyncState(ActiveStateIndex);
    }

    void ConnectTo(std::uint32_t netId);
    Routine CatchUp();
    Task<> UpdateActiveStateIndex(int index);
    void TryJumpToSyncState(int index);
    void TryFinishSyncState();
    Task<> SendFSMEventToMaster(std::string eventName);
    void RPC_SendFSMEventToMaster(std::string eventName);

    /// Calls `copy(variable, array, slot)` for every shared variable.
    template <class Copy>
    void ForEachVariable(Copy copy);
    void NetworkToLocal();
    /// The network-to-local copy of one array's kind.
    template <auto array>
    void ArrayToLocal();

    NetworkedArray<bool, 64> NetBoolArray;
    NetworkedArray<Quantised<float>, 64> NetFloatArray;
    NetworkedArray<int, 64> NetIntArray;
    NetworkedArray<Quantised<Vec2>, 64> NetVector2Array;
    NetworkedArray<Quantised<Vec3>, 64> NetVector3Array;
    NetworkedArray<Color, 64> NetColorArray;
    NetworkedArray<Rect, 64> NetRectArray;
    NetworkedArray<Quantised<Quat>, 64> NetQuaternionArray;
    NetworkedArray<FixedText<128>, 8> NetStringArray;
    Networked<std::uint32_t> FSMNetId;
    Networked<int> ActiveStateIndex{-1};

    Ref<fsm::StateMachine> syncedStateMachine;
    Ref<OrvaneNetworkIdentity> identity;
    Ref<OrvaneNetworkFsm> orvaneNetworkFsm;
};

class FsmNetworkSyncSpawner : public ::Orvane::SyncerSpawner<FsmNetworkSync, OrvaneNetworkFsm> {
public:
    static void Describe(Type<FsmNetworkSyncSpawner>& type) {
        type.Field("fsmSyncPrefab", &FsmNetworkSyncSpawner::syncerTemplate).Required();
    }
};

}  // namespace Quendral::Orvane::Common::Fsm
