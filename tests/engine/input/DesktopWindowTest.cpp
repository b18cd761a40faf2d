/*
 * Drives a real desktop window on a virtual display and checks what the input service reports.
 * Commands to the display take effect some time later, so most checks poll through a helper that
 * runs frames.
 */
#include "engine/input/window/DesktopWindow.h"

#include <thread>

#include "engine/input/Input.h"
#include "support/input/VirtualDisplay.h"

namespace engine {
namespace {

/// Runs frames until the X server has delivered what the condition waits for.
bool Eventually(const std::function<bool()>& condition) {
    // With 2 ms of sleep per frame, the wait gives up after at least 20 seconds.
    for (int frame = 0; frame < 10'000; ++frame) {
        Service<Input>().BeginFrame();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST(DesktopWindow, ReportsTheRealMouseAndKeyboard) {
    support::VirtualDisplay display;
    Context context;
    context.Provide<Window>(OpenDesktopWindow("Input test", 1280, 720));

    display.Do({"mousemove", "100", "19", "click", "3"});
    ASSERT_TRUE(Eventually([] { return Input::MouseDown(MouseButton::Right); }));
    // Y counts upwards from the bottom row: 19 below the top of 720 rows gives 719 - 19 = 700.
    EXPECT_EQ(Input::MousePosition(), (Vec2{100, 700}));

    display.Do({"click", "4"});
    EXPECT_TRUE(Eventually([] { return Input::Axis("Mouse ScrollWheel") == 0.1f; }));

    std::string typed;
    bool sawKey = false;
    display.Do({"type", "Hi y"});
    EXPECT_TRUE(Eventually([&] {
        // The text may arrive spread over several frames, so it is collected across polls.
        for (const Keystroke& stroke : Input::Keystrokes()) typed += stroke.text;
        sawKey |= Input::KeyDown(Key::Y);
        return typed == "Hi y" && sawKey;
    })) << typed;

    Input::SetCursorLocked(true);
    display.Do({"mousemove_relative", "40", "25"});
    EXPECT_TRUE(Eventually([] { return Input::MouseDelta().x > 0 && Input::MouseDelta().y < 0; }));
    Input::SetCursorLocked(false);

    Input::SetClipboard("5 Ω");
    EXPECT_EQ(Input::Clipboard(), "5 Ω");

    display.Do({"search", "--name", "Input test", "windowsize", "640", "400"});
    EXPECT_TRUE(Eventually([] { return Input::ScreenSize() == Vec2{640, 400}; }));
    // Only x is compared, because y is measured from the bottom and depends on the height.
    EXPECT_EQ(Input::MousePosition().x, 100);
}

}  // namespace
}  // namespace engine
