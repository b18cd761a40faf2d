/*
 * Opens an SDL window with an OpenGL context and translates SDL's events into the engine's own.
 * `Poll` drains the event queue, drops what `Translate` has no use for and then measures the
 * window again. SDL gives mouse positions in window points with y down, while the engine gets
 * pixels with y up; `Measure` keeps the scale and height for that conversion. Failures while
 * opening are thrown as `Error`, and the members then clean up after themselves.
 */
#include "engine/input/window/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/core/Error.h"

namespace engine {
namespace {

// Keys whose codes do not form a run that `ToKey` can convert by counting.
constexpr std::pair<SDL_Keycode, Key> namedKeys[] = {{SDLK_SPACE, Key::Space},
                                                     {SDLK_RETURN, Key::Return},
                                                     {SDLK_KP_ENTER, Key::KeypadEnter},
                                                     {SDLK_ESCAPE, Key::Escape},
                                                     {SDLK_TAB, Key::Tab},
                                                     {SDLK_BACKSPACE, Key::Backspace},
                                                     {SDLK_DELETE, Key::Delete},
                                                     {SDLK_INSERT, Key::Insert},
                                                     {SDLK_HOME, Key::Home},
                                                     {SDLK_END, Key::End},
                                                     {SDLK_PAGEUP, Key::PageUp},
                                                     {SDLK_PAGEDOWN, Key::PageDown},
                                                     {SDLK_LEFT, Key::LeftArrow},
                                                     {SDLK_RIGHT, Key::RightArrow},
                                                     {SDLK_UP, Key::UpArrow},
                                                     {SDLK_DOWN, Key::DownArrow},
                                                     {SDLK_LSHIFT, Key::LeftShift},
                                                     {SDLK_RSHIFT, Key::RightShift},
                                                     {SDLK_LCTRL, Key::LeftControl},
                                                     {SDLK_RCTRL, Key::RightControl},
                                                     {SDLK_LALT, Key::LeftAlt},
                                                     {SDLK_RALT, Key::RightAlt},
                                                     {SDLK_PLUS, Key::Plus},
                                                     {SDLK_MINUS, Key::Minus},
                                                     {SDLK_COMMA, Key::Comma},
                                                     {SDLK_PERIOD, Key::Period},
                                                     {SDLK_KP_PLUS, Key::KeypadPlus},
                                                     {SDLK_KP_MINUS, Key::KeypadMinus}};

// Goes by the key's label first and by its place last. On a French layout the key at the place of
// Q is labelled A and gives `Key::A`; on a Russian one the key at the place of W has a Cyrillic
// code, matches no label and gives `Key::W`.
Key ToKey(const SDL_Keysym& pressed) {
    // Counts on from the first key of a run: C is 2 after A in SDL and gives `Key::C`. The
    // letters, digits and function keys must therefore stay consecutive in `Key`.
    const auto after = [](Key first, int steps) { return static_cast<Key>(static_cast<int>(first) + steps); };
    const SDL_Keycode code = pressed.sym;
    if (code >= SDLK_a && code <= SDLK_z) return after(Key::A, code - SDLK_a);
    if (code >= SDLK_0 && code <= SDLK_9) return after(Key::Digit0, code - SDLK_0);
    if (code >= SDLK_F1 && code <= SDLK_F12) return after(Key::F1, code - SDLK_F1);
    for (const auto& [named, key] : namedKeys)
        if (code == named) return key;
    // A layout without Latin letters still has to walk: go by the key's place.
    if (code > SDLK_DELETE && pressed.scancode >= SDL_SCANCODE_A && pressed.scancode <= SDL_SCANCODE_Z)
        return after(Key::A, pressed.scancode - SDL_SCANCODE_A);
    return Key::None;
}

std::optional<MouseButton> ToButton(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return MouseButton::Left;
    if (button == SDL_BUTTON_RIGHT) return MouseButton::Right;
    if (button == SDL_BUTTON_MIDDLE) return MouseButton::Middle;
    // Side buttons end here, and `Translate` then drops their events.
    return std::nullopt;
}

[[noreturn]] void Fail(const std::string& what) {
    throw Error("{} ({})", what, SDL_GetError());
}

// Ties SDL's lifetime to an object, so that SDL also shuts down when the window's constructor
// throws.
struct Video {
    Video() {
        // Set before `SDL_Init`, which is when SDL would install its handlers. With them, an
        // interrupt signal would become a quit event instead of ending the process.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The click that brings the window to the front also arrives as a mouse button event.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // Asks the X11 window manager not to switch off desktop compositing for this window.
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) Fail("There is no display to open a window on");
    }
    ~Video() { SDL_Quit(); }
};

class DesktopWindow final : public Window {
public:
    DesktopWindow(const std::string& title, int width, int height) {
        // Left to itself, SDL falls back to drivers that show nothing.
        const std::string_view driver = SDL_GetCurrentVideoDriver();
        // `video` is initialized by now, so the driver has been chosen. Throwing here destroys
        // `video` again.
        if (driver == "offscreen" || driver == "dummy") throw Error("The display cannot be opened");

        // SDL takes these attributes into account when it creates the window and the context, so
        // they have to come first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        for (auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
        // No depth buffer is requested for the window itself, so drawing that needs a depth test
        // cannot count on one here.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (window) context.reset(SDL_GL_CreateContext(window.get()));
        // Catches both failures, because `context` also stays null when there is no window.
        if (!context) Fail("OpenGL 4.5 is needed, and the graphics driver does not offer it");
        SDL_SetWindowMinimumSize(window.get(), 320, 180);
        // SDL sends `SDL_TEXTINPUT` events only while text input is on.
        SDL_StartTextInput();
        // Makes `Width` and `Height` valid before the first `Poll`.
        Measure();
    }

