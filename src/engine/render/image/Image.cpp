/*
 * Holds pictures as plain RGBA bytes, halves them for mipmaps, and passes files to the PNG or JPG
 * codec. Reading chooses the codec by the first bytes, writing by the file's extension. The size
 * limits are enforced in the sized constructor, through which the decoders also create their
 * pictures. As the fields are public and can drift apart, the encoders check them again through
 * `RequirePixels`.
 */
#include "engine/render/image/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/storage/Files.h"
#include "engine/render/image/Codecs.h"

namespace engine {

Image::Image(int width, int height, Pixel fill) : width(width), height(height) {
    // Both limits count: 16384 x 4096 is exactly `maxPixels` and passes, while 16384 x 4097 is
    // refused though each side is allowed.
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide || int64_t(width) * height > maxPixels)
        throw Error("an image of {} x {} pixels is not supported", width, height);
    pixels.resize(size_t(width) * size_t(height) * sizeof(Pixel));
    const size_t row = size_t(width) * sizeof(Pixel);
    for (int x = 0; x < width; ++x) Set(x, 0, fill);
    for (size_t at = row; at < pixels.size(); at += row) std::memcpy(&pixels[at], pixels.data(), row);
}

// Throws `std::out_of_range` beyond the buffer. Only the final offset is checked, so x must stay
// below the width: x = width is the first pixel of the next row.
Pixel Image::At(int x, int y) const {
    const uint8_t* p = &pixels.at((size_t(y) * size_t(width) + size_t(x)) * sizeof(Pixel));
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Pixel pixel) {
    std::memcpy(&pixels.at((size_t(y) * size_t(width) + size_t(x)) * sizeof(Pixel)), &pixel, sizeof(Pixel));
}

// Swaps rows from the outside in; with five rows, 0 and 4 then 1 and 3 change places, and row 2
// stays.
void Image::FlipVertically() {
    const std::ptrdiff_t row = std::ptrdiff_t(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row, pixels.end() - (y + 1) * row);
}

namespace {

/// sRGB bytes as linear light, and linear light in 4096 steps back as bytes.
struct SrgbTables {
    // At the dark end, where the curve is steepest, one of the 4096 steps is about 0.8 of a byte,
    // so a byte turned into light and back comes out unchanged.
    SrgbTables() {
        for (int i = 0; i < 256; ++i) {
            const float c = float(i) / 255;
            toLinear[i] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        for (int i = 0; i < int(toByte.size()); ++i) {
            const float l = float(i) / float(toByte.size() - 1);
            const float c = l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1 / 2.4f) - 0.055f;
            toByte[i] = uint8_t(std::lround(std::clamp(c, 0.f, 1.f) * 255));
        }
    }
    std::array<float, 256> toLinear;
    std::array<uint8_t, 4096> toByte;
};

const SrgbTables& Srgb() {
    static const SrgbTables tables;
    return tables;
}

}  // namespace

// An odd last row or column is dropped: a width of 5 gives 2 pixels, from columns 0 to 3. The
// clamping matters only for a side of 1, where the same row or column is read twice and the mean
// still holds.
Image Image::Halved(bool srgb) const {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    Image half(w, h);
    const SrgbTables* tables = srgb ? &Srgb() : nullptr;
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < h; ++y) {
        const uint8_t* top = &pixels[size_t(std::min(2 * y, height - 1)) * stride];
        const uint8_t* bottom = &pixels[size_t(std::min(2 * y + 1, height - 1)) * stride];
        uint8_t* out = &half.pixels[size_t(y) * size_t(w) * 4];
        for (int x = 0; x < w; ++x, out += 4) {
            const size_t left = size_t(std::min(2 * x, width - 1)) * 4,
                         right = size_t(std::min(2 * x + 1, width - 1)) * 4;
            const uint8_t* four[] = {top + left, top + right, bottom + left, bottom + right};
            for (int c = 0; c < 4; ++c) {
                if (tables && c < 3) {
                    float light = 0;
                    for (const uint8_t* p : four) light += tables->toLinear[p[c]];
                    // `light` is the sum of four values, hence the division by 4; the 0.5 rounds
                    // to the nearest step. Two black and two white pixels give 2, step 2048 and
                    // byte 188, where a mean of bytes would give 128. Four white ones give 4095,
                    // the last entry.
                    out[c] = tables->toByte[size_t(light * float(tables->toByte.size() - 1) / 4 + 0.5f)];
                } else {
                    // Adding 2 before dividing by 4 rounds to the nearest: 0, 0, 0 and 2 give 1.
                    // Alpha is a coverage, not light, and comes here even with `srgb`.
                    out[c] = uint8_t((four[0][c] + four[1][c] + four[2][c] + four[3][c] + 2) / 4);
                }
            }
        }
    }
    return half;
}

// The signs are tested first, since a negative side would turn into a huge number in the cast.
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

// Encoding comes first, so a picture that cannot be encoded throws before the file is touched. The
// extension is compared with case, so ".JPG" gets a PNG.
void WriteImage(const std::filesystem::path& file, const Image& image) {
    const auto bytes = file.extension() == ".jpg" || file.extension() == ".jpeg" ? EncodeJpg(image) : EncodePng(image);
    WriteFile(file, bytes);
}

}  // namespace engine
