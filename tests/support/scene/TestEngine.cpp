/*
 * Holds one engine at a time and moves its clock in frames. The constructor and `Restart` build
 * the engine in the same way from the options, and a subscription copies its log into `log` and
 * its errors into `errors`. Errors that are still there at the end fail the test.
 */
#include "support/scene/TestEngine.h"

#include "engine/core/Text.h"

namespace engine {

TestEngine::TestEngine(Options options) : options(std::move(options)) {
    Restart();
}

TestEngine::~TestEngine() {
    // The engine ends first, so that errors it logs while shutting down are reported too.
    engine.reset();
    for (const std::string& error : errors) ADD_FAILURE() << "Unexpected error in the log: " << error;
}

void TestEngine::Restart() {
    // The old engine has to be gone before another one opens the same profile folder.
    engine.reset();
    EngineOptions settings{.clock = options.clock, .seed = options.seed, .profile = Profile::In(profile.Path())};
    if (options.types) options.types(*settings.types);
    settings.provide = [this](Engine& starting) {
        // The log is set up before the caller's `provide` runs, so that entries from there are
        // caught as well.
        Service<Log>().printToTerminal = std::getenv("ORVANE_TEST_LOG") != nullptr;
        Service<Log>().OnEntry.Subscribe([this](const LogEntry& entry) {
            log.push_back(entry);
            if (entry.level == LogLevel::Error)
                errors.push_back(entry.context.empty() ? entry.text : entry.text + " (" + entry.context + ")");
        });
        if (options.provide) options.provide(starting);
    };
    engine = std::make_unique<Engine>(std::move(settings));
}

Engine& TestEngine::Use() {
    engine->MakeCurrent();
    return *engine;
}

Ref<Scene> TestEngine::Load(std::string_view objects) {
    Use();
    return Scenes::LoadNow(*Template::Parse(fmt::format("{{ \"objects\": [{}] }}", objects), "test"),
                           SceneMode::Additive);
}

void TestEngine::AddFile(std::string path, std::string text) {
    Use().Get<Library>().AddFiles({{std::move(path), std::move(text)}});
}

void TestEngine::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        options.clock->Advance(frameTime);
        Use().Step();
    }
}

void TestEngine::Run(double seconds) {
    // Rounds to whole frames: 0.1 seconds are 6 frames, and less than half a frame is none.
    Step(static_cast<int>(std::lround(seconds / frameTime)));
}

bool TestEngine::RunUntil(const std::function<bool()>& condition, double seconds) {
    Use();
    // The condition is checked before the time, so it still counts when the last frame fulfils it.
    for (const double end = options.clock->Now() + seconds; !condition(); Step()) {
        if (options.clock->Now() >= end) return false;
    }
    return true;
}

int TestEngine::Logged(std::string_view text) const {
    return static_cast<int>(
        std::ranges::count_if(log, [text](const LogEntry& entry) { return Contains(entry.text, text); }));
}

}  // namespace engine
