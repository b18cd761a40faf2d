#pragma once

#include <array>
#include <deque>
#include <span>
#include <string_view>

#include "engine/core/Context.h"
#include "engine/core/Event.h"
#include "engine/input/InputDevice.h"
#include "engine/input/window/Window.h"

namespace engine {

class InputAction;

/// One thing typed: a key that went down or repeats, or else some text.
struct Keystroke {
    Key key = Key::None;
    std::string text;  ///< UTF-8.
    bool shift = false, control = false;
};

/// The current engine's keyboard, mouse and tracked devices, as they stood when the frame began. They come from the
/// `Window` that the engine was given; without one nothing is ever pressed.
///
/// A key or button changes once per frame at most, so even the shortest click is down in one frame and up in a later
/// one. "Down" and "Up" hold for that one frame.
class Input {
public:
    static bool KeyDown(Key key) { return Get().keys[Index(key)].WentDown(); }
    static bool KeyHeld(Key key) { return Get().keys[Index(key)].held; }
    static bool KeyUp(Key key) { return Get().keys[Index(key)].WentUp(); }
    static bool ShiftHeld() { return KeyHeld(Key::LeftShift) || KeyHeld(Key::RightShift); }
    static bool ControlHeld() { return KeyHeld(Key::LeftControl) || KeyHeld(Key::RightControl); }
    /// This frame's typing in order, for text fields.
    static std::span<const Keystroke> Keystrokes() { return Get().keystrokes; }

    static bool MouseDown(MouseButton button = MouseButton::Left) { return Seen(button).WentDown(); }
    static bool MouseHeld(MouseButton button = MouseButton::Left) { return Seen(button).held; }
    static bool MouseUp(MouseButton button = MouseButton::Left) { return Seen(button).WentUp(); }
    /// Whether the button is held. For the rest of the frame it reads as untouched to everyone else.
    static bool Claim(MouseButton button);
    /// Pixels from the bottom left corner. It stands still while the cursor is locked.
    static Vec2 MousePosition() { return Get().mousePosition; }
    /// Pixels moved in this frame.
    static Vec2 MouseDelta() { return Get().mouseDelta; }
    /// Notches turned in this frame; positive y is away from the user.
    static Vec2 Wheel() { return Get().wheel; }

    /// "Horizontal" (A, D, arrows) and "Vertical" (S, W, arrows) ease between -1 and 1, by 3 per second. "Mouse X" and
    /// "Mouse Y" give 0.1 per pixel, "Mouse ScrollWheel" 0.1 per notch. Another name throws.
    static float Axis(std::string_view name);
    /// The same without easing.
    static float RawAxis(std::string_view name);
    /// "Jump" (Space), "Submit" (either Enter key) or "Cancel" (Escape). Another name throws.
    static bool ButtonDown(std::string_view name);
    static bool ButtonHeld(std::string_view name);
    static bool ButtonUp(std::string_view name);

    /// A locked cursor is hidden and stays in its place, while the mouse goes on reporting movement.
    static void SetCursorLocked(bool locked);
    static bool IsCursorLocked() { return Get().cursorLocked; }
    static void SetCursorVisible(bool visible);
    /// Whether a cursor should show: the system's arrow, or the picture that replaces it.
    static bool IsCursorVisible() { return Get().cursorVisible && !Get().cursorLocked; }
    /// While a picture drawn by the engine replaces the system's arrow (`ui::Cursor`), the arrow stays hidden, however
    /// visible the cursor is set.
    static void SetCursorReplaced(bool replaced);
    static bool IsCursorReplaced() { return Get().cursorReplaced; }

    static std::string Clipboard() { return Get().window.Clipboard(); }
    static void SetClipboard(const std::string& text) { Get().window.SetClipboard(text); }

    /// Of the window, in pixels.
    static Vec2 ScreenSize();
    /// Hz, never 0. For a headset's, see `Xr`.
    static float ScreenRefreshRate() { return Get().window.RefreshRate(); }

    /// The connected devices that have all of the traits, oldest first.
    static std::vector<InputDevice> Devices(DeviceTraits traits = DeviceTraits::None);
    /// The first of them, or an invalid handle.
    static InputDevice FindDevice(DeviceTraits traits);
    static Event<InputDevice>& OnDeviceConnected() { return Get().deviceConnected; }
    /// For a source of devices. The device stays connected until the source lets go of the record.
    static void Connect(const Shared<DeviceRecord>& device);
    /// Raised as a frame begins, after the window was read and before the actions are: sources update their records.
    static Event<>& OnPollDevices() { return Get().pollDevices; }

    // For the engine's frame.
    Input();
    void BeginFrame();
    /// Whether the user has closed the window.
    bool CloseRequested() const { return closeRequested; }

private:
    friend class InputAction;

    struct Switch {
        bool held = false, changed = false, claimed = false;

        bool WentDown() const { return changed && held; }
        bool WentUp() const { return changed && !held; }
        bool Set(bool down);
    };

    static Input& Get() { return Service<Input>(); }
    static constexpr std::size_t Index(auto code) { return static_cast<std::size_t>(code); }
    static Switch Seen(MouseButton button);
    void ShowCursor();

    // Each returns false if the event has to wait for the next frame.
    bool Apply(const KeyEvent& event);
    bool Apply(const MouseButtonEvent& event);
    bool Apply(const MouseMoveEvent& event);
    bool Apply(const WheelEvent& event);
    bool Apply(const TextEvent& event);
    bool Apply(const FocusEvent& event);
    bool Apply(const CloseEvent& event);

    Window& window;
    std::deque<WindowEvent> pending;
    std::array<Switch, static_cast<std::size_t>(Key::Count) + 1> keys;
    std::array<Switch, static_cast<std::size_t>(MouseButton::Count)> buttons;
    std::vector<Key> tapped;  ///< Pressed and released within this frame; they go up in the next.
    std::vector<Keystroke> keystrokes;
    Vec2 mousePosition, mouseDelta, wheel;
    float horizontal = 0, vertical = 0;  ///< -1 to 1.
    bool cursorLocked = false, cursorVisible = true, cursorReplaced = false, closeRequested = false;
    std::vector<InputDevice> devices;
    Event<InputDevice> deviceConnected;
    Event<> pollDevices;
    std::vector<Ref<InputAction>> enabledActions;
};

}  // namespace engine
