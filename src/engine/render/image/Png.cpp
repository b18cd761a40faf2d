#include "engine/render/image/Codecs.h"

#include <png.h>
#include <string>

namespace engine {
namespace {

struct Png : png_image {
    Png() : png_image{} { version = PNG_IMAGE_VERSION; }
    Png(const Png&) = delete;
    ~Png() { png_image_free(this); }

    void Check(int succeeded) const {
        if (!succeeded) throw Error("bad PNG image: {}", message);
    }
};

}  // namespace

Image codecs::DecodePng(std::string_view bytes) {
    Png png;
    png.Check(png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()));
    Image image(int(png.width), int(png.height));
    png.format = PNG_FORMAT_RGBA;
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    png.Check(png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr));
    return image;
}

std::string EncodePng(const Image& image) {
    codecs::RequirePixels(image);
    Png png;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::string bytes(size, 0);
    png.Check(png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr));
    bytes.resize(size);
    bytes.shrink_to_fit();
    return bytes;
}

}  // namespace engine
