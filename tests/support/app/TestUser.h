#pragma once

#include "app/Application.h"
#include "backend/StartParameters.h"
#include "support/backend/ServerAccess.h"
#include "support/scene/TestEngine.h"
#include "support/ui/Viewer.h"

namespace support {

/// What the users of one test share. Whenever one of them acts or waits, a frame passes for all.
class Stage {
public:
    void Step();

    const engine::Shared<engine::VirtualClock> clock = std::make_shared<engine::VirtualClock>();
    engine::SimulatedServer server{clock};  ///< Seeded from the real content.
    /// Raised once per frame, before the server's turn and the users' frames.
    engine::Event<> OnStep;

private:
    friend class TestUser;

    std::vector<class TestUser*> users;
    std::uint64_t nextSeed = 1;
};

/// Runs the real application offscreen, on a virtual clock and with a profile of their own, and acts on it as a
/// `Viewer`. The test fails if the application logs an error that `TakeErrors` did not collect. Set
/// ORVANE_TEST_LOG=1 to see the whole log.
///
///     TestUser ann({.scene = "scenes/showroom"});
///     TestUser bob({.scene = "scenes/showroom", .vr = true, .stage = ann.options.stage});
class TestUser : public Viewer {
public:
    struct Options {
        std::string scene;  ///< A path in the content; empty for the start of the application.
        bool vr = false;    ///< Whether the headset is plugged in at the start.
        engine::Shared<Stage> stage = std::make_shared<Stage>();
        int width = 1280, height = 720;
        engine::FileMap files;  ///< More content, such as a scene of the test's own.
        std::function<void(engine::Registry&)> types;
        std::function<void(engine::Engine&)> provide;
        Orvane::Launch launch;  ///< The start parameters.
    };

    /// The application has run its first frame on return.
    explicit TestUser(Options options);
    ~TestUser() override;

    engine::Engine& Use() override;
    void Step(int frames = 1) override;

    /// False once it has quit, by itself or through `CloseWindow`.
    bool IsRunning() const { return application != nullptr; }
    void CloseWindow();
    /// Starts it anew on the same profile.
    void Restart();

    /// What the window shows. With a name it is also written to the folder that ORVANE_PICTURES names, if that is set.
    engine::Image Screenshot(std::string_view name = {});

    /// How many lines so far contain the text.
    int Logged(std::string_view text) const;
    std::vector<std::string> TakeErrors() { return std::exchange(errors, {}); }

    const Options options;
    /// This user's way to the stage's server, with its faults. A changed deployment counts from the next `Restart`.
    engine::ServerAccess network{options.stage->server};
    const engine::TempFolder profile;
    /// Laid out like /sys/class/power_supply, and empty at first.
    const engine::TempFolder powerSupplies;
    std::vector<engine::LogEntry> log;
    std::vector<std::string> browsed;  ///< The addresses that went to the system's browser.

private:
    friend class Stage;

    void Provide(engine::Engine& starting);
    void RunFrame();

    std::vector<std::string> errors;
    std::unique_ptr<Orvane::Application> application;
};

}  // namespace support
