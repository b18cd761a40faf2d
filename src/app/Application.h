#pragma once

#include <functional>

#include "engine/input/Computer.h"
#include "engine/input/window/Window.h"
#include "engine/render/image/Image.h"
#include "engine/scene/Engine.h"
#include "engine/xr/Headset.h"

namespace Orvane {

/// Everything outside the application that it touches. The program hands in the real things and a test its own.
struct Surroundings {
    engine::Shared<engine::Clock> clock;
    std::uint64_t seed = 0;
    engine::Profile profile;
    engine::Shared<engine::Window> window;
    engine::Shared<engine::Headset> headset;  ///< Null for none.
    engine::Computer computer;
    /// Provides the rest to the new engine, before any service or scene: the graphics and sound devices, the HTTP
    /// transport and the network link.
    std::function<void(engine::Engine&)> provide;
    /// Registers types beyond the application's own.
    std::function<void(engine::Registry&)> moreTypes;
};

/// Orvane, running: one engine with all floors registered, in VR if there is a headset.
class Application : public engine::Object {
public:
    /// `scene` is a file or a path in the content; if empty, the first built-in scene opens. Throws an `Error` that
    /// names the place if the scene cannot be loaded.
    Application(const Surroundings& surroundings, const std::string& scene);

    /// Makes its engine the current one.
    engine::Engine& Use();

    /// One frame, as long as the clock has moved since the last. It draws only if the window is shown.
    void Step() { engine.Step(); }
    bool WantsToQuit() const { return engine.QuitRequested(); }
    /// Seconds from the start of one frame to the next; 0 while a headset sets the pace.
    double FrameInterval();

    /// What the window shows, drawn now.
    engine::Image Screenshot();

private:
    void OpenScene(const std::string& scene);
    /// A scene opened on its own may be a room that is loaded beside the first scene and lacks what that one holds. It
    /// gets an event system for its controls if it has none; without a camera, also a player at its arrival marker,
    /// and a sun if it has no light.
    void FurnishAlone();
    void Draw();
    /// Logs, once, the first presented frame in which a menu is open: the end of the start as a user sees it.
    void NoteFirstMenu();

    engine::Engine engine;
    bool menuShown = false;
};

}  // namespace Orvane
