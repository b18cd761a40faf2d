/*
 * Registers the input component and services, and keeps the screen size in step with the window.
 * `WindowPump` lets `Input` begin its frame, passes on the window's size and then quits the engine
 * if closing was requested.
 */
#include "engine/input/Register.h"

#include "engine/input/Input.h"
#include "engine/input/MouseEvents.h"
#include "engine/input/firstperson/FirstPersonController.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Engine.h"

namespace engine {
namespace {

/// Reads the window as each frame begins.
class WindowPump : public Object {
public:
    WindowPump() {
        // Gives `Graphics` a size before the first `Pump`.
        FitScreen();
        Engine::Current().On(Phase::Input, this, &WindowPump::Pump);
    }

private:
    void Pump() {
        input.BeginFrame();
        FitScreen();
        if (input.CloseRequested()) Engine::Current().Quit();
    }

    static void FitScreen() {
        Service<Graphics>().SetScreenSize(Service<Window>().Width(), Service<Window>().Height());
    }

    // Initialized before the constructor body, and so before `Pump` can use it.
    Input& input = Service<Input>();
};

}  // namespace

void RegisterInput(Registry& registry) {
    registry.Add<FirstPersonController>();
    registry.AddService<WindowPump>();
    registry.AddService<MouseEvents>();
}

}  // namespace engine
