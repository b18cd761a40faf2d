#pragma once

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/storage/Profile.h"
#include "engine/core/time/Clock.h"
#include "engine/scene/Registry.h"

namespace engine {

/// The places in a frame where the engine's systems work. `Engine::Step` shows what lies between them.
enum class Phase {
    Input,
    NetworkReceive,
    PhysicsSimulation,  ///< Once per physics step.
    PhysicsContacts,    ///< Once per physics step.
    AfterPhysics,
    NetworkTicks,
    MouseEvents,
    UiInput,
    Callbacks,  ///< Replies from HTTP and other threads.
    Animation,
    NetworkRender,
    LateTracking,  ///< Fresh head and hand poses.
    BeforeRender,
    Layout,
    Render,
    Sound,
    NetworkSend,
};

/// content/ and what the build generated, found beside the running program.
std::vector<std::filesystem::path> DefaultContentFolders();

struct EngineOptions {
    Shared<Registry> types = std::make_shared<Registry>();
    Shared<Clock> clock = std::make_shared<SystemClock>();
    std::uint64_t seed = 0;
    Profile profile;
    std::vector<std::filesystem::path> contentFolders = DefaultContentFolders();
    /// Runs before the registry's services start: the place to `Provide` devices and transports.
    std::function<void(class Engine&)> provide;
};

/// One running application. It owns all state, so several can live in one process; see `Context`.
class Engine final : public Context {
public:
    explicit Engine(EngineOptions options);
    /// Runs the quit steps, destroys all objects, ends all tasks and saves the preferences.
    ~Engine() override;

    static Engine& Current() { return Service<Engine>(); }

    /// Runs one frame, as long as the time that the clock has moved since the last one.
    void Step();

    /// Has a system take part in every frame from now on, for as long as `owner` lives. Within a phase the order is
    /// that of the calls.
    template <class Owner, class F>
    SubscriptionId On(Phase phase, Owner* owner, F listener) {
        return EventOf(phase).Subscribe(
            owner, [owner, listener]() mutable { Guarded(owner, [&] { detail::Call(owner, listener); }); });
    }
    void Off(Phase phase, SubscriptionId id) { EventOf(phase).Unsubscribe(id); }

    /// Asks the main loop to end after this frame.
    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    /// True while the destructor takes the scenes down.
    bool IsEnding() const { return ending; }

private:
    Event<>& EventOf(Phase phase) { return phases[static_cast<int>(phase)]; }
    void Run(Phase phase) { EventOf(phase).Raise(); }

    std::array<Event<>, static_cast<int>(Phase::NetworkSend) + 1> phases;
    bool quitRequested = false, ending = false;
};

}  // namespace engine
