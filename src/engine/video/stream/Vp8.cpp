/*
 * Converts between RGBA pictures and the I420 planes that libvpx works on, and runs its VP8
 * encoder and decoder in real time. Encoding fills one reused plane buffer, hands it to the codec
 * and copies out the packets; decoding goes the other way and gives a picture only if the codec
 * reports no damage. Each class keeps its codec context in a `Codec` struct whose destructor frees
 * it. Both codecs carry state from frame to frame, so frames must be decoded in the order they
 * were encoded.
 */
#include "engine/video/stream/Vp8.h"

#include <vpx/vp8cx.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <vpx/vpx_encoder.h>

#include <algorithm>

#include "engine/core/Error.h"

namespace engine {
namespace {

uint8_t Clamp(int value) {
    return uint8_t(std::clamp(value, 0, 255));
}

// BT.601 in studio range, which is what decoders assume of VP8.
void ToI420(const Image& picture, vpx_image_t& out) {
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row = &picture.pixels[size_t(y) * size_t(picture.width) * 4];
        // Rows are found by stride, which alignment can make wider than the picture.
        uint8_t* luma = out.planes[VPX_PLANE_Y] + y * out.stride[VPX_PLANE_Y];
        for (int x = 0; x < picture.width; ++x) {
            const int r = row[4 * x], g = row[4 * x + 1], b = row[4 * x + 2];
            // Adding 128 rounds before the shift divides by 256. White gives (56100 + 128) >> 8 =
            // 219, plus 16 is 235; black gives 16.
            luma[x] = Clamp(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
        }
    }
    // One colour sample serves a block of 2 x 2 pixels, taken from their average. Both sides must
    // be even for the blocks to cover the picture, which the encoder's constructor ensures.
    for (int y = 0; y < picture.height / 2; ++y) {
        uint8_t* u = out.planes[VPX_PLANE_U] + y * out.stride[VPX_PLANE_U];
        uint8_t* v = out.planes[VPX_PLANE_V] + y * out.stride[VPX_PLANE_V];
        for (int x = 0; x < picture.width / 2; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const uint8_t* p =
                        &picture.pixels[(size_t(2 * y + dy) * size_t(picture.width) + size_t(2 * x + dx)) * 4];
                    r += p[0], g += p[1], b += p[2];
                }
            r /= 4, g /= 4, b /= 4;
            // The weights of each line add up to 0, so any grey lands on 128, the neutral value.
            // Full blue gives 112 + 128 = 240 here.
            u[x] = Clamp(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
            v[x] = Clamp(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
        }
    }
}

Image FromI420(const vpx_image_t& in) {
    // The displayed size, not the allocated one, which may be padded.
    Image picture(int(in.d_w), int(in.d_h));
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* luma = in.planes[VPX_PLANE_Y] + y * in.stride[VPX_PLANE_Y];
        const uint8_t* u = in.planes[VPX_PLANE_U] + (y / 2) * in.stride[VPX_PLANE_U];
        const uint8_t* v = in.planes[VPX_PLANE_V] + (y / 2) * in.stride[VPX_PLANE_V];
        uint8_t* row = &picture.pixels[size_t(y) * size_t(picture.width) * 4];
        for (int x = 0; x < picture.width; ++x) {
            // Undoes the studio range in 256ths: luma 235 gives 298 * 219 = 65262, which ends as
            // 255 for a grey pixel. Luma outside 16 to 235 would leave the byte range, hence the
            // clamping below.
            const int c = 298 * (luma[x] - 16), d = u[x / 2] - 128, e = v[x / 2] - 128;
            row[4 * x] = Clamp((c + 409 * e + 128) >> 8);
            row[4 * x + 1] = Clamp((c - 100 * d - 208 * e + 128) >> 8);
            row[4 * x + 2] = Clamp((c + 516 * d + 128) >> 8);
            row[4 * x + 3] = 255;
        }
    }
    return picture;
}

}  // namespace

struct Vp8Encoder::Codec {
    // Also runs when the constructor of `Vp8Encoder` throws, as the member is complete by then;
    // the zeroed fields leave nothing to free for steps not reached.
    ~Codec() {
        vpx_codec_destroy(&context);
        vpx_img_free(&image);
    }

