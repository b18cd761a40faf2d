/*
 * Decodes and encodes JPG through libjpeg, with its error jumps turned into exceptions. Library
 * calls that may fail go through `Errors::Run`, which sets the jump target, and `Codec` ties the
 * library's struct to its error handler and its release. Decoding runs in two parts, header then
 * pixels, with the picture created in between. Encoding writes into a string that `Destination`
 * enlarges on demand.
 */
#include "engine/render/image/Codecs.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

// These need the declarations of <cstdio> before them.
#include <jpeglib.h>
//
#include <jerror.h>

namespace engine {
namespace {

/// A progressive file can ask for thousands of passes over a large picture.
constexpr int maxScans = 100;

/// The library reports errors by a long jump; `Run` turns that into an exception.
struct Errors : jpeg_error_mgr {
    // The standard handlers have to be filled in first, as that call would overwrite the two set
    // after it. Warnings of an early end or broken data become errors, so that damaged files are
    // refused; other messages are dropped.
    Errors() : jpeg_error_mgr{} {
        jpeg_std_error(this);
        error_exit = Fail;
        emit_message = [](j_common_ptr codec, int level) {
            const int code = codec->err->msg_code;
            if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE))
                Fail(codec);
        };
    }

    // The text is formatted before the jump, while the codec's state still describes the error.
    [[noreturn]] static void Fail(j_common_ptr codec) {
        auto& errors = *static_cast<Errors*>(codec->err);
        errors.format_message(codec, errors.message);
        std::longjmp(errors.jump, 1);
    }

    /// `calls` must own nothing that needs destroying.
    void Run(const auto& calls) {
        // The jump lands here, so the exception starts in C++ code and never has to pass through
        // the library's C frames. The target is valid only while `Run` is active, so each group of
        // calls needs its own.
        if (setjmp(jump)) throw Error("bad JPG image: {}", message);
        calls();
    }

    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

// Not copyable, because `err` points into the object itself. The struct starts zeroed, so
// destroying it does nothing if creation never got far enough to allocate.
template <class Base>
struct Codec : Base {
    Codec() : Base{} { this->err = &errors; }
    Codec(const Codec&) = delete;
    ~Codec() { jpeg_destroy(reinterpret_cast<j_common_ptr>(static_cast<Base*>(this))); }

    Errors errors;
};

// The library calls this as it works. With the limit at 100, scan 101 ends the decoding through
// `Fail`.
void LimitScans(j_common_ptr codec) {
    if (reinterpret_cast<j_decompress_ptr>(codec)->input_scan_number > maxScans)
        ERREXIT1(codec, JERR_BAD_SCAN_SCRIPT, maxScans);
}

/// Lets the encoder write into a growing vector.
struct Destination : jpeg_destination_mgr {
    Destination() : jpeg_destination_mgr{} {
        init_destination = [](j_compress_ptr jpg) { Of(jpg).Grow(); };
        empty_output_buffer = [](j_compress_ptr jpg) -> boolean { return Of(jpg).Grow(), TRUE; };
        term_destination = [](j_compress_ptr jpg) {
            Of(jpg).bytes.resize(Of(jpg).bytes.size() - Of(jpg).free_in_buffer);
        };
    }

    static Destination& Of(j_compress_ptr jpg) { return *static_cast<Destination*>(jpg->dest); }

    // Called at the start and whenever the buffer is full, so all of `bytes` counts as used. For
    // 40000 bytes the sizes run 16384, 32768, 65536, and `term_destination` cuts off the unused
    // 25536. The pointer is set anew because resizing may move the string.
    void Grow() {
        const size_t used = bytes.size();
        bytes.resize(std::max<size_t>(2 * used, 16384));
        next_output_byte = reinterpret_cast<JOCTET*>(&bytes[used]);
        free_in_buffer = bytes.size() - used;
    }

    std::string bytes;
};

}  // namespace

Image codecs::DecodeJpg(std::string_view bytes) {
    jpeg_progress_mgr progress{};
    progress.progress_monitor = LimitScans;
    Codec<jpeg_decompress_struct> jpg;
    jpg.errors.Run([&] {
        jpeg_create_decompress(&jpg);
        // Set after creation, which clears the struct apart from a few fields such as `err`.
        jpg.progress = &progress;
        jpeg_mem_src(&jpg, reinterpret_cast<const JOCTET*>(bytes.data()), bytes.size());
        jpeg_read_header(&jpg, TRUE);
    });
    // Created outside `Run`, since a jump would skip its destructor. The constructor also refuses
    // oversized pictures before any pixel is decoded.
    Image image(int(jpg.image_width), int(jpg.image_height));
    jpg.errors.Run([&] {
        // Has to follow the header, whose reading sets a default. The library fills the fourth
        // byte with 255.
        jpg.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&jpg);
        while (jpg.output_scanline < jpg.output_height) {
            JSAMPROW row = &image.pixels[size_t(jpg.output_scanline) * jpg.output_width * 4];
            jpeg_read_scanlines(&jpg, &row, 1);
        }
    });
    return image;
}

std::string EncodeJpg(const Image& image, int quality) {
    codecs::RequirePixels(image);
    Destination destination;
    Codec<jpeg_compress_struct> jpg;
    jpg.errors.Run([&] {
        jpeg_create_compress(&jpg);
        jpg.dest = &destination;
        jpg.image_width = JDIMENSION(image.width);
        jpg.image_height = JDIMENSION(image.height);
        jpg.input_components = 4;
        jpg.in_color_space = JCS_EXT_RGBA;
        // The defaults depend on the input colour space, so that is set before; they include a
        // quality, so the caller's is set after.
        jpeg_set_defaults(&jpg);
        jpeg_set_quality(&jpg, std::clamp(quality, 1, 100), TRUE);
        jpeg_start_compress(&jpg, TRUE);
        while (jpg.next_scanline < jpg.image_height) {
            auto* row = const_cast<JSAMPROW>(&image.pixels[size_t(jpg.next_scanline) * jpg.image_width * 4]);
            jpeg_write_scanlines(&jpg, &row, 1);
        }
        // Flushes the remaining data and trims `bytes`, so the string is complete only from here
        // on.
        jpeg_finish_compress(&jpg);
    });
    return std::move(destination.bytes);
}

}  // namespace engine
