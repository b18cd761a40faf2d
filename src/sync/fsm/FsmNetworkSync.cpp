/*
 * Carries one state machine over the network: the state authority copies its variables into
 * networked arrays on each tick and publishes the index of its state, and the other peers copy the
 * arrays back and jump to that state. ConnectTo finds the machine through FSMNetId and hooks this
 * object into its OrvaneNetworkFsm, whose SyncState and SendEventToMaster then end up here. A
 * state action that waits for the network is finished by TryJumpToSyncState when the index
 * arrives, or by TryFinishSyncState when this peer becomes the master.
 */
#include "sync/fsm/FsmNetworkSync.h"

#include "sync/SharedAuthorityExtensions.h"

namespace Quendral::Orvane::Common::Fsm {

using ::Orvane::WaitForStateAuthority;

void FsmNetworkSync::Describe(Type<FsmNetworkSync>& type) {
    using Self = FsmNetworkSync;
    // The master's variables must be there before a state that arrives with them is entered. A change is reported on
    // every peer, the master included, and after its tick has written them, so there it reads back its own values.
    type.Field("NetBoolArray", &Self::NetBoolArray).OnChange(&Self::ArrayToLocal<&Self::NetBoolArray>);
    type.Field("NetFloatArray", &Self::NetFloatArray).OnChange(&Self::ArrayToLocal<&Self::NetFloatArray>);
    type.Field("NetIntArray", &Self::NetIntArray).OnChange(&Self::ArrayToLocal<&Self::NetIntArray>);
    type.Field("NetVector2Array", &Self::NetVector2Array).OnChange(&Self::ArrayToLocal<&Self::NetVector2Array>);
    type.Field("NetVector3Array", &Self::NetVector3Array).OnChange(&Self::ArrayToLocal<&Self::NetVector3Array>);
    type.Field("NetColorArray", &Self::NetColorArray).OnChange(&Self::ArrayToLocal<&Self::NetColorArray>);
    type.Field("NetRectArray", &Self::NetRectArray).OnChange(&Self::ArrayToLocal<&Self::NetRectArray>);
    type.Field("NetQuaternionArray", &Self::NetQuaternionArray)
        .OnChange(&Self::ArrayToLocal<&Self::NetQuaternionArray>);
    type.Field("NetStringArray", &Self::NetStringArray).OnChange(&Self::ArrayToLocal<&Self::NetStringArray>);
    type.Field("FSMNetId", &Self::FSMNetId).OnChange(&Self::OnFSMNetIdChanged);
    type.Field("ActiveStateIndex", &Self::ActiveStateIndex).OnChange(&Self::OnActiveStateIndexChanged);
    DescribeRemoteCall(type, &Self::RPC_SendFSMEventToMaster, CallTo::StateAuthority);
}

// The id may still be 0 here. ConnectTo is then reached through the change of FSMNetId, or at the
// latest from CatchUp half a second on.
void FsmNetworkSync::OnSpawned() {
    Log::Info(this, "FsmNetworkSync Spawned");
    if (NetworkId() != 0) ConnectTo(FSMNetId);
    StartRoutine(CatchUp());
}

Routine FsmNetworkSync::CatchUp() {
    co_await RealSeconds(0.5);
    if (!identity) ConnectTo(FSMNetId);
    // Until the state authority publishes a state there is none to catch up with.
    if (ActiveStateIndex != -1) TryJumpToSyncState(ActiveStateIndex);
}

// Can be reached several times for one spawn. Once identity is set, a call with the same id does
// nothing, so the delegates are bound once.
void FsmNetworkSync::ConnectTo(std::uint32_t netId) {
    if (identity) {
        if (identity->netId != netId) Log::Error(this, "Already connected to a different FSM!");
        return;
    }
    identity = OrvaneNetworkIdentity::GetByID(netId);
    if (!identity) return Log::Error(this, "OrvaneNetworkIdentity not found for netID: {}", netId);
    ::Orvane::Sync::InstallAuthorityHooks(*this, *identity);
    orvaneNetworkFsm = identity->GetComponent<OrvaneNetworkFsm>();
    if (!orvaneNetworkFsm) return Log::Error(this, "No OrvaneNetworkFsm found on {}", identity->Name());
    syncedStateMachine = orvaneNetworkFsm->fsm;
    Owner().SetName(fmt::format("FSM-SYNCER - {} - {}", identity->Name(), syncedStateMachine->name));
    orvaneNetworkFsm->SendEventDelegate = {this, &FsmNetworkSync::SendFSMEventToMaster};
    orvaneNetworkFsm->SyncStateDelegate = {this, &FsmNetworkSync::UpdateActiveStateIndex};
    // Copies the variables at once instead of at the next tick, so that a state entered right
    // after connecting finds them filled.
    OnNetworkTick();
}

// Slots are positions in the list and are not closed up over variables without the sync flag, so
// the lists need the same order on every peer. The shorter side sets the end: of 10 strings, the
// array of 8 takes slots 0 to 7, and the last two stay local.
template <class Copy>
void FsmNetworkSync::ForEachVariable(Copy copy) {
    if (!syncedStateMachine) return;
    const auto visit = [&](auto& list, auto& array) {
        for (int slot = 0; slot < std::min<int>(array.Size(), list.size()); ++slot) {
            if (list[slot].sync) copy(list[slot].value, array, slot);
        }
    };
    fsm::Variables& variables = syncedStateMachine->variables;
    visit(variables.bools, NetBoolArray);
    visit(variables.floats, NetFloatArray);
    visit(variables.ints, NetIntArray);
    visit(variables.vector2s, NetVector2Array);
    visit(variables.vector3s, NetVector3Array);
    visit(variables.colors, NetColorArray);
    visit(variables.rects, NetRectArray);
    visit(variables.rotations, NetQuaternionArray);
    visit(variables.strings, NetStringArray);
}

// On a peer that is not the master, a local write to a shared variable lasts only until the next
// tick overwrites it.
void FsmNetworkSync::OnNetworkTick() {
    if (HasStateAuthority()) {
        ForEachVariable([](const auto& value, auto& array, int slot) { array.Set(slot, value); });
    } else {
        NetworkToLocal();
    }
}

void FsmNetworkSync::NetworkToLocal() {
    ForEachVariable([](auto& value, const auto& array, int slot) { value = array[slot]; });
}

// Visits every kind but copies only from the array whose address matches. The addresses are
// compared as void pointers because the arrays differ in type.
template <auto array>
void FsmNetworkSync::ArrayToLocal() {
    const void* changed = &(this->*array);
    ForEachVariable([changed](auto& value, const auto& from, int slot) {
        if (static_cast<const void*>(&from) == changed) value = from[slot];
    });
}

// A peer that finds another one holding the authority publishes nothing: its action stays open
// until the master's index arrives. Without any holder, this peer asks for the authority first,
// and the object may despawn during that wait, hence the second IsSpawned test.
Task<> FsmNetworkSync::UpdateActiveStateIndex(int index) {
    if (!IsSpawned()) co_return;
    if (!NetObject()->StateAuthority()) {
        co_await WaitForStateAuthority(NetObject());
    } else if (!HasStateAuthority()) {
        co_return;
    }
    if (!IsSpawned() || index == -1) co_return;
    if (ActiveStateIndex == index) {
        // The same index again raises no change, so the master goes on from its point by itself.
        TryJumpToSyncState(index);
    } else {
        ActiveStateIndex = index;
    }
}

void FsmNetworkSync::TryJumpToSyncState(int index) {
    if (index < 0) return Log::Warning(this, "Active State Index smaller than 0!");
    if (!syncedStateMachine) return Log::Warning(this, "There is no state machine to jump in.");
    // With three states, index 2 is the last one accepted.
    if (index >= std::ssize(syncedStateMachine->states)) return Log::Warning(this, "There is no state {}.", index);
    const std::string& state = syncedStateMachine->states[index].name;
    Log::Info("<color=red>OnActiveStateIndexChanged to: {0} ({1})</color>", index, state);
    // Entering the active state again would restart its actions, so a machine that is already
    // there only has its waiting action finished.
    if (syncedStateMachine->ActiveStateName() != state) syncedStateMachine->SetState(state);
    if (const auto action = syncedStateMachine->RunningAction()) action->Finish();
}

void FsmNetworkSync::OnStateAuthorityChanged() {
    if (HasStateAuthority()) {
        Log::Info("We got Authority!");
        TryFinishSyncState();
    }
    if (!syncedStateMachine) Log::Warning(this, "{} has no state machine.", Name());
}

// An action that was waiting for the former master would hang once this peer has taken over. The
// state's index is read before Finish, which may move the machine on.
void FsmNetworkSync::TryFinishSyncState() {
    const auto action = syncedStateMachine ? syncedStateMachine->RunningAction() : nullptr;
    if (!action || !action->ResumesWithAuthority()) return;
    UpdateActiveStateIndex(syncedStateMachine->ActiveStateIndex());
    action->Finish();
}

// With a master present the event travels to it, and this peer's machine follows through the
// published state. With none, this peer asks for the authority and handles the event itself.
Task<> FsmNetworkSync::SendFSMEventToMaster(std::string eventName) {
    if (!IsSpawned()) co_return;
    if (NetObject()->StateAuthority()) co_return CallRemote(&FsmNetworkSync::RPC_SendFSMEventToMaster, eventName);
    co_await WaitForStateAuthority(NetObject());
    if (syncedStateMachine) syncedStateMachine->SendEvent(eventName);
}

void FsmNetworkSync::RPC_SendFSMEventToMaster(std::string eventName) {
    if (syncedStateMachine) syncedStateMachine->SendEvent(eventName);
    Log::Info("RPC_SendFSMEventToMaster recieved, sending event to FSM");
}

}  // namespace Quendral::Orvane::Common::Fsm
