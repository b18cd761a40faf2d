#pragma once

#include "engine/anim/Register.h"
#include "engine/xr/Register.h"
#include "rooms/Register.h"
#include "shell/Register.h"
#include "support/sync/TestHost.h"
#include "training/Register.h"

namespace Orvane {

/// The types a training room uses, without the rest of the application.
inline void RegisterTrainingRoom(Registry& types) {
    RegisterSharedContent(types);
    engine::RegisterAnim(types);
    engine::RegisterXr(types);
    RegisterRooms(types);
    RegisterShell(types);
    RegisterTraining(types);
}

}  // namespace Orvane
