#pragma once

#include "engine/render/image/Image.h"

namespace engine::codecs {

Image DecodePng(std::string_view bytes, FileGamma gamma);
Image DecodeJpg(std::string_view bytes);
/// Throws an `Error` when the image is empty or its pixels do not match its size.
void RequirePixels(const Image& image);

}  // namespace engine::codecs
