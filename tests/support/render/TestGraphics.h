#pragma once

#include <ostream>

#include "engine/render/Graphics.h"

namespace engine {

/// Lets the current engine draw, on a surfaceless device that all engines of the test share. The device is only made
/// when a picture is asked for.
Graphics& UseTestGraphics();

/// Writes the image to `<name>.png` in the folder that ORVANE_PICTURES names, if that is set.
void KeepPicture(const Image& image, std::string_view name);

void PrintTo(Pixel pixel, std::ostream* out);

}  // namespace engine
