/*
 * Makes the state machine and its three basic actions known to a registry.
 */
#include "engine/fsm/Register.h"

#include "engine/fsm/BasicActions.h"
#include "engine/fsm/StateMachine.h"

namespace engine {

void RegisterFsm(Registry& types) {
    types.Add<fsm::StateMachine, fsm::Wait, fsm::Invoke, fsm::AddToInt>();
}

}  // namespace engine
