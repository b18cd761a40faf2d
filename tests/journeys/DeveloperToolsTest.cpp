/*
 * Runs the application as a developer would and works through the developer tools: back-end panel,
 * speech tester, debug scene, network harness and benchmark. Each Developer prepares its engine,
 * enters as a guest and opens tools by their menu names; on destruction it turns errors left in
 * the log into test failures. The network tests put two Developers on one stage, where Ann hosts
 * before Bea joins, and compare avatar positions before and after keys are held.
 */
#include <cstdlib>

#include "backend/Deployment.h"
#include "devtools/DeveloperTools.h"
#include "devtools/harness/BasicSpawner.h"
#include "devtools/speech/SpeechToTextTester.h"
#include "engine/audio/Microphones.h"
#include "engine/core/storage/Files.h"
#include "engine/core/storage/Preferences.h"
#include "rooms/lifecycle/RoomController.h"
#include "support/app/Visitor.h"
#include "support/app/Welcome.h"

namespace Orvane {
namespace {

using namespace support;
using testing::HasSubstr;

/// A developer: the application runs with `--developer`.
class Developer : public Visitor {
public:
    // The default stage is made anew for each call, so users are apart unless one is given the
    // other's. The extra setup runs after the tools are switched on or off, and before the guest
    // enters.
    explicit Developer(bool developer = true, std::function<void(Engine&)> more = {},
                       Shared<Stage> stage = std::make_shared<Stage>())
        : Visitor({.stage = std::move(stage), .provide = [developer, more](Engine& engine) {
                       engine.Get<DeveloperTools>().enabled = developer;
                       if (more) more(engine);
                   }}) {
        EnterAsGuest(*this, "Dana");
        WaitForText("Dana (Gast)");
    }

    // A test that provokes errors on purpose has to take them itself before it ends, or they are
    // reported here.
    ~Developer() override {
        // Without a headset the room entry's start of VR fails, as it should.
        auto found = TakeErrors();
        std::erase_if(found, [](const std::string& error) { return error.starts_with("Initializing XR Failed"); });
        for (const std::string& error : found) ADD_FAILURE() << "Unexpected error in the log: " << error;
    }

