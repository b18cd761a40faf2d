#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/core/math/Quat.h"
#include "engine/input/Key.h"

namespace engine {

struct KeyEvent {
    Key key = Key::None;
    bool down = true;  ///< Sent again and again while the keyboard repeats the key.
};
struct MouseButtonEvent {
    MouseButton button = MouseButton::Left;
    bool down = true;
};
struct MouseMoveEvent {
    Vec2 position;  ///< Pixels from the bottom left corner.
    Vec2 delta;     ///< Pixels.
};
struct WheelEvent {
    Vec2 notches;  ///< Positive y is away from the user.
};
struct TextEvent {
    std::string text;  ///< UTF-8.
};
struct FocusEvent {
    bool focused = true;
};
struct CloseEvent {};

using WindowEvent =
    std::variant<KeyEvent, MouseButtonEvent, MouseMoveEvent, WheelEvent, TextEvent, FocusEvent, CloseEvent>;

/// The application's window with its keyboard, mouse and clipboard. Features use `Input`.
class Window {
public:
    virtual ~Window() = default;

    /// What happened since the last call, in order.
    virtual std::vector<WindowEvent> Poll() = 0;

    /// Of the picture, in pixels; at least 1.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// Of the screen that shows the window, in Hz; never 0.
    virtual float RefreshRate() const = 0;

    /// Whether anyone can see a picture drawn now.
    virtual bool IsShown() const = 0;
    /// Shows what was drawn; with `waitForScreen` at the screen's next refresh.
    virtual void Present(bool waitForScreen) = 0;

    /// A locked cursor is hidden and reports movement without leaving its place.
    virtual void SetCursor(bool locked, bool visible) = 0;

    virtual std::string Clipboard() const = 0;
    virtual void SetClipboard(const std::string& text) = 0;
};

}  // namespace engine
