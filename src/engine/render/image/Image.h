#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Error.h"

namespace engine {

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Pixel&) const = default;
};

/// Four bytes a pixel (red, green, blue, straight alpha), the top row first.
struct Image {
    /// Larger pictures are refused before any memory is set aside for them.
    static constexpr int maxSide = 16384;
    static constexpr int64_t maxPixels = 8192 * 8192;

    Image() = default;
    /// Throws an `Error` when a side is not positive or the picture is too large.
    Image(int width, int height, Pixel fill = {});

    Pixel At(int x, int y) const;
    void Set(int x, int y, Pixel pixel);
    void FlipVertically();

    bool operator==(const Image&) const = default;

    /// The next smaller level of a mipmap: half as wide and high (rounded down, at least 1), each pixel the mean of
    /// the up to four that it covers. With `srgb` the colour channels are averaged as light, not as their bytes.
    Image Halved(bool srgb) const;

    int width = 0;   ///< Pixels.
    int height = 0;  ///< Pixels.
    std::vector<uint8_t> pixels;
};

/// Whether a PNG's gamma chunk is applied. Model textures are taken as their bytes stand, gamma and colour-profile
/// chunks ignored; other pictures are converted to sRGB when the file names another gamma.
enum class FileGamma { Apply, Ignore };

// All of these are safe on any thread and throw an `Error`.

/// PNG or JPG, told apart by content, at any depth, colour type and interlacing. A damaged or truncated file is an
/// error, never a partial picture.
Image DecodeImage(std::string_view bytes, FileGamma gamma = FileGamma::Apply);
std::string EncodePng(const Image& image);
/// `quality` is 1 to 100. Alpha is dropped.
std::string EncodeJpg(const Image& image, int quality = 85);

Image ReadImage(const std::filesystem::path& file);
/// Writes a JPG when the name ends in .jpg or .jpeg, else a PNG. Missing folders are created.
void WriteImage(const std::filesystem::path& file, const Image& image);

}  // namespace engine
