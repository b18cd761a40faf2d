#include "engine/render/image/Image.h"

#include <algorithm>
#include <cstring>

#include "engine/core/storage/Files.h"
#include "engine/render/image/Codecs.h"

namespace engine {

Image::Image(int width, int height, Pixel fill) : width(width), height(height) {
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide || int64_t(width) * height > maxPixels)
        throw Error("an image of {} x {} pixels is not supported", width, height);
    pixels.resize(size_t(width) * size_t(height) * sizeof(Pixel));
    const size_t row = size_t(width) * sizeof(Pixel);
    for (int x = 0; x < width; ++x) Set(x, 0, fill);
    for (size_t at = row; at < pixels.size(); at += row) std::memcpy(&pixels[at], pixels.data(), row);
}

Pixel Image::At(int x, int y) const {
    const uint8_t* p = &pixels.at((size_t(y) * size_t(width) + size_t(x)) * sizeof(Pixel));
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Pixel pixel) {
    std::memcpy(&pixels.at((size_t(y) * size_t(width) + size_t(x)) * sizeof(Pixel)), &pixel, sizeof(Pixel));
}

void Image::FlipVertically() {
    const std::ptrdiff_t row = std::ptrdiff_t(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row, pixels.end() - (y + 1) * row);
}

void codecs::RequirePixels(const Image& image) {
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != size_t(image.width) * size_t(image.height) * 4)
        throw Error("the image is empty or its pixels do not match its size");
}

Image DecodeImage(std::string_view bytes, FileGamma gamma) {
    if (bytes.starts_with("\x89PNG")) return codecs::DecodePng(bytes, gamma);
    if (bytes.starts_with("\xff\xd8")) return codecs::DecodeJpg(bytes);
    throw Error("the data is neither a PNG nor a JPG image");
}

Image ReadImage(const std::filesystem::path& file) {
    const auto bytes = ReadFile(file);
    if (!bytes) throw Error("cannot read {}", file.string());
    try {
        return DecodeImage(*bytes);
    } catch (const Error& error) {
        throw Error("{}: {}", file.string(), error.what());
    }
}

void WriteImage(const std::filesystem::path& file, const Image& image) {
    const auto bytes = file.extension() == ".jpg" || file.extension() == ".jpeg" ? EncodeJpg(image) : EncodePng(image);
    WriteFile(file, bytes);
}

}  // namespace engine
