/*
 * Decides where pictures of the screen come from and reduces them to a size for video. Open gives
 * a simulated desktop once Simulate has set a size, and the X11 screen otherwise. The choice is
 * made at that moment, so grabbers already handed out are not affected by a later Simulate.
 */
#include "engine/video/stream/Screens.h"

#include "engine/core/Context.h"
#include "engine/core/time/Time.h"

namespace engine {
namespace {

/// A dark desktop with a light window that wanders across it and a bar that counts the seconds of the engine's
/// clock, which it reads directly because it may be grabbed away from the engine's thread.
class SimulatedScreen : public ScreenGrabber {
public:
    SimulatedScreen(int width, int height) : width(width), height(height), clock(Service<Clock>()) {}

    std::optional<Image> Grab() override {
        Image picture(width, height, {32, 40, 56, 255});
        const double now = clock.Now();
        const int window = std::max(width / 4, 4);
        // At a width of 640 the window is 160 wide and moves 40 pixels a second over a range of
        // 480, starting again every 12 seconds.
        const int left = int(now * 40) % std::max(width - window, 1);
        const int top = height / 4;
        for (int y = top; y < std::min(top + window / 2, height); ++y)
            for (int x = left; x < left + window; ++x) picture.Set(x, y, {236, 238, 242, 255});
        const int bar = int((now - std::floor(now)) * width);
        for (int y = height - std::max(height / 16, 2); y < height; ++y)
            for (int x = 0; x < bar; ++x) picture.Set(x, y, {94, 129, 244, 255});
        return picture;
    }

private:
    int width, height;
    const Clock& clock;
};

}  // namespace

std::unique_ptr<ScreenGrabber> Screens::Open(std::string& problem) {
    if (const auto& size = Service<Screens>().simulated)
        return std::make_unique<SimulatedScreen>(size->first, size->second);
    return OpenX11Screen({}, problem);
}

bool Screens::CanCapture() {
    // Really opens a grabber and lets it go at once; the reason for a failure is dropped.
    std::string problem;
    return Open(problem) != nullptr;
}

void Screens::Simulate(int width, int height) {
    Service<Screens>().simulated = {width, height};
}

Image FitForVideo(const Image& picture, int maxWidth) {
    // Both sides are made even and at least 16. A picture of 1366x768 with a maximum of 1280
    // becomes 1280x718, as the exact height of 719.6 is cut to 719 and then to an even number.
    const int width = std::max(std::min(picture.width, maxWidth) & ~1, 16);
    const int height = std::max(int(int64_t(picture.height) * width / picture.width) & ~1, 16);
    if (width == picture.width && height == picture.height) return picture;
    Image fitted(width, height);
    for (int y = 0; y < height; ++y) {
        // Takes the nearest earlier row without blending; the wide type keeps the product from
        // overflowing.
        const int from = std::min(int(int64_t(y) * picture.height / height), picture.height - 1);
        const uint8_t* source = &picture.pixels[size_t(from) * size_t(picture.width) * 4];
        uint8_t* target = &fitted.pixels[size_t(y) * size_t(width) * 4];
        for (int x = 0; x < width; ++x) {
            const int column = std::min(int(int64_t(x) * picture.width / width), picture.width - 1);
            std::copy_n(source + 4 * column, 4, target + 4 * x);
        }
    }
    return fitted;
}

}  // namespace engine
