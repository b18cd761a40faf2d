/*
 * Sets up the engine with what the surroundings provide, opens the requested scene and draws a
 * frame whenever the engine reaches its render phase. The order in the constructor matters:
 * services come first, then the drawing hook, then VR, and the scene last, because objects that
 * wake in it already look at these. After that the owner drives everything through `Step`, which
 * leads back to `Draw`.
 */
#include "app/Application.h"

#include "app/Types.h"
#include "engine/core/time/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Search.h"
#include "engine/scene/content/Library.h"
#include "engine/ui/pointer/EventSystem.h"
#include "engine/xr/Xr.h"
#include "menus/MainMenuUI.h"
#include "menus/WelcomeUI.h"
#include "rooms/rigs/PlayerSpawner.h"

namespace Orvane {

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The callback keeps a reference to `surroundings`, so it may run only while the constructor's
// argument is alive.
EngineOptions EngineOptionsFor(const Surroundings& surroundings) {
    EngineOptions options{
        .types = AllTypes(), .clock = surroundings.clock, .seed = surroundings.seed, .profile = surroundings.profile};
    if (surroundings.moreTypes) surroundings.moreTypes(*options.types);
    // The log file is opened first, so that what the later steps log can reach it. The caller's
    // own `provide` runs last and can rely on the window being there.
    options.provide = [&surroundings](Engine& starting) {
        Service<Log>().OpenFile(surroundings.profile.data / "orvane.log");
        starting.Provide<Window>(surroundings.window);
        starting.Provide<Computer>(std::make_shared<Computer>(surroundings.computer));
        if (surroundings.headset) starting.Provide<Headset>(surroundings.headset);
        if (surroundings.provide) surroundings.provide(starting);
    };
    return options;
}

/// A file from outside the content brings its folder along, for the templates and models beside it.
std::string ContentPathOf(const std::string& scene) {
    // Anything that is not a regular file is taken as a path in the content and passed on
    // unchanged. A file that the content already holds gets its path there. For
    // /tmp/hall/room.jsonc from outside, /tmp/hall becomes a content folder and the result is
    // room.jsonc.
    if (!fs::is_regular_file(scene)) return scene;
    Library& content = Service<Library>();
    const fs::path file = fs::absolute(scene);
    if (const auto path = content.PathOf(file)) return *path;
    content.AddFolder(file.parent_path());
    return file.filename();
}

}  // namespace

Application::Application(const Surroundings& surroundings, const std::string& scene)
    : engine(EngineOptionsFor(surroundings)) {
    engine.On(Phase::Render, this, &Application::Draw);
    // Scenes choose their rig by whether VR runs when they wake.
    if (surroundings.headset) Xr::Start();
    OpenScene(scene);
}

Engine& Application::Use() {
    engine.MakeCurrent();
    return engine;
}

void Application::OpenScene(const std::string& scene) {
    const Json& builtIn = EngineSettings()["scenes"];
    // The list of built-in scenes matters only when no scene is named; a named one opens even if
    // the list is empty.
    if (scene.empty() && (!builtIn.IsArray() || builtIn.AsArray().empty())) throw Error("The content lists no scene");
    const std::string path = scene.empty() ? builtIn.AsArray().front().AsString() : ContentPathOf(scene);
    Scenes::LoadNow(*LoadAsset<Template>(path), SceneMode::Replace);
    // Only a named scene is furnished; the first built-in one is taken as complete.
    if (!scene.empty()) FurnishAlone();
}

void Application::FurnishAlone() {
    // Inactive objects count as present in these searches, so a scene that switches its own on
    // later does not end up with two.
    if (!FindFirst<ui::EventSystem>(Inactive::Include)) Instantiate(LoadAsset<Template>("ui/events"));
    if (FindFirst<Camera>(Inactive::Include)) return;
    if (!FindFirst<Light>(Inactive::Include)) Instantiate(LoadAsset<Template>("furniture/daylight"));
    // Without an arrival marker the player starts at the origin, unrotated.
    const Ref<Common::PlayerSpawnLocation> arrival = FindFirst<Common::PlayerSpawnLocation>();
    Instantiate(LoadAsset<Template>("app/stand-alone"),
                {.pose = arrival ? arrival->GetStartPose() : Pose{Vec3{}, Quat::identity}});
}

void Application::Draw() {
    Window& window = Service<Window>();
    // A hidden window skips presenting too, so no menu can be noted before the window shows.
    if (!window.IsShown()) return;
    Graphics& graphics = Service<Graphics>();
    const Xr& xr = Service<Xr>();
    if (xr.IsMirrored()) {
        graphics.DrawOverlays();
    } else {
        graphics.DrawScreen();
    }
    graphics.Present();
    // The argument is false while a headset sets the pace, the same case in which `FrameInterval`
    // returns 0.
    window.Present(!xr.SetsPace());
    // Comes after presenting, because the log line speaks of a frame that has been presented.
    if (!menuShown) NoteFirstMenu();
}

void Application::NoteFirstMenu() {
    const auto open = [](const auto& menus) {
        return std::ranges::any_of(menus, [](const auto& menu) { return menu->IsActiveAndEnabled(); });
    };
    if (!open(FindAll<MainMenuUI>()) && !open(FindAll<WelcomeUI>())) return;
    menuShown = true;
    Log::Info("The first frame with a menu is presented");
}

// Asks this engine directly, so it works whichever engine is current. A target of 50 gives 0.02 s;
// a target of 0 or less falls back to the window, where 60 Hz gives about 0.0167 s.
double Application::FrameInterval() {
    if (engine.Get<Xr>().SetsPace()) return 0;
    const int target = engine.Get<Time>().targetFrameRate;
    return target > 0 ? 1.0 / target : 1.0 / engine.Get<Window>().RefreshRate();
}

// Makes this engine current first, since the capture draws the scene again outside of `Step`.
Image Application::Screenshot() {
    return Use().Get<Graphics>().CaptureScreen();
}

}  // namespace Orvane
