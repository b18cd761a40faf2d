/*
 * Decodes PNG with libpng's row interface and encodes it with the simplified one. For decoding,
 * `DecodePng` owns the library's structs and the `Decoding` state, while `ReadInto` sets the jump
 * target, asks for conversion to RGBA and reads the rows straight into the picture. An error
 * stores its text in the state and jumps back, and `DecodePng` throws it once libpng's frames are
 * gone. The simplified interface returns failure instead, which `PngWriter::Check` turns into an
 * exception.
 */
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>

#include "engine/render/image/Codecs.h"

namespace engine {
namespace {

/// One decoding. libpng reports an error by a long jump back to `ReadInto`, which leaves through `failure`.
struct Decoding {
    std::string_view bytes;
    size_t at = 0;
    FileGamma gamma;
    std::string failure;
    Image image;
    std::vector<png_bytep> rows;
};

void ReadBytes(png_structp png, png_bytep out, size_t count) {
    auto& decoding = *static_cast<Decoding*>(png_get_io_ptr(png));
    // `at` never passes the end, so the subtraction cannot wrap. `png_error` does not return, so
    // nothing is copied from a file that is too short.
    if (count > decoding.bytes.size() - decoding.at) png_error(png, "the file ends early");
    std::memcpy(out, decoding.bytes.data() + decoding.at, count);
    decoding.at += count;
}

void OnError(png_structp png, png_const_charp message) {
    static_cast<Decoding*>(png_get_error_ptr(png))->failure = message;
    png_longjmp(png, 1);
}

// Replaces libpng's default, which prints warnings to stderr.
void OnWarning(png_structp, png_const_charp) {}

/// The picture as four bytes a pixel, whatever its depth, colour type or interlacing. Objects that live across the
/// jump are all in `decoding`; only the Image constructor throws here, and not from inside libpng.
bool ReadInto(Decoding& decoding, png_structp png, png_infop info) {
    // Has to come before the reading calls, since their errors return to this point.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &decoding, ReadBytes);
    png_read_info(png, info);

    const png_byte type = png_get_color_type(png, info);
    // Together these steps bring each layout to four 8-bit channels. A 16-bit grey pixel is scaled
    // to one byte, repeated for red, green and blue, and given alpha 255. The filler is added only
    // where neither the file nor its transparency chunk supplies alpha.
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_scale_16(png);
    if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // A file without a gamma chunk is taken as sRGB already; one with a chunk is converted to sRGB.
    if (double fileGamma = 0; decoding.gamma == FileGamma::Apply && png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, PNG_DEFAULT_sRGB, fileGamma);
    // Lets `png_read_image` merge the passes of an interlaced file. Like the conversions, it must
    // be requested before the update below, which fixes the row layout.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int width = int(png_get_image_width(png, info)), height = int(png_get_image_height(png, info));
    if (width > Image::maxSide || height > Image::maxSide) png_error(png, "the picture is too large");
    // libpng will write this many bytes into each row, so any other number would not fit the
    // picture's rows.
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected row layout");
    decoding.image = Image(width, height);
    decoding.rows.resize(size_t(height));
    // The pointers are taken after the picture is in place, as assigning it replaces the buffer
    // they point into.
    for (int y = 0; y < height; ++y) decoding.rows[size_t(y)] = &decoding.image.pixels[size_t(y) * size_t(width) * 4];
    png_read_image(png, decoding.rows.data());
    // Reads on to the end chunk, so a file cut off after its last pixel is still an error.
    png_read_end(png, nullptr);
    return true;
}

struct PngWriter : png_image {
    PngWriter() : png_image{} { version = PNG_IMAGE_VERSION; }
    PngWriter(const PngWriter&) = delete;
    ~PngWriter() { png_image_free(this); }

    void Check(int succeeded) const {
        if (!succeeded) throw Error("cannot encode a PNG image: {}", message);
    }
};

}  // namespace

Image codecs::DecodePng(std::string_view bytes, FileGamma gamma) {
    Decoding decoding{.bytes = bytes, .gamma = gamma};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoding, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Holds references, so it releases whatever the pointers contain on each way out, exceptions
    // included. Being declared after `decoding`, it goes first, while the state libpng points to
    // still exists.
    struct Release {
        png_structp& png;
        png_infop& info;
        ~Release() { png_destroy_read_struct(&png, &info, nullptr); }
    } release{png, info};
    // Covers both failures, since `info` is also null when `png` could not be created.
    if (!info) throw Error("bad PNG image: out of memory");
    if (!ReadInto(decoding, png, info)) throw Error("bad PNG image: {}", decoding.failure);
    return std::move(decoding.image);
}

std::string EncodePng(const Image& image) {
    codecs::RequirePixels(image);
    PngWriter png;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    // An upper bound for the encoded size, so one write is enough. The call then sets `size` to
    // the bytes really written, and the rest is cut off.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::string bytes(size, 0);
    png.Check(png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr));
    bytes.resize(size);
    bytes.shrink_to_fit();
    return bytes;
}

}  // namespace engine
