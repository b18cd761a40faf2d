#pragma once

#include "rooms/Register.h"
#include "shell/Register.h"
#include "support/sync/TestHost.h"
#include "training/Register.h"

namespace Orvane {

/// The types a training room uses, without the rest of the application.
inline void RegisterTrainingRoom(Registry& types) {
    RegisterSharedContent(types);
    RegisterRooms(types);
    RegisterShell(types);
    RegisterTraining(types);
}

}  // namespace Orvane
