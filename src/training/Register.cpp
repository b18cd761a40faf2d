#include "training/Register.h"

#include "training/fsm-actions/NetworkActions.h"

namespace Orvane {

void RegisterTraining(Registry& types) {
    types.Add<::Fsm::Actions::SyncState, ::Fsm::Actions::OrvaneNetworkReset>();
    types.Alias<::Fsm::Actions::SyncState>("SyncFsmStateAction");
}

}  // namespace Orvane
