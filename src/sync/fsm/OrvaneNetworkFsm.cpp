/*
 * Entry point through which a state machine's actions and scene events reach the network. Calls go
 * to the delegates that FsmNetworkSync binds, or straight to the local machine when this peer is
 * the master or has no identity.
 */
#include "sync/fsm/OrvaneNetworkFsm.h"

namespace Quendral::Orvane::Common::Fsm {

void OrvaneNetworkFsm::Describe(Type<OrvaneNetworkFsm>& type) {
    type.Requires<OrvaneNetworkIdentity>();
    type.Field("fsm", &OrvaneNetworkFsm::fsm);
    type.Operation("SendEventToMaster", &OrvaneNetworkFsm::SendEventToMaster);
    type.Operation("SendEventFromMasterOnly", &OrvaneNetworkFsm::SendEventFromMasterOnly);
}

// The other methods use fsm without a test, so a missing machine is stopped here.
void OrvaneNetworkFsm::Validate() {
    FindIfUnset(fsm, LookIn::Object);
    if (!fsm) throw Error("OrvaneNetworkFsm needs a StateMachine on its object");
}

// Without a syncer no state will ever come back, so the waiting action must be finished here.
void OrvaneNetworkFsm::SyncState(int index) {
    if (SyncStateDelegate) return SyncStateDelegate(index);
    if (const auto action = fsm->RunningAction()) action->Finish();
}

void OrvaneNetworkFsm::SendEventToMaster(const std::string& eventName) {
    if (IsMaster()) {
        Log::Info("SendEventToMaster (local): {}", eventName);
        fsm->SendEvent(eventName);
    } else {
        Log::Info("SendEventToMaster (to remote): {}", eventName);
        SendEventDelegate(eventName);
    }
}

// For events that every peer raises by itself: the others drop theirs, and the machine gets it
// once.
void OrvaneNetworkFsm::SendEventFromMasterOnly(const std::string& eventName) {
    if (!IsMaster()) return;
    Log::Info("SendEventOnMaster: {}", eventName);
    fsm->SendEvent(eventName);
}

}  // namespace Quendral::Orvane::Common::Fsm
