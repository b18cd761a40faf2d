/*
 * Lets engines draw without a window on one shared device, and writes pictures and pixels out for
 * a person to read.
 */
#include "support/render/TestGraphics.h"

namespace engine {

Graphics& UseTestGraphics() {
    Graphics& graphics = Service<Graphics>();
    graphics.SetDeviceSource([] {
        // Weak, so that the device ends with its last user; the next request then makes a new one.
        static std::weak_ptr<GraphicsDevice> shared;
        Shared<GraphicsDevice> device = shared.lock();
        if (!device) shared = device = GraphicsDevice::CreateSurfaceless();
        return device;
    });
    return graphics;
}

void KeepPicture(const Image& image, std::string_view name) {
    if (const char* folder = std::getenv("ORVANE_PICTURES")) WriteImage(fmt::format("{}/{}.png", folder, name), image);
}

void PrintTo(Pixel pixel, std::ostream* out) {
    *out << fmt::format("({}, {}, {}, {})", pixel.r, pixel.g, pixel.b, pixel.a);
}

}  // namespace engine
