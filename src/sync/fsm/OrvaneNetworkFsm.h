#pragma once

#include "engine/fsm/StateMachine.h"
#include "sdk/identity/OrvaneNetworkIdentity.h"
#include "sdk/reset/IResettable.h"
#include "sync/Prelude.h"

namespace Quendral::Orvane::Common::Fsm {

/// Shares the state machine on its object. One peer, the master, runs the logic: the others get its variables, jump to
/// the states that it publishes, and forward their events to it. Without a syncer everything happens locally.
class OrvaneNetworkFsm : public Component, public IResettable {
public:
    static void Describe(Type<OrvaneNetworkFsm>& type);

    /// Publishes a state. The action that called this is finished when the state comes back, or at once offline.
    void SyncState(int index);
    void SendEventToMaster(const std::string& eventName);
    void SendEventFromMasterOnly(const std::string& eventName);
    void SetCurrentStateAsOriginal() override {}
    void ResetObject() override { fsm->Restart(); }

    // Filled by the syncer.
    Delegate<void(std::string)> SendEventDelegate;
    Delegate<void(int)> SyncStateDelegate;

    Ref<fsm::StateMachine> fsm;  ///< The one on its object, unless set.

private:
    void Validate() override;
    void OnCreate() override { identity = GetComponent<OrvaneNetworkIdentity>(); }
    bool IsMaster() const { return !identity || identity->HasAuthority(); }

    Ref<OrvaneNetworkIdentity> identity;
};

}  // namespace Quendral::Orvane::Common::Fsm

namespace Orvane {
using namespace Quendral::Orvane::Common::Fsm;
}
