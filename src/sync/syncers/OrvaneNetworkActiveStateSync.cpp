/*
 * Keeps the active flags of many objects equal on all peers, in networked tables keyed by netId. A
 * local change travels through SendUpdateToMaster to the table's holder, and a change of the table
 * makes peers serve newly listed states and apply the values. States made at run time are added by
 * the holder, either directly or through a request and response pair of remote calls. The spawner
 * divides a room's states among syncers, and later looks for one with a free slot before it spawns
 * another.
 */
#include "sync/syncers/OrvaneNetworkActiveStateSync.h"

#include "common/RoomEvents.h"
#include "engine/core/Text.h"
#include "engine/net/NetworkRunner.h"
#include "sync/SharedAuthorityExtensions.h"

namespace Quendral::Orvane {

using Self = OrvaneNetworkActiveStateSync;
using ::Orvane::WaitForStateAuthority;

void Self::Describe(Type<Self>& type) {
    type.Field("ActiveStatesDictionary", &Self::ActiveStatesDictionary)
        .OnChange(&Self::OnActiveStatesDictionaryChanged);
    DescribeRemoteCall(type, &Self::RPC_RequestAddActiveState, CallTo::StateAuthority);
    DescribeRemoteCall(type, &Self::RPC_ResponseAddActiveState, CallTo::Player, CallFrom::StateAuthority);
    DescribeRemoteCall(type, &Self::RPC_SendUpdateToMaster, CallTo::StateAuthority);
}

// Fills the table from the local flags, so it belongs on the peer that may write it: before the
// spawn completes, or with authority in AddActiveStateInternal.
void Self::Setup(std::span<const Ref<OrvaneNetworkActiveState>> states) {
    for (const auto& state : states) {
        ActiveStatesDictionary.Set(state->netId, state->Owner().ActiveSelf());
        Serve(*state);
    }
}

void Self::Serve(OrvaneNetworkActiveState& state) {
    activeStates.emplace_back(state);
    state.onValueChanged = {this, &Self::SendUpdateToMaster};
    state.SetCurrentStateAsOriginal();
}

void Self::OnSpawned() {
    // The spawning peer has already filled its table and list in the beforeSpawned callback. Other
    // peers build their list from the table that arrived.
    if (!HasStateAuthority()) {
        Setup();
        ReadValuesFromNetwork();
    }
    Log::Info(&Owner(), "OrvaneNetworkActiveStateSync Spawned");
}

// Can run repeatedly: it adds only states that are listed but not yet served. An entry whose
// object does not exist here yet is skipped, and gets another chance at the next table change.
void Self::Setup() {
    // Drops references that have become null, because ReadValuesFromNetwork dereferences each one
    // that is left.
    std::erase(activeStates, nullptr);
    for (const auto& [netId, active] : ActiveStatesDictionary) {
        const auto state = FindStateByNetId(netId);
        if (!state || std::ranges::count(activeStates, state) > 0) continue;
        Log::Info("Subscribing to state: {}", netId);
        Serve(*state);
    }
}

void Self::OnActiveStatesDictionaryChanged() {
    Log::Info("OnActiveStatesDictionaryChanged: {} {} items.", Name(), ActiveStatesDictionary.Size());
    Setup();
    ReadValuesFromNetwork();
}

void Self::ReadValuesFromNetwork() {
    // Walks a copy, so the loop stays valid even if applying a value leads to a change of
    // activeStates.
    for (const auto& state : std::vector(activeStates)) {
        if (const auto active = ActiveStatesDictionary.Find(state->netId)) {
            state->NetworkToLocal(*active);
        } else {
            Log::Error(&Owner(), "ActiveStatesDictionary does not contain key: {}", state->netId);
        }
    }
}

Ref<OrvaneNetworkActiveState> Self::FindStateByNetId(std::uint32_t netId) {
    return OrvaneNetworkPooledComponent::GetByID(netId).As<OrvaneNetworkActiveState>();
}

// Sends the change to the holder if there is one. With no holder, a remote call would have no
// receiver, so this peer takes authority and writes the table itself.
Task<> Self::SendUpdateToMaster(bool value, std::uint32_t netId) {
    if (!IsSpawned()) co_return;
    if (NetObject()->StateAuthority()) {
        CallRemote(&Self::RPC_SendUpdateToMaster, value, netId);
    } else if (co_await WaitForStateAuthority(NetObject())) {
        UpdateValue(value, netId);
    } else {
        Log::Warning(this, "Failed to get authority for OrvaneNetworkActiveStateSync.");
    }
}

void Self::UpdateValue(bool value, std::uint32_t netId) {
    // Updates do not create entries. New keys come in through the Setup overload that takes
    // states, which keeps the capacity check in AddActiveStateInternal effective for run-time
    // additions.
    if (!ActiveStatesDictionary.Contains(netId))
        return Log::Error(&Owner(), "ActiveStatesDictionary does not contain key: {}", netId);
    ActiveStatesDictionary.Set(netId, value);
}

// Takes one of three ways: add directly as holder, ask the present holder, or take authority when
// nobody has it. The result tells the spawner whether to try the next syncer.
Task<bool> Self::AddActiveState(Ref<OrvaneNetworkActiveState> state) {
    if (!state) {
        Log::Error(this, "AddActiveState failed: state is null.");
        co_return false;
    }
    if (HasStateAuthority()) {
        const bool result = AddActiveStateInternal(*state);
        Log::Info("We have authority, result: {}", ToText(result));
        co_return result;
    }
    if (NetObject()->StateAuthority()) co_return co_await AskHolderToAdd(state->netId);
    if (!co_await WaitForStateAuthority(NetObject())) {
        Log::Error(this, "AddActiveState failed: No State Authority.");
        co_return false;
    }
    // The state is tested again because its object may have been destroyed during the wait.
    const bool result = state && AddActiveStateInternal(*state);
    Log::Info("We have received authority, result: {}", ToText(result));
    co_return result;
}

Task<bool> Self::AskHolderToAdd(std::uint32_t netId) {
    // The empty entry marks the request as open and has to exist before the call, since
    // RPC_ResponseAddActiveState writes only to entries it finds.
    pendingAddRequests[netId] = std::nullopt;
    CallRemote(&Self::RPC_RequestAddActiveState, netId);
    Log::Info("We don't have authority, sending RPC.");
    co_await Until([&] { return pendingAddRequests[netId].has_value(); }, authorityWaitSeconds);
    // Removes the entry whatever the outcome. Without an answer in time the result is false, and a
    // late response finds no entry and is ignored.
    co_return pendingAddRequests.extract(netId).mapped().value_or(false);
}

bool Self::AddActiveStateInternal(OrvaneNetworkActiveState& state) {
    if (ActiveStatesDictionary.Contains(state.netId)) {
        Log::Error(&Owner(), "AddActiveState failed: ActiveStatesDictionary already contains key {}", state.netId);
        return false;
    }
    // The holder checks capacity itself, because the asking peer's view of the table may be out of
    // date.
    if (!hasCapacity()) return false;
    Log::Info("Adding state to ActiveStatesDictionary: {}", state.netId);
    Setup(std::array{Ref(&state)});
    return true;
}

void Self::RPC_RequestAddActiveState(std::uint32_t netId) {
    Log::Info("RPC_RequestAddActiveState: {} from {} to {} on {}", netId, CallSender().ToString(),
              NetObject()->StateAuthority().ToString(), Name());
    const auto state = FindStateByNetId(netId);
    if (!state) Log::Error(this, "RPC_RequestAddActiveState failed: Could not find state with netId {}", netId);
    // An answer goes out even when the state was not found, so the asking peer gets its false
    // without waiting for the time limit.
    CallRemoteOn(CallSender(), &Self::RPC_ResponseAddActiveState, netId, state && AddActiveStateInternal(*state),
                 CallSender());
}

void Self::RPC_ResponseAddActiveState(std::uint32_t netId, bool result, PlayerId targetPlayer) {
    Log::Info("RPC_ResponseAddActiveState: {} to {} on {}", netId, targetPlayer.ToString(), Name());
    if (const auto pending = pendingAddRequests.find(netId); pending != pendingAddRequests.end())
        pending->second = result;
}

}  // namespace Quendral::Orvane

