/*
 * Tests the application in two ways: within this process through simulated users, and as the built
 * program in a child process. Each `TestUser` has its own input, preferences and scene, and the
 * engine's static calls answer for the user who is current, so the order of calls on `ann` and
 * `bob` matters. The `Program` tests run in a temporary folder and judge exit code, output and
 * picture.
 */
#include <csignal>

#include "engine/core/storage/Files.h"
#include "engine/core/storage/Preferences.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Search.h"
#include "engine/ui/pointer/EventSystem.h"
#include "engine/xr/Xr.h"
#include "support/app/TestUser.h"
#include "support/input/VirtualDisplay.h"
#include "support/render/TestGraphics.h"

namespace engine {
namespace {

using support::ChildProcess;
using support::ScopedVariable;
using support::TestUser;
using testing::HasSubstr;

// The camera clears to pure blue and nothing else is in the scene, so a screenshot can be compared
// with a plain image.
constexpr const char* blueScene = R"({ "objects": [{ "Camera": { "clear": "Color", "background": "#00f" } }] })";

TEST(Application, UsersShareTheClockAndNothingElse) {
    TestUser ann({.scene = "blue", .width = 64, .height = 48, .files = {{"blue.jsonc", blueScene}}});
    TestUser bob({.scene = "blue", .vr = true, .stage = ann.options.stage, .files = ann.options.files});
    ann.Hold(Key::W);
    // Stored for `ann`, who is current since `Hold`; `bob` must not find it below.
    Preferences::SetInt("Visits", 3);
    Service<Computer>().OpenInBrowser("https://example.org");
    ann.Wait(30);
    EXPECT_TRUE(Input::KeyHeld(Key::W) && !Xr::IsActive());
    EXPECT_EQ(ann.Screenshot(), Image(64, 48, {0, 0, 255}));
    EXPECT_THAT(ann.browsed, testing::ElementsAre("https://example.org"));

    bob.Use();
    // The 30 seconds that `ann` waited have passed for `bob` too, as both are on one stage.
    EXPECT_NEAR(Time::Now(), 30, 0.1);
    EXPECT_TRUE(!Input::KeyHeld(Key::W) && Xr::IsActive() && !Preferences::Has("Visits"));

    ann.CloseWindow();
    EXPECT_TRUE(!ann.IsRunning() && bob.IsRunning());
    // The preferences have to outlast the closed window.
    ann.Restart();
    EXPECT_EQ(Preferences::GetInt("Visits"), 3);
}

TEST(Application, ARoomOpenedOnItsOwnGetsAPlayerAtItsArrivalALightAndControls) {
    constexpr const char* room = R"({ "objects": [{ "name": "Arrival", "position": [1, 0, 2], "rotation": [0, 90, 0],
        "PlayerFixedSpawnLocation": { "spawnRadius": 0 } }] })";
    TestUser ann({.scene = "room", .files = {{"room.jsonc", room}}});
    ann.Wait(1);
    const Ref<Camera> camera = FindFirst<Camera>();
    ASSERT_TRUE(camera);
    EXPECT_NEAR(camera->Owner().Position().x, 1, 0.05);
    EXPECT_NEAR(camera->Owner().Position().z, 2, 0.05);
    // A turn of 90 degrees about the vertical axis takes forward from +z to +x.
    EXPECT_NEAR(camera->Owner().Forward().x, 1, 0.05) << "facing as the marker does";
    EXPECT_TRUE(FindFirst<Light>());
    EXPECT_TRUE(FindFirst<ui::EventSystem>());

    // From here on the searches look at the scene of `bob`.
    TestUser bob({.scene = "blue", .stage = ann.options.stage, .files = {{"blue.jsonc", blueScene}}});
    EXPECT_EQ(FindAll<Camera>().size(), 1u) << "a scene with a camera of its own keeps its own view";
    EXPECT_FALSE(FindFirst<Light>());
}

class Program : public testing::Test {
protected:
    Program() { WriteFile(scene, blueScene); }

    std::vector<std::string> Command(std::vector<std::string> options) const {
        options.insert(options.begin(), {ProgramFolder() / "orvane", "--profile", folder.Path(), "--scene", scene});
        return options;
    }

    // Declared first, because the members below are built from its path, and members are
    // initialised in order of declaration.
    TempFolder folder;
    std::filesystem::path scene = folder.Path() / "blue.jsonc";
    ScopedVariable ownServer{"XDG_DATA_HOME", folder.Path()};
    // Child processes inherit this. It points OpenXR to a file that the fixture does not create,
    // so a headset on the machine plays no part.
    ScopedVariable noHeadset{"XR_RUNTIME_JSON", folder.Path() / "none.json"};
};

TEST_F(Program, DrawsASceneFileWithoutADisplay) {
    const auto picture = folder.Path() / "picture.png";
    ChildProcess program(Command({"--screenshot", picture, "--width", "320", "--height", "200"}));
    ASSERT_EQ(program.Wait(), 0) << program.Output();
    EXPECT_EQ(ReadImage(picture), Image(320, 200, {0, 0, 255}));
}

TEST_F(Program, OpensAWindowAndQuitsCleanlyWhenToldTo) {
    const support::VirtualDisplay display;
    ChildProcess program(Command({}));
    // The signal must not arrive before the program is up and can handle it.
    ASSERT_TRUE(program.ReadUntil("has started")) << program.Output();
    display.Do({"search", "--sync", "--name", "^Orvane$", "windowsize", "700", "400"});
    program.Signal(SIGTERM);
    // A process killed by an unhandled SIGTERM would not exit with 0.
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_THAT(program.Output(), HasSubstr("is quitting"));
    EXPECT_THAT(program.Output(), testing::Not(HasSubstr("Error")));
}

TEST_F(Program, SaysWhatIsMissingAndFails) {
    const auto expectFailure = [&](std::vector<std::string> options, int code, const char* text) {
        ChildProcess program(Command(std::move(options)));
        EXPECT_EQ(program.Wait(), code) << program.Output();
        EXPECT_THAT(program.Output(), HasSubstr(text));
    };
    expectFailure({"--fullscreen"}, 2, "--fullscreen");
    {
        const support::VirtualDisplay display;
        // Makes Mesa report OpenGL 3.3. The block ends before the next case, which would otherwise
        // fail for the driver and not for the scene.
        const ScopedVariable oldDriver{"MESA_GL_VERSION_OVERRIDE", "3.3"};
        expectFailure({}, 1, "OpenGL 4.5");
        expectFailure({"--offscreen"}, 1, "OpenGL 4.5");
    }
    // The line break puts the unknown component on the second line, which the message has to name.
    WriteFile(scene, "{ \"objects\": [\n{ \"Kamera\": {} }] }");
    expectFailure({"--offscreen"}, 1, "blue.jsonc:2");
}

}  // namespace
}  // namespace engine
