/*
 * Two networked state actions: one passes the index of the active state to the network FSM on its
 * owner, the other starts a reset on a target object and can wait for its end.
 */
#include "training/fsm-actions/NetworkActions.h"

namespace Fsm::Actions {

void SyncState::OnWake() {
    networkFSM = Owner().GetComponent<OrvaneNetworkFsm>();
}

void SyncState::OnPreprocess() {
    // This action counts too: alone it gives size 1 and no warning, from 2 on it warns.
    if (GetState().actions.size() < 2) return;
    Log::Warning(this,
                 "Be careful when using SyncFsmStateAction on a state with other actions. These actions should not "
                 "create events/transitions.");
}

void SyncState::OnEnter() {
    if (!networkFSM) return Log::Error(&Owner(), "No OrvaneNetworkFsm found on {}", Owner().Name());
    networkFSM->SyncState(Machine().ActiveStateIndex());
}

void OrvaneNetworkReset::Describe(Type<OrvaneNetworkReset>& type) {
    type.Base<Action>();
    type.Field("orvaneNetworkResettable", &OrvaneNetworkReset::orvaneNetworkResettable);
    type.Field("delay", &OrvaneNetworkReset::delay);
    type.Field("waitForReset", &OrvaneNetworkReset::waitForReset);
}

void OrvaneNetworkReset::OnEnter() {
    const auto target = Get(orvaneNetworkResettable);
    _resetter = target ? target->GetComponent<IResetProvider>() : nullptr;
    if (_resetter) _resetter->DoReset(Get(delay));
    // Without a provider there is nothing to wait for, so the state is not held up.
    if (!_resetter || !Get(waitForReset)) Finish();
}

void OrvaneNetworkReset::OnFrame() {
    if (!_resetter || !_resetter->IsResetting()) Finish();
}

}  // namespace Fsm::Actions
