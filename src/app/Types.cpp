#include "app/Types.h"

#include "backend/Register.h"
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
#include "sdk/Register.h"
#include "shell/Register.h"
#include "sync/Register.h"
#include "training/Register.h"
#include "workspace/Register.h"

namespace Orvane {

engine::Shared<engine::Registry> AllTypes() {
    const auto types = std::make_shared<engine::Registry>();
    engine::Registry& registry = *types;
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
    RegisterTraining(registry);
    RegisterShell(registry);
    RegisterWorkspace(registry);
    return types;
}

}  // namespace Orvane