    std::vector<WindowEvent> Poll() override {
        std::vector<WindowEvent> events;
        for (SDL_Event event; SDL_PollEvent(&event);)
            if (auto translated = Translate(event)) events.push_back(std::move(*translated));
        // Comes after the loop, so the events above were converted with the size and scale of the
        // previous measurement.
        Measure();
        return events;
    }

    int Width() const override { return width; }
    int Height() const override { return height; }

    float RefreshRate() const override {
        // Zeroed, so that a failed query reads like an unknown rate, which SDL reports as 0, and
        // gives 60.
        SDL_DisplayMode mode{};
        SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window.get()), &mode);
        return mode.refresh_rate > 0 ? static_cast<float>(mode.refresh_rate) : 60;
    }

    bool IsShown() const override {
        return !(SDL_GetWindowFlags(window.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
    }

    void Present(bool waitForScreen) override {
        // `waitsForScreen` starts empty and so differs from either value, which makes the first
        // call set the interval. Later calls set it only on a change.
        if (std::exchange(waitsForScreen, waitForScreen) != waitForScreen) SDL_GL_SetSwapInterval(waitForScreen);
        SDL_GL_SwapWindow(window.get());
    }

    void SetCursor(bool locked, bool visible) override {
        // Asks SDL for the current mode, so repeating a call does not overwrite `lockedAt` or move
        // the cursor.
        if (locked != static_cast<bool>(SDL_GetRelativeMouseMode())) {
            if (locked) SDL_GetMouseState(&lockedAt.x, &lockedAt.y);
            SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
            // Puts the cursor back where it was when it got locked. This has to follow the end of
            // relative mode, in which the cursor does not move freely.
            if (!locked) SDL_WarpMouseInWindow(window.get(), lockedAt.x, lockedAt.y);
        }
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }

    std::string Clipboard() const override {
        // SDL hands over ownership of the text, which has to be released with `SDL_free`. The
        // returned string is a copy made before that happens.
        const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
        return text ? text.get() : "";
    }

    void SetClipboard(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }

private:
    // A window 800 points wide with 1600 pixels to draw on gets a scale of 2. The lower bound of 1
    // rules out a division by zero and keeps sizes positive for users of `Width` and `Height`.
    void Measure() {
        int points = 0;
        SDL_GetWindowSize(window.get(), &points, nullptr);
        SDL_GL_GetDrawableSize(window.get(), &width, &height);
        width = std::max(width, 1);
        height = std::max(height, 1);
        pixelsPerPoint = static_cast<float>(width) / static_cast<float>(std::max(points, 1));
    }

    // Flips y but does not move the origin, which suits movements; a position needs the height
    // added on top.
    Vec2 ToPixels(int x, int y) const { return Vec2{static_cast<float>(x), static_cast<float>(-y)} * pixelsPerPoint; }

    std::optional<WindowEvent> Translate(const SDL_Event& event) const {
        switch (event.type) {
        case SDL_KEYDOWN:
        // A key without a counterpart is still reported, as `Key::None`. SDL repeats `SDL_KEYDOWN`
        // while a key is held, and the repeats are passed on as well.
        case SDL_KEYUP: return KeyEvent{ToKey(event.key.keysym), event.type == SDL_KEYDOWN};
        case SDL_TEXTINPUT: return TextEvent{event.text.text};
        case SDL_MOUSEMOTION:
            // With a height of 600 and a scale of 1, the top row 0 becomes 599 and the bottom row
            // 599 becomes 0.
            return MouseMoveEvent{ToPixels(event.motion.x, event.motion.y) + Vec2{0, static_cast<float>(height - 1)},
                                  ToPixels(event.motion.xrel, event.motion.yrel)};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (auto button = ToButton(event.button.button))
                return MouseButtonEvent{*button, event.type == SDL_MOUSEBUTTONDOWN};
            return std::nullopt;
        // The precise values keep fractions of a notch, as touchpads and smooth wheels send them.
        case SDL_MOUSEWHEEL: return WheelEvent{{event.wheel.preciseX, event.wheel.preciseY}};
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return FocusEvent{true};
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return FocusEvent{false};
            return std::nullopt;
        case SDL_QUIT: return CloseEvent{};
        default: return std::nullopt;
        }
    }

    // Members are destroyed in reverse order: the context, then the window, then SDL itself.
    // Moving `video` below the others would shut SDL down while they still need it.
    Video video;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window{nullptr, SDL_DestroyWindow};
    std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> context{nullptr, SDL_GL_DeleteContext};
    int width = 1;
    int height = 1;
    float pixelsPerPoint = 1;
    // Empty until the first `Present`.
    std::optional<bool> waitsForScreen;
    SDL_Point lockedAt{};
};

}  // namespace

// One of the two variables is enough, and one that is set but empty counts as missing. This does
// not try to connect, so opening a window can still fail.
bool HasDisplay() {
    return std::ranges::any_of(std::array{"DISPLAY", "WAYLAND_DISPLAY"}, [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    });
}

// Does not return null: a missing display or OpenGL version is thrown as an `Error`.
std::unique_ptr<Window> OpenDesktopWindow(const std::string& title, int width, int height) {
    return std::make_unique<DesktopWindow>(title, width, height);
}

}  // namespace engine

#if __has_feature(address_sanitizer)
// Closing the window would unload the graphics driver, and what its globals held would count as leaked.
extern "C" int dlclose(void*) {
    // Reports success while the library stays loaded, for every caller in the program that reaches
    // this definition.
    return 0;
}
#endif