    vpx_codec_ctx_t context{};
    vpx_image_t image{};
};

Vp8Encoder::Vp8Encoder(int width, int height, int bitsPerSecond, double framesPerSecond)
    : codec(std::make_unique<Codec>()), width(width), height(height) {
    if (width < 16 || height < 16 || width % 2 || height % 2)
        throw Error("A video of {} x {} cannot be encoded", width, height);
    vpx_codec_enc_cfg_t config;
    if (vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &config, 0) != VPX_CODEC_OK)
        throw Error("The VP8 encoder is missing");
    config.g_w = unsigned(width);
    config.g_h = unsigned(height);
    config.g_timebase = {1, 1000};
    // The codec counts in kilobits: 1,200,000 becomes 1200, and anything under 50,000 is raised to
    // 50.
    config.rc_target_bitrate = unsigned(std::max(bitsPerSecond / 1000, 50));
    config.rc_end_usage = VPX_CBR;
    // With no look-ahead, the codec does not hold pictures back to study later ones.
    config.g_lag_in_frames = 0;
    config.g_error_resilient = VPX_ERROR_RESILIENT_DEFAULT;
    config.g_threads = 2;
    config.kf_mode = VPX_KF_AUTO;
    // Counted in frames: at 5 a second, a key frame comes after 50 at the latest. The codec may
    // place one sooner.
    config.kf_max_dist = unsigned(std::max(framesPerSecond * 10, 1.0));
    config.rc_min_quantizer = 4;
    config.rc_max_quantizer = 56;
    config.rc_undershoot_pct = 95;
    // The three buffer sizes are in milliseconds of data, not bytes.
    config.rc_buf_sz = 1000;
    config.rc_buf_initial_sz = 500;
    config.rc_buf_optimal_sz = 600;
    if (vpx_codec_enc_init(&codec->context, vpx_codec_vp8_cx(), &config, 0) != VPX_CODEC_OK)
        throw Error("The VP8 encoder refused {} x {}", width, height);
    // Fast enough for a desktop at a few pictures a second on one core; key frames stay within three normal ones.
    vpx_codec_control(&codec->context, VP8E_SET_CPUUSED, 10);
    // Blocks that barely change are skipped, which suits a mostly still desktop.
    vpx_codec_control(&codec->context, VP8E_SET_STATIC_THRESHOLD, 100);
    vpx_codec_control(&codec->context, VP8E_SET_MAX_INTRA_BITRATE_PCT, 300);
    vpx_codec_control(&codec->context, VP8E_SET_SCREEN_CONTENT_MODE, 1);
    if (!vpx_img_alloc(&codec->image, VPX_IMG_FMT_I420, unsigned(width), unsigned(height), 16))
        throw Error("No memory for a video picture");
}

Vp8Encoder::~Vp8Encoder() = default;

std::vector<Vp8Encoder::Frame> Vp8Encoder::Encode(const Image& picture, bool forceKey) {
    // The plane buffer has the encoder's size, so a larger picture would be written past its end.
    if (picture.width != width || picture.height != height)
        throw Error("A picture of {} x {} for a video of {} x {}", picture.width, picture.height, width, height);
    ToI420(picture, codec->image);
    const vpx_enc_frame_flags_t flags = forceKey ? VPX_EFLAG_FORCE_KF : 0;
    // `count` serves as the timestamp, which libvpx requires to rise from one picture to the next.
    if (vpx_codec_encode(&codec->context, &codec->image, count++, 1, flags, VPX_DL_REALTIME) != VPX_CODEC_OK)
        throw Error("VP8: {}", vpx_codec_error(&codec->context));
    std::vector<Frame> frames;
    vpx_codec_iter_t iterator = nullptr;
    while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&codec->context, &iterator)) {
        // The codec can also return packets that hold no picture data, such as statistics.
        if (packet->kind != VPX_CODEC_CX_FRAME_PKT) continue;
        const auto* data = static_cast<const uint8_t*>(packet->data.frame.buf);
        // Copied because the packet's memory belongs to the codec and is valid only until its next
        // call.
        frames.push_back({{data, data + packet->data.frame.sz}, (packet->data.frame.flags & VPX_FRAME_IS_KEY) != 0});
    }
    return frames;
}

struct Vp8Decoder::Codec {
    ~Codec() { vpx_codec_destroy(&context); }

    vpx_codec_ctx_t context{};
};

Vp8Decoder::Vp8Decoder() : codec(std::make_unique<Codec>()) {
    if (vpx_codec_dec_init(&codec->context, vpx_codec_vp8_dx(), nullptr, 0) != VPX_CODEC_OK)
        throw Error("The VP8 decoder is missing");
}

Vp8Decoder::~Vp8Decoder() = default;

std::optional<Image> Vp8Decoder::Decode(std::span<const uint8_t> frame) {
    // `VPX_CODEC_OK` is 0, so any other result counts as failure. An empty frame never reaches the
    // codec, which gives empty input a meaning of its own.
    if (frame.empty() || vpx_codec_decode(&codec->context, frame.data(), unsigned(frame.size()), nullptr, 0))
        return std::nullopt;
    int corrupted = 0;
    // Decoding can succeed on a frame the codec still marks as corrupted, so this is asked
    // separately.
    if (vpx_codec_control(&codec->context, VP8D_GET_FRAME_CORRUPTED, &corrupted) != VPX_CODEC_OK || corrupted)
        return std::nullopt;
    vpx_codec_iter_t iterator = nullptr;
    std::optional<Image> picture;
    // The image belongs to the decoder and is copied while valid. Should several come, the last
    // one wins; with none, the result stays empty.
    while (const vpx_image_t* image = vpx_codec_get_frame(&codec->context, &iterator))
        if (image->fmt == VPX_IMG_FMT_I420) picture = FromI420(*image);
    return picture;
}

// Ten bytes are the whole key frame header: a tag of 3, the start code of 3 and 4 for the size.
// Testing the length first also keeps the indexing in range.
bool IsVp8KeyFrame(std::span<const uint8_t> frame) {
    // The lowest bit of the frame tag is 0 for a key frame, which also carries the start code 9d 01 2a.
    return frame.size() >= 10 && (frame[0] & 1) == 0 && frame[3] == 0x9d && frame[4] == 0x01 && frame[5] == 0x2a;
}

}  // namespace engine
