/*
 * Turns the window's event queue into a state that holds still for a frame. `BeginFrame` clears
 * the last frame's changes, applies queued events in order until one has to wait, then eases the
 * axes, polls the devices and updates the enabled actions, so each step sees the results of the
 * one before. The static queries read that state through the current engine's `Input` service.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/time/Time.h"
#include "engine/input/InputAction.h"
#include "engine/input/window/OffscreenWindow.h"

namespace engine {
namespace {

constexpr float axisSpeed = 3;
constexpr float mouseAxisScale = 0.1f;

Window& WindowOrStandIn() {
    if (Window* window = FindService<Window>()) return *window;
    return Context::Current().Provide<Window>(std::make_shared<OffscreenWindow>());
}

float Either(Key key, Key other) {
    return Input::KeyHeld(key) || Input::KeyHeld(other) ? 1 : 0;
}

/// The opposite key starts from rest, not from where the axis stood.
float Ease(float value, float target) {
    // A negative product means opposite signs: from 0.8 towards -1 the axis restarts at 0, then
    // needs a third of a second to arrive.
    return MoveTowards(value * target < 0 ? 0 : value, target, axisSpeed * Time::RealDelta());
}

bool AnyKeyOf(std::string_view button, bool (*test)(Key)) {
    if (button == "Jump") return test(Key::Space);
    if (button == "Submit") return test(Key::Return) || test(Key::KeypadEnter);
    if (button == "Cancel") return test(Key::Escape);
    if (button == "Zoom") return test(Key::Z);
    throw Error("There is no input button \"{}\"", button);
}

}  // namespace

Input::Input() : window(WindowOrStandIn()) {}

void Input::BeginFrame() {
    for (Switch& key : keys) key.changed = false;
    for (Switch& button : buttons) button.changed = button.claimed = false;
    // Must come after the flags are cleared, or `Set` would refuse the release, and before new
    // events, so that a new press of the same key waits one more frame.
    for (const Key key : std::exchange(tapped, {})) keys[Index(key)].Set(false);
    keystrokes.clear();
    mouseDelta = wheel = {};

    for (WindowEvent& event : window.Poll()) pending.push_back(std::move(event));
    // The first refused event stops the loop and stays at the front, so later events cannot
    // overtake it.
    while (!pending.empty() && std::visit([this](const auto& event) { return Apply(event); }, pending.front())) {
        pending.pop_front();
    }

    horizontal = Ease(horizontal, RawAxis("Horizontal"));
    vertical = Ease(vertical, RawAxis("Vertical"));

    Guarded(nullptr, [this] { pollDevices.Raise(); });
    std::erase(enabledActions, nullptr);
    // Iterates over a copy because an action's update may enable or disable actions. The null
    // check catches one destroyed by an earlier update.
    for (const Ref<InputAction>& action : std::vector(enabledActions)) {
        if (action) Guarded(nullptr, [&] { action->Update(); });
    }
}

// Returns whether the switch is now in the wanted state. A second change within a frame is
// refused, while repeating the present state succeeds and changes nothing.
bool Input::Switch::Set(bool down) {
    if (down == held) return true;
    if (changed) return false;
    held = down;
    changed = true;
    return true;
}

bool Input::Apply(const KeyEvent& event) {
    if (event.key == Key::None) return true;
    // Press, release and press again in one frame N: the key goes down in N, up in N+1 and down
    // again in N+2.
    if (std::ranges::count(tapped, event.key) > 0) return false;
    if (!event.down && KeyDown(event.key)) {
        // Only the release waits. If the keys after it did too, typing would lag behind at low frame rates.
        tapped.push_back(event.key);
        return true;
    }
    if (!keys[Index(event.key)].Set(event.down)) return false;
    // A tapped modifier still reads as held until the next frame, but it was already up when this
    // key was typed, so it must not count.
    const auto held = [this](Key key) { return KeyHeld(key) && std::ranges::count(tapped, key) == 0; };
    const bool shift = held(Key::LeftShift) || held(Key::RightShift);
    // A repeated press passes `Set` without a change and still adds a keystroke, which is how held
    // keys repeat in text fields.
    if (event.down) keystrokes.push_back({event.key, "", shift, held(Key::LeftControl) || held(Key::RightControl)});
    return true;
}

bool Input::Apply(const MouseButtonEvent& event) {
    // Unlike a key's, a release in the same frame as its press waits in the queue and holds back
    // everything behind it.
    return buttons[Index(event.button)].Set(event.down);
}

bool Input::Apply(const MouseMoveEvent& event) {
    // A click must be seen where it was made.
    if (std::ranges::any_of(buttons, &Switch::changed)) return false;
    if (!cursorLocked) mousePosition = event.position;
    // Adds up over all moves of the frame, and goes on while the cursor is locked and the position
    // stands still.
    mouseDelta += event.delta;
    return true;
}

bool Input::Apply(const WheelEvent& event) {
    wheel += event.notches;
    return true;
}

bool Input::Apply(const TextEvent& event) {
    keystrokes.push_back({Key::None, event.text});
    return true;
}

bool Input::Apply(const FocusEvent& event) {
    if (event.focused) return true;
    // The releases will go to another window.
    bool allReleased = true;
    // `&=` does not short-circuit, so every switch is tried. One pressed in this very frame
    // refuses, and the whole event is retried in the next, where those already released simply
    // pass.
    for (Switch& key : keys) allReleased &= key.Set(false);
    for (Switch& button : buttons) allReleased &= button.Set(false);
    return allReleased;
}

bool Input::Apply(const CloseEvent&) {
    closeRequested = true;
    return true;
}

// Answers from the real state, not through `Seen`, so a second claim in the same frame still
// learns that the button is held.
bool Input::Claim(MouseButton button) {
    Switch& state = Get().buttons[Index(button)];
    state.claimed = true;
    return state.held;
}

Input::Switch Input::Seen(MouseButton button) {
    const Switch& state = Get().buttons[Index(button)];
    // A default switch is neither held nor changed, so a claimed button shows no press and no
    // release either.
    return state.claimed ? Switch() : state;
}

float Input::Axis(std::string_view name) {
    if (name == "Horizontal") return Get().horizontal;
    if (name == "Vertical") return Get().vertical;
    return RawAxis(name);
}

float Input::RawAxis(std::string_view name) {
    // Opposite keys cancel out to 0, and D together with the right arrow still gives 1.
    if (name == "Horizontal") return Either(Key::D, Key::RightArrow) - Either(Key::A, Key::LeftArrow);
    if (name == "Vertical") return Either(Key::W, Key::UpArrow) - Either(Key::S, Key::DownArrow);
    // Not limited to 1: a move of 20 pixels gives 2.
    if (name == "Mouse X") return MouseDelta().x * mouseAxisScale;
    if (name == "Mouse Y") return MouseDelta().y * mouseAxisScale;
    if (name == "Mouse ScrollWheel") return Wheel().y * mouseAxisScale;
    throw Error("There is no input axis \"{}\"", name);
}

bool Input::ButtonDown(std::string_view name) {
    return AnyKeyOf(name, KeyDown);
}
bool Input::ButtonHeld(std::string_view name) {
    return AnyKeyOf(name, KeyHeld);
}
bool Input::ButtonUp(std::string_view name) {
    return AnyKeyOf(name, KeyUp);
}

void Input::SetCursorLocked(bool locked) {
    Input& input = Get();
    // The window is told only when the value really changes; the two setters below do the same.
    if (std::exchange(input.cursorLocked, locked) != locked) input.ShowCursor();
}

void Input::SetCursorVisible(bool visible) {
    Input& input = Get();
    if (std::exchange(input.cursorVisible, visible) != visible) input.ShowCursor();
}

void Input::SetCursorReplaced(bool replaced) {
    Input& input = Get();
    if (std::exchange(input.cursorReplaced, replaced) != replaced) input.ShowCursor();
}

void Input::ShowCursor() {
    window.SetCursor(cursorLocked, cursorVisible && !cursorReplaced);
}

Vec2 Input::ScreenSize() {
    return {static_cast<float>(Get().window.Width()), static_cast<float>(Get().window.Height())};
}

std::vector<InputDevice> Input::Devices(DeviceTraits traits) {
    std::vector<InputDevice> found;
    for (const InputDevice& device : Get().devices) {
        if (device.Is(traits)) found.push_back(device);
    }
    return found;
}

InputDevice Input::FindDevice(DeviceTraits traits) {
    for (const InputDevice& device : Get().devices) {
        if (device.Is(traits)) return device;
    }
    return {};
}

void Input::Connect(const Shared<DeviceRecord>& device) {
    // Devices whose record is gone are removed only here. The rest keep their order, which keeps
    // the list oldest first.
    std::erase_if(Get().devices, [](const InputDevice& each) { return !each.IsValid(); });
    Get().devices.emplace_back(device);
    // Raised after the device is in the list, so a handler can already find it with `Devices`.
    Guarded(nullptr, [&] { OnDeviceConnected().Raise(InputDevice(device)); });
}

}  // namespace engine
