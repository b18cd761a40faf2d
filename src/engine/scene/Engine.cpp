/*
 * Sets up one engine's services, drives its frames and takes it down. The constructor hands over
 * the shared services, lets the caller add its own, and then starts those that the registry lists.
 * `Step` runs a frame in a fixed order, from input through physics and scripts to rendering;
 * destruction and scene loads wait for its end.
 */
#include "engine/scene/Engine.h"

#include "engine/core/math/Random.h"
#include "engine/core/storage/Files.h"
#include "engine/core/storage/Preferences.h"
#include "engine/core/time/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/content/Library.h"

namespace engine {
namespace {

void AnnounceQuit(SceneObject& object) {
    // The object hears of the quit before its children. `Children()` returns a copy, so a quit
    // step may change the tree during the loop.
    Notify::Quit(object);
    for (const auto& child : object.Children()) AnnounceQuit(*child);
}

}  // namespace

std::vector<std::filesystem::path> DefaultContentFolders() {
    const auto build = ProgramFolder().parent_path();
    return {build / "authored", build / "content"};
}

Engine::Engine(EngineOptions options) {
    // The aliasing constructor with an empty owner gives a pointer that neither keeps the engine
    // alive nor deletes it.
    Provide<Engine>(Shared<Engine>(Shared<Engine>(), this));
    Get<Log>();
    Provide<Clock>(options.clock);
    Provide<Profile>(std::make_shared<Profile>(options.profile));
    Provide<Random>(std::make_shared<Random>(options.seed));
    Provide<Registry>(options.types);
    Get<Time>();
    Get<Scheduler>();
    if (options.provide) options.provide(*this);
    for (const auto& folder : options.contentFolders) Get<Library>().AddFolder(folder);
    options.types->StartServices();
}

Engine::~Engine() {
    const Scope scope(*this);
    // Set before the quit steps, so that `IsEnding()` is already true for them.
    ending = true;
    for (const auto& root : Scenes::AllRoots()) AnnounceQuit(*root);
    Get<Scenes>().CloseAll();
    Get<Scheduler>().StopAll();
    Preferences::Save();
    Clear();
}

void Engine::Step() {
    const Scope scope(*this);
    Time& time = Get<Time>();
    World& world = Get<World>();
    Scheduler& scheduler = Get<Scheduler>();

    time.BeginFrame(Get<Clock>().Now());
    Run(Phase::Input);
    Run(Phase::NetworkReceive);
    world.RunStarts();

    // Runs zero or more times a frame, depending on how much time has built up.
    while (time.NextPhysicsStep()) {
        world.RunPhysicsSteps();
        Run(Phase::PhysicsSimulation);
        Run(Phase::PhysicsContacts);
        scheduler.RunPhysicsStep();
    }
    Run(Phase::AfterPhysics);
    Run(Phase::NetworkTicks);

    Run(Phase::MouseEvents);
    world.RunFrameSteps();
    Run(Phase::UiInput);
    scheduler.RunFrame();
    Run(Phase::Callbacks);

    Run(Phase::Animation);
    world.RunLateSteps();
    Run(Phase::NetworkRender);

    Run(Phase::LateTracking);
    world.RunBeforeRenderSteps();
    Run(Phase::BeforeRender);
    Run(Phase::Layout);
    Run(Phase::Render);
    Run(Phase::Sound);

    scheduler.RunEndOfFrame();
    // Doomed objects go before the loads, so a new scene starts without them.
    world.DestroyDoomed();
    Get<Scenes>().RunLoads();
    Run(Phase::NetworkSend);
    Preferences::Save();
}

}  // namespace engine