namespace Orvane {

using Spawner = OrvaneNetworkActiveStateSyncSpawner;

void Spawner::Describe(Type<Spawner>& type) {
    type.Field("orvaneNetworkActiveStateSyncPrefab", &Spawner::orvaneNetworkActiveStateSyncPrefab).Required();
}

void Spawner::OnStart() {
    RoomEvents::OnNewRoomLoaded().Subscribe(this, &Spawner::SpawnStuff);
}

void Spawner::SpawnStuff() {
    // A syncer that is already present ends the call, so a repeated event does not spawn a second
    // set.
    if (FindFirst<OrvaneNetworkActiveStateSync>()) return;
    const auto states = FindAll<OrvaneNetworkActiveState>(Inactive::Include);
    std::span rest(states);
    do {
        // With 150 states the syncers get 64, 64 and 22. The table has 97 slots, so a full share
        // of 64 leaves 33 for states made at run time. With no states at all, the body still runs
        // once and spawns an empty syncer that can take later ones.
        const std::size_t count = std::min(rest.size(), ACTIVE_STATES_PER_SYNCER);
        SpawnSyncer(rest.first(count));
        rest = rest.subspan(count);
    } while (!rest.empty());
}

void Spawner::SpawnSyncer(std::span<const Ref<OrvaneNetworkActiveState>> states) {
    const auto runner = FindFirst<NetworkRunner>();
    if (!runner) return Log::Error(this, "No network runner was found, so no new syncer can be created.");
    // The callback fills the table before the spawn completes, so the entries are there when
    // OnSpawned runs. It captures the span by reference and must therefore run before this method
    // returns.
    runner->Spawn(orvaneNetworkActiveStateSyncPrefab, {.beforeSpawned = [&](NetworkObject& object) {
                      const auto syncer = object.GetComponent<OrvaneNetworkActiveStateSync>();
                      if (!syncer)
                          return Log::Error(this,
                                            "Failed to get OrvaneNetworkActiveStateSync component from new syncer.");
                      syncer->Setup(states);
                  }});
}

Routine Spawner::AddActiveStateToSyncer(Ref<OrvaneNetworkActiveState> newState) {
    for (const auto& syncer : FindAll<OrvaneNetworkActiveStateSync>()) {
        // Tested on each pass, as the state or a syncer from the list can vanish while an earlier
        // syncer is awaited.
        if (!newState || !syncer) co_return;
        Log::Info("Syncer {} has capacity: {}", syncer->Name(), ToText(syncer->hasCapacity()));
        // The local capacity test comes first and spares a remote request to a table known to be
        // full.
        if (syncer->hasCapacity() && co_await syncer->AddActiveState(newState))
            co_return Log::Info("Successfully added to existing syncer");
    }
    if (!newState) co_return;
    Log::Info("Atempting to spawn new syncer.");
    SpawnSyncer(std::array{newState});
}

}  // namespace Orvane
