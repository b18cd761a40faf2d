#include "app/Types.h"

#include "backend/Register.h"
#include "engine/anim/Register.h"
#include "engine/audio/Register.h"
#include "engine/fsm/Register.h"
#include "engine/input/Register.h"
#include "engine/net/Register.h"
#include "engine/physics/Register.h"
#include "engine/render/Register.h"
#include "engine/ui/Register.h"
#include "engine/xr/Register.h"
#include "interaction/Register.h"
#include "presence/Register.h"
#include "rooms/Register.h"
#include "sdk/Register.h"
#include "shell/Register.h"
#include "social/Register.h"
#include "sync/Register.h"
#include "training/Register.h"

namespace Orvane {

engine::Shared<engine::Registry> AllTypes() {
    const auto types = std::make_shared<engine::Registry>();
    RegisterAllTypes(*types);
    return types;
}

void RegisterAllTypes(engine::Registry& registry) {
    engine::RegisterRender(registry);
    engine::RegisterAudio(registry);
    engine::RegisterPhysics(registry);
    engine::RegisterAnim(registry);
    engine::RegisterFsm(registry);
    engine::RegisterNet(registry);
    engine::RegisterInput(registry);
    engine::RegisterXr(registry);
    engine::RegisterUi(registry);
    Tavorin::RegisterInteraction(registry);
    RegisterSdk(registry);
    RegisterBackend(registry);
    RegisterSync(registry);
    RegisterRooms(registry);
    RegisterShell(registry);
    RegisterPresence(registry);
    RegisterSocial(registry);
    RegisterTraining(registry);
}

}  // namespace Orvane
