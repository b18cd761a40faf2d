/*
 * Encodes a picture's samples as a PNG file in memory. The samples are packed into bytes, row
 * pointers into those bytes go to libpng, and a callback gathers its output in a string.
 */
#include "support/render/PngFiles.h"

#include <png.h>

#include <stdexcept>

namespace engine {
namespace {

void Append(png_structp png, png_bytep data, size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

}  // namespace

std::string PngFile::Write() const {
    // Indexed by `kind`, so the order must stay that of `Kind`.
    const int kinds[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGBA};
    // An Rgb picture 3 pixels wide at 16 bits has 3 * 3 * 2 = 18 bytes a row.
    const size_t bytesPerSample = depth / 8, rowBytes = size_t(width) * size_t(Channels()) * bytesPerSample;
    if (samples.size() != size_t(width) * size_t(height) * size_t(Channels()))
        throw std::invalid_argument("the samples do not match the picture's size");
    std::vector<png_byte> pixels;
    for (const int sample : samples) {
        // PNG stores the high byte first: 0x1234 becomes 0x12, 0x34.
        if (depth == 16) pixels.push_back(png_byte(sample >> 8));
        pixels.push_back(png_byte(sample));
    }
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y) rows.push_back(&pixels[size_t(y) * rowBytes]);

    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // When libpng meets an error in a later call, it jumps back to this point and `setjmp` returns
    // a value other than 0.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng cannot write the picture");
    }
    png_set_write_fn(png, &bytes, Append, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, kinds[kind],
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Must come before `png_write_info`, which writes the chunks that precede the pixels.
    if (gamma) png_set_gAMA(png, info, *gamma);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

}  // namespace engine
