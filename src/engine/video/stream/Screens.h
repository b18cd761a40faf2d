#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/render/image/Image.h"

namespace engine {

/// Takes pictures of one screen, on any one thread at a time.
class ScreenGrabber {
public:
    virtual ~ScreenGrabber() = default;
    /// The whole screen as it is now; none when the screen went away.
    virtual std::optional<Image> Grab() = 0;
};

/// The current engine's screens: a simulated one when set, else the X display that `DISPLAY` names.
class Screens {
public:
    /// Null when no screen can be captured; `problem` then says why, in words for a user.
    static std::unique_ptr<ScreenGrabber> Open(std::string& problem);
    /// Whether `Open` would find a screen, without keeping it open.
    static bool CanCapture();

    /// From now on a screen of this size whose picture moves on the engine's clock, as a desktop would.
    static void Simulate(int width, int height);

private:
    std::optional<std::pair<int, int>> simulated;
};

/// Pictures of the X display `display` (the environment's when empty); null with the reason when it cannot be opened.
std::unique_ptr<ScreenGrabber> OpenX11Screen(const std::string& display, std::string& problem);

/// Nearest-pixel reduction to fit `maxWidth`, with even sides, as video codecs want them.
Image FitForVideo(const Image& picture, int maxWidth);

}  // namespace engine
