#pragma once

#include "engine/net/NetworkComponent.h"
#include "engine/net/NetworkedCollections.h"
#include "engine/scene/content/Template.h"
#include "sdk/identity/OrvaneNetworkActiveState.h"
#include "sync/Prelude.h"

namespace Quendral::Orvane {

/// Shares the active flags of many objects in one table. Changes go to its state authority by remote call, and every
/// peer applies the table.
class OrvaneNetworkActiveStateSync : public NetworkComponent {
public:
    static void Describe(Type<OrvaneNetworkActiveStateSync>& type);

    /// On the spawning peer, before the spawn completes.
    void Setup(std::span<const Ref<OrvaneNetworkActiveState>> states);
    /// For a state made at run time. False if the table is full or its holder did not answer.
    Task<bool> AddActiveState(Ref<OrvaneNetworkActiveState> state);
    bool hasCapacity() const { return !ActiveStatesDictionary.IsFull(); }

private:
    void OnSpawned() override;
    void OnActiveStatesDictionaryChanged();

    /// Serves the local states that the table lists.
    void Setup();
    void Serve(OrvaneNetworkActiveState& state);
    void ReadValuesFromNetwork();
    static Ref<OrvaneNetworkActiveState> FindStateByNetId(std::uint32_t netId);
    bool AddActiveStateInternal(OrvaneNetworkActiveState& state);
    Task<bool> AskHolderToAdd(std::uint32_t netId);
    Task<> SendUpdateToMaster(bool value, std::uint32_t netId);
    void UpdateValue(bool value, std::uint32_t netId);

    void RPC_RequestAddActiveState(std::uint32_t netId);
    void RPC_ResponseAddActiveState(std::uint32_t netId, bool result, PlayerId targetPlayer);
    void RPC_SendUpdateToMaster(bool value, std::uint32_t netId) { UpdateValue(value, netId); }

    std::vector<Ref<OrvaneNetworkActiveState>> activeStates;
    std::unordered_map<std::uint32_t, std::optional<bool>> pendingAddRequests;  ///< With the answer, once it is there.
    NetworkedDictionary<std::uint32_t, bool, 97> ActiveStatesDictionary;
};

}  // namespace Quendral::Orvane

namespace Orvane {

/// Spawns the active-state syncers that a new room needs, and finds one for each state made at run time.
class OrvaneNetworkActiveStateSyncSpawner : public Component {
public:
    static constexpr std::size_t ACTIVE_STATES_PER_SYNCER = 64;

    static void Describe(Type<OrvaneNetworkActiveStateSyncSpawner>& type);

    void SpawnStuff();
    void SpawnStuffDuringRuntime(Ref<OrvaneNetworkActiveState> newState) {
        StartRoutine(AddActiveStateToSyncer(newState));
    }

    Shared<Template> orvaneNetworkActiveStateSyncPrefab;

private:
    void OnStart() override;
    void SpawnSyncer(std::span<const Ref<OrvaneNetworkActiveState>> states);
    Routine AddActiveStateToSyncer(Ref<OrvaneNetworkActiveState> newState);
};

}  // namespace Orvane
