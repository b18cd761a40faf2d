/*
 * Runs whole applications as simulated users who share one stage with a virtual clock and a
 * server. Stage::Step is the single way time advances, and a user's own Step goes through it, so
 * one user waiting moves all the others on too. Restart builds the application, which calls back
 * into Provide to install the test's services before its first frame.
 */
#include "support/app/TestUser.h"

#include "support/render/TestGraphics.h"

namespace support {

using namespace engine;

// The clock moves first, so the server and all users see the same time within a frame. No user may
// be created or destroyed during the loop, as both change the vector it walks.
void Stage::Step() {
    clock->Advance(TestEngine::frameTime);
    OnStep.Raise();
    server.Update();
    for (TestUser* user : users) user->RunFrame();
}

// The base reads the size before the options are moved from. The user joins the stage after
// Restart, so the first frame runs for this user alone.
TestUser::TestUser(Options chosen) : Viewer(chosen.width, chosen.height), options(std::move(chosen)) {
    headset->pluggedIn = options.vr;
    Restart();
    options.stage->users.push_back(this);
}

// Leaves the stage first, so that no frame reaches a dying user. The application ends before the
// errors are read, so errors logged during its shutdown count too.
TestUser::~TestUser() {
    std::erase(options.stage->users, this);
    application.reset();
    for (const std::string& error : errors) ADD_FAILURE() << "Unexpected error in the log: " << error;
}

// The old application is gone before the new one opens the same profile. Each start takes the next
// seed: the first on a stage gets 1, a restart after it 2.
void TestUser::Restart() {
    application.reset();
    const auto browse = [this](const std::vector<std::string>& arguments) {
        browsed.push_back(arguments.back());
        return true;
    };
    const Orvane::Surroundings surroundings{.clock = options.stage->clock,
                                            .seed = options.stage->nextSeed++,
                                            .profile = Profile::In(profile.Path()),
                                            .window = window,
                                            .headset = headset,
                                            .computer = {browse, powerSupplies.Path()},
                                            .provide = [this](Engine& starting) { Provide(starting); },
                                            .moreTypes = options.types};
    application = std::make_unique<Orvane::Application>(surroundings, options.scene);
    RunFrame();
}

// The log is subscribed to first, so that entries from the later steps are caught. The test's own
// provide runs last and can replace what was set before it.
void TestUser::Provide(Engine& starting) {
    Service<Log>().printToTerminal = std::getenv("ORVANE_TEST_LOG") != nullptr;
    Service<Log>().OnEntry.Subscribe([this](const LogEntry& entry) {
        log.push_back(entry);
        if (entry.level == LogLevel::Error) errors.push_back(entry.text + " (" + entry.context + ")");
    });
    Service<Library>().AddFiles(options.files);
    UseTestGraphics();
    network.ProvideTo(starting);
    Service<Orvane::Launch>() = options.launch;
    if (options.provide) options.provide(starting);
}

// A user who has quit is skipped, so the stage can go on stepping the others.
void TestUser::RunFrame() {
    if (!application) return;
    application->Step();
    if (application->WantsToQuit()) application.reset();
}

Engine& TestUser::Use() {
    if (!application) throw Error("This user's application has quit");
    return application->Use();
}

void TestUser::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) options.stage->Step();
    // The other users' frames may have made their engines current, so this one's is selected
    // again.
    if (application) Use();
}

void TestUser::CloseWindow() {
    window->Post(CloseEvent());
    Step();
}

Image TestUser::Screenshot(std::string_view name) {
    Use();
    Image picture = application->Screenshot();
    if (!name.empty()) KeepPicture(picture, name);
    return picture;
}

// Counts over the user's whole life, since a restart does not clear the log.
int TestUser::Logged(std::string_view text) const {
    return static_cast<int>(
        std::ranges::count_if(log, [&](const LogEntry& entry) { return Contains(entry.text, text); }));
}

}  // namespace support