    void OpenTool(std::string_view name) {
        // The page is opened only if the tool is not in sight yet, so a test that already has it
        // open can call this too.
        if (!Sees(name)) Click("developer_mode");
        Click(name);
        // The instance is tested first because there may be no controller while rooms change.
        WaitFor([] {
            const Ref<RoomController> room = RoomController::instance();
            return room && !RoomController::InStartroom() && !room->IsLoading();
        });
        Wait(1);
        if (Sees("Let's go")) Click("Let's go");  // The help for new users.
    }
};

TEST(DeveloperTools, ShowOnlyWhenAskedFor) {
    Developer user(false);
    EXPECT_FALSE(user.Sees("Developer"));
}

TEST(DeveloperTools, TheApiPanelAsksTheServerAndShowsItsAnswer) {
    Developer user;
    user.Click("developer_mode");
    user.WaitForText("Back-end tests");
    user.Screenshot("developer-page");
    user.OpenTool("Back-end tests");
    user.WaitForText("Welcome to Orvane Platform Client Tests");
    // Pressed before any request has been chosen, which is the case the log line reports.
    user.Click("Send");
    EXPECT_EQ(user.Logged("SendAction not specified!"), 1);
    user.Click("GetMediaURLbyCouroutine");
    user.WaitForText("No URL - something must have gone wrong!");
    user.Click("GetLatestAppVersion");
    user.WaitForText("NO new version available (latest version: ");

    user.Click("GetUserInfo");
    user.WaitForText("Success");
    user.WaitForText("===== Parsed ApiMessage ====");
    user.Screenshot("developer-api");

    // Only chooses the request; Send carries it out. The empty field is tried first and must be
    // refused with a hint, then an unknown name must bring back an error.
    user.Click("GetWorkspace");
    user.Click("Send");
    user.WaitForText("Please enter a valid workspace identifier in the input field.");
    user.Fill("Value", "no-such-workspace");
    user.Click("Send");
    user.WaitForText("Error");

    user.Click("ShowStoredPreferences");
    user.WaitForText("(known keys only)");
    EXPECT_TRUE(user.Sees("Orvane.Authorization.Token = <not found>")) << "a guest has no token of their own";
}

TEST(DeveloperTools, TheVersionCheckTakesTheReleaseThatTheDeploymentNames) {
    // Newer than the server's, so that the menu's own check offers no download.
    Developer user(true, [](Engine& engine) { engine.Get<Deployment>().members.Set("appVersion", "9.0.0"); });
    user.OpenTool("Back-end tests");
    user.Click("GetLatestAppVersion");
    user.WaitForText("NO new version available (latest version: ");
    EXPECT_TRUE(user.Sees("this version: 9.0.0)"));
}

/// A sentence as espeak-ng says it.
Samples Spoken(std::string_view sentence) {
    const TempFolder folder;
    const auto file = folder.Path() / "spoken.wav";
    // The sentence stands between single quotes in a shell command, so it must not contain an
    // apostrophe.
    const std::string command = fmt::format("espeak-ng -v en-us -s 150 -w '{}' '{}'", file.string(), sentence);
    if (std::system(command.c_str()) != 0) throw Error("espeak-ng is missing; see scripts/packages.txt");
    // The microphone plays it over and over: a pause keeps the next time from running into a recording.
    Samples spoken = DecodeWav(ReadFile(file).value());
    // The added values are zeros, that is, silence. Three seconds at a rate of 22050 are 66150
    // values, counting one value per frame.
    spoken.values.resize(spoken.values.size() + size_t(spoken.sampleRate) * 3);
    return spoken;
}

TEST(DeveloperTools, TheSpeechTesterSendsARecordingAndShowsWhatWasHeard) {
    const Samples voice = Spoken("please call me tomorrow");
    // The voice is captured by reference and therefore declared before the user.
    Developer user(true, [&](Engine&) { Microphones::Simulate("Voice", voice); });
    user.OpenTool("Speech to text");
    EXPECT_FALSE(user.Sees(user.options.stage->server.Deployment()["speechServiceApiKey"].AsString()));
    user.WaitForText("API key: ••••••••");

    user.Click("Start Recording");
    user.Wait(2);
    user.Click("Stop Recording");
    user.WaitForText("tomorrow", 20);
    user.Screenshot("developer-speech");
    const Ref<SpeechToTextTester> tester = FindFirst<SpeechToTextTester>();
    EXPECT_NEAR(tester->recordedClip->Seconds(), 2, 0.1);
    // A WAV header of 44 bytes plus two bytes for each frame of 16-bit mono sound: 32000 frames
    // would give 64044.
    EXPECT_EQ(user.Logged(fmt::format("Sending {} bytes", 44 + 2 * tester->recordedClip->samples->Frames())), 1);

    // A wrong key: the service says so, and the last transcript stays.
    Preferences::SetString(SpeechToTextTester::PPREF_API_KEY, "wrong");
    user.Click("Start Recording");
    user.Wait(1);
    user.Click("Stop Recording");
    user.WaitForText("Error during transcription: The speech service key is not valid.", 20);
    EXPECT_TRUE(user.Sees("tomorrow"));
    EXPECT_EQ(user.Logged("wrong"), 0) << "keys stay out of the log";
    // Drops the errors that the refused key caused, which the destructor would otherwise report.
    // It has to stay behind the last step that can cause one.
    std::ignore = user.TakeErrors();
}

TEST(DeveloperTools, TheDebugSceneLooksUpACityAndRunsTheProbe) {
    Developer user;
    user.OpenTool("Debug behaviours");
    EXPECT_EQ(user.Logged("is different: False"), 10);
    user.Click("Look up the city");
    user.WaitForText("Musterstadt");
    user.Click("Test the pattern");
    user.WaitForText("Is match a success: True");
    user.Click("Toggle the lamps");
    user.Wait(0.5);
    const Ref<SceneObject> lamps = FindByName("Lamps");
    // One click leaves these two lamps in opposite states, so checking just one of them would not
    // be enough.
    EXPECT_FALSE(lamps->Child(0).ActiveSelf());
    EXPECT_TRUE(lamps->Child(2).ActiveSelf());
    user.Screenshot("developer-debug");
}

/// Where this user sees the avatars of the harness, by their players' raw numbers.
std::map<std::uint32_t, Vec3> Avatars(Developer& user) {
    user.Use();
    // Ordered by player number, which the tests rely on: the first entry is taken as the host and
    // the last as the client.
    std::map<std::uint32_t, Vec3> where;
    for (const Ref<TestPlayer>& avatar : FindAll<TestPlayer>())
        where[avatar->NetObject()->InputAuthority().value] = avatar->Owner().Position();
    return where;
}

/// Ann hosts the harness, Bea joins it with the named button, and both wait until Bea sees the two avatars.
void HostAndJoin(Developer& ann, Developer& bea, const std::string& join) {
    ann.OpenTool("Network test harness");
    ann.Click("Host");
    // Gives the session time to start, since Bea needs one to join.
    ann.Wait(1);
    bea.OpenTool("Network test harness");
    bea.Click(join);
    bea.WaitFor([&] { return Avatars(bea).size() == 2; });
}

TEST(DeveloperTools, AHostAndAClientSteerTheirAvatarsAtFiveMetresASecond) {
    Developer ann;
    Developer bea(true, {}, ann.options.stage);
    HostAndJoin(ann, bea, "Join");
    ann.WaitFor([&] { return Avatars(ann).size() == 2; });
    ann.WaitUntilGone("Join");
    ann.WaitForText("Host in \"TestRoom\" as Player 1, 2 players");
    ann.Wait(1);  // They land.
    for (Developer* user : {&ann, &bea}) {
        EXPECT_FALSE(user->Sees("You are on your own in this room")) << "the hint knows of the other one";
        EXPECT_TRUE(user->Sees("Others see and hear you"));
    }
    ann.Screenshot("developer-network");
    const auto before = Avatars(ann);
    const std::uint32_t host = before.begin()->first, client = before.rbegin()->first;
    // Avatars start in a row, 3 apart by the last digit of the player number: player 1 at x = 3,
    // player 2 at x = 6.
    EXPECT_NEAR(before.at(host).x, 3.f * float(host % 10), 0.01);
    EXPECT_NEAR(before.at(client).x, 3.f * float(client % 10), 0.01);
    EXPECT_NEAR(before.at(host).y, 0, 0.05) << "they stand on the floor";

    ann.Hold(Key::D);
    bea.Hold(Key::W);
    bea.Hold(Key::A);
    // One wait covers both users' keys: a second at five metres a second.
    ann.Wait(1);
    ann.Release(Key::D);
    bea.Release(Key::W);
    bea.Release(Key::A);
    ann.Wait(0.5);
    const auto after = Avatars(ann);
    EXPECT_NEAR(after.at(host).x - before.at(host).x, 5, 0.5) << "the host's own, straight";
    const Vec3 moved = after.at(client) - before.at(client);
    // Two keys together must not add up: unscaled, the way would be 7.07 long. At the right speed
    // x is about -3.54 and z about 3.54, hence the comparison with opposite signs below.
    EXPECT_NEAR(moved.Length(), 5, 0.6) << "the client's, diagonally and no faster";
    EXPECT_NEAR(moved.x, -moved.z, 0.2);
    EXPECT_THAT(Avatars(bea).at(client), IsNear(after.at(client), 0.1)) << "both see the same";
    EXPECT_GT(bea.Logged("Forward!"), 50) << "on every tick while W is held";
}

TEST(DeveloperTools, AClientJoinsThroughTheScenesOwnRunnerAndSteersThroughTestPlayerInput) {
    Developer ann;
    Developer bea(true, {}, ann.options.stage);
    HostAndJoin(ann, bea, "Join, plain");
    bea.WaitUntilGone("Join, plain");
    bea.WaitForText("steered through TestPlayerInput");
    bea.Wait(1);  // It lands.
    const auto before = Avatars(ann);
    const std::uint32_t client = before.rbegin()->first;
    bea.Hold(Key::A);
    bea.Hold(Key::W);
    // W is held for the first 0.2 seconds only, A for the whole second. That makes x about -(0.2 *
    // 3.54 + 0.8 * 5) = -4.7 and the length about 4.76, within both limits below. If the release
    // of W went unnoticed, x would stop near -3.5.
    bea.Wait(0.2);
    bea.Release(Key::W);
    bea.Wait(0.8);
    bea.Release(Key::A);
    ann.Wait(0.5);
    const Vec3 moved = Avatars(ann).at(client) - before.at(client);
    EXPECT_NEAR(moved.Length(), 5, 0.6);
    EXPECT_LT(moved.x, -4.5);
    EXPECT_GT(bea.Logged("Forward!"), 5) << "TestPlayerInput reads the keys as the spawner does";
}

TEST(DeveloperTools, TheBenchmarkReportsOnItsPanel) {
    Developer user;
    user.OpenTool("Frame-rate benchmark");
    user.Click("Arm the benchmark");
    // Brackets the moment of the report: after 32 seconds it must not be there yet, and 1.5
    // seconds later the test starts waiting for it.
    user.Wait(32);
    EXPECT_FALSE(user.Sees("Benchmark Results:"));
    user.Wait(1.5);
    user.WaitForText("Benchmark Results:");
    user.WaitForText("99th Percentile FPS:");
    user.Screenshot("developer-benchmark");
}

}  // namespace
}  // namespace Orvane
