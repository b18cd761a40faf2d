/*
 * Fills a registry with the types of every layer of the application by handing it to one
 * registration function after another. AllTypes makes a new registry, fills it and returns it
 * shared, while RegisterAllTypes adds to a registry that the caller already has. A module takes
 * part in both only through its call in that one list.
 */
#include "app/Types.h"

#include "backend/Register.h"
#include "devtools/Register.h"
#include "engine/anim/Register.h"
#include "engine/audio/Register.h"
#include "engine/editor/Register.h"
#include "engine/fsm/Register.h"
#include "engine/input/Register.h"
#include "engine/net/Register.h"
#include "engine/physics/Register.h"
#include "engine/render/Register.h"
#include "engine/ui/Register.h"
#include "engine/video/Register.h"
#include "engine/xr/Register.h"
#include "interaction/Register.h"
#include "menus/Register.h"
#include "presence/Register.h"
#include "rooms/Register.h"
#include "scenarios/electrical/Register.h"
#include "sdk/Register.h"
#include "shell/Register.h"
#include "social/Register.h"
#include "sync/Register.h"
#include "training/Register.h"
#include "workspace/Register.h"

namespace Orvane {

// Each call builds a registry of its own, so what one caller adds later does not show up in
// another's.
engine::Shared<engine::Registry> AllTypes() {
    const auto types = std::make_shared<engine::Registry>();
    RegisterAllTypes(*types);
    return types;
}

// The engine's modules come first, then the application's, with the developer tools last. Keep a
// new module after those whose types it builds on.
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
    engine::RegisterVideo(registry);
    engine::RegisterEditor(registry);
    Tavorin::RegisterInteraction(registry);
    RegisterSdk(registry);
    RegisterBackend(registry);
    RegisterSync(registry);
    RegisterRooms(registry);
    RegisterShell(registry);
    RegisterPresence(registry);
    RegisterWorkspace(registry);
    RegisterSocial(registry);
    RegisterMenus(registry);
    RegisterTraining(registry);
    Electrical::RegisterElectrical(registry);
    RegisterDevtools(registry);
}

}  // namespace Orvane
