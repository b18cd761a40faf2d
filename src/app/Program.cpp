/*
 * Runs the application on the real machine, either live until someone quits or just long enough to
 * save a picture. The process is prepared first, then the server is chosen and, where needed,
 * started, and then one of the two loops builds an `Application` from `ThisMachine` and steps it.
 * The application holds references to the options and the server while it starts, so both are
 * created before it and go after it.
 */
#include "app/Program.h"

#include <malloc.h>

#include <csignal>
#include <random>
#include <thread>

#include "app/Application.h"
#include "backend/Deployment.h"
#include "backend/LocalServices.h"
#include "devtools/DeveloperTools.h"
#include "engine/audio/Microphones.h"
#include "engine/audio/device/SoundDevice.h"
#include "engine/core/storage/Files.h"
#include "engine/input/window/DesktopWindow.h"
#include "engine/input/window/OffscreenWindow.h"
#include "engine/render/Graphics.h"
#include "engine/xr/OpenXrHeadset.h"
#include "engine/xr/SteeredHeadset.h"

namespace Orvane {

using namespace engine;

namespace {

// A signal handler may do little more than write to this type. Both loops read it once per frame.
volatile std::sig_atomic_t interrupted = 0;

void PrepareProcess() {
    // The first signal asks for a clean end; a second one ends a program that hangs.
    struct sigaction action{};
    action.sa_handler = [](int) { interrupted = 1; };
    // SA_RESETHAND puts the default action back after the first delivery, and SA_RESTART lets
    // interrupted system calls carry on where it can, instead of failing with EINTR.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
    // Writing to a connection that the other end has closed then returns an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    // Having no headset is no error, but OpenXR's loader would print five.
    setenv("XR_LOADER_DEBUG", "none", 0);
    // The software rasteriser otherwise maps and unmaps its buffers in every frame.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    // Blocks below 32 MiB (32 << 20 bytes) now come from the heap, which may keep up to 512 MiB
    // free at its top before it gives memory back.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

// Falls back to the offscreen window when there is no display, and warns only if the user had not
// asked for that.
Shared<Window> WindowFor(const Options& options) {
    if (!options.offscreen && HasDisplay()) return OpenDesktopWindow("Orvane", options.width, options.height);
    if (!options.offscreen) Log::Warning("There is no display, so Orvane runs without a window");
    return std::make_shared<OffscreenWindow>(options.width, options.height);
}

// The simulated headset is looked at first, so it also works for a screenshot. Otherwise a
// screenshot runs without a headset, even if one is connected.
Shared<Headset> HeadsetFor(const Options& options) {
    if (options.simulateHeadset) return std::make_shared<SteeredHeadset>();
    if (options.desktop || !options.screenshot.empty()) return nullptr;
    return MakeOpenXrHeadset();
}

/// The server that this run belongs to.
struct Server {
    // A given file wins, and then no local services start. Without one they start unless both a
    // screenshot and a scene are asked for; a screenshot of the first built-in scene still gets
    // them.
    explicit Server(const Options& options) {
        if (!options.deployment.empty()) {
            deployment = Deployment::Read(options.deployment);
        } else if (options.screenshot.empty() || options.scene.empty()) {
            // A picture of a single scene needs no server.
            deployment = Deployment::Read(local.emplace().DeploymentFile());
        }
    }

    // Declared before `deployment`, so the local services are the last to be destroyed.
    std::optional<LocalServices> local;
    std::optional<Deployment> deployment;
};

Surroundings ThisMachine(const Options& options, const Server& server, Shared<Clock> clock) {
    const Shared<Window> window = WindowFor(options);
    // Asks the window itself and not the options, because `WindowFor` may have chosen the
    // offscreen one for want of a display.
    const bool offscreen = dynamic_cast<OffscreenWindow*>(window.get());
    // Two draws of 32 bits fill the upper and the lower half of the seed.
    std::random_device entropy;
    return {.clock = std::move(clock),
            .seed = std::uint64_t{entropy()} << 32 | entropy(),
            .profile = options.profile.empty() ? Profile::Default() : Profile::In(options.profile),
            .window = window,
            .headset = HeadsetFor(options),
            .computer = Computer::Local(),
            .provide = [offscreen, &options, &server](Engine& starting) {
                // Drawing on the current context needs the desktop window to exist already, which
                // is why the window is opened at the top of this function and not in here.
                const auto device =
                    offscreen ? GraphicsDevice::CreateSurfaceless() : GraphicsDevice::CreateOnCurrentContext();
                Log::Info("Drawing with {}", device->Description());
                starting.Get<Graphics>().SetDevice(device);
                // Running offscreen is silent. If no sound device opens, none is provided and the
                // start goes on.
                if (auto sound = offscreen ? nullptr : OpenSoundDevice())
                    starting.Provide<SoundDevice>(std::move(sound));
                starting.Get<Launch>() = options.launch;
                starting.Get<DeveloperTools>().enabled = options.developer;
                if (!options.microphone.empty())
                    Microphones::Simulate("File", DecodeWav(ReadFile(options.microphone).value_or("")));
                if (server.deployment) server.deployment->ProvideTo(starting);
            }};
}

void RunUntilQuit(const Options& options, const Server& server) {
    const auto clock = std::make_shared<SystemClock>();
    Application application(ThisMachine(options, server, clock), options.scene);
    Log::Info("Orvane " ORVANE_VERSION " has started");
    while (!application.WantsToQuit() && !interrupted) {
        // At 60 Hz the interval is 16.7 ms, of which 97 % is 16.2 ms; a step that took 10 ms
        // leaves 6.2 ms to sleep. A step that took longer, or an interval of 0, makes the rest
        // negative, and the sleep returns at once.
        const double start = clock->Now();
        application.Step();
        // A little short, so that a screen which makes us wait for it is never missed.
        const double rest = start + 0.97 * application.FrameInterval() - clock->Now();
        std::this_thread::sleep_for(std::chrono::duration<double>(rest));
    }
    Log::Info("Orvane is quitting");
}

// Time moves only by the intervals added here, so the number of frames depends on the time asked
// for and not on how fast the machine draws.
void TakeScreenshot(const Options& options, const Server& server) {
    const auto clock = std::make_shared<VirtualClock>();
    Application application(ThisMachine(options, server, clock), options.scene);
    // The body runs before the test, so at least one frame has passed even with `--after 0`. An
    // interrupt ends the wait early, and the picture is still written.
    do {
        clock->Advance(application.FrameInterval());
        application.Step();
        // A real server answers in real time.
        if (server.deployment) std::this_thread::sleep_for(std::chrono::duration<double>(application.FrameInterval()));
    } while (clock->Now() < options.screenshotAfter && !interrupted);
    WriteImage(std::filesystem::absolute(options.screenshot), application.Screenshot());
}

}  // namespace

void RunProgram(const Options& options) {
    PrepareProcess();
    // Lives until the chosen loop has returned and its application is gone, so the local services
    // outlast every client.
    const Server server(options);
    options.screenshot.empty() ? RunUntilQuit(options, server) : TakeScreenshot(options, server);
}

}  // namespace Orvane
