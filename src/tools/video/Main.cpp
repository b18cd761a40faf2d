// Makes the short looping clip, with its sound, that the media walls show: generate-video OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

// The lengths below follow from these: 24 * 4 = 96 pictures and 48000 * 4 = 192000 sound samples,
// 2000 to a picture. An even width and height suit YUV420P, which keeps one colour sample for
// every 2 x 2 pixels.
constexpr int width = 640, height = 360, framesPerSecond = 24, seconds = 4, soundRate = 48000;

struct Rgb {
    float r, g, b;
};

// `t` is not clamped. Paint passes 0 to 1, which keeps the channels in the range that its
// conversion to bytes needs.
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The edges may fall as well as rise: Smooth(0.2, 0, 0.1) gives t = -0.1 / -0.2 = 0.5 and returns
// 0.5, and the result grows as `x` shrinks. Equal edges would divide by zero.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

/// A calm loop: a dark sky, a sun that circles once, and three bars that rise and fall like a chart.
void Paint(int frame, std::uint8_t* rgb) {
    // Runs from 0 to just short of a full turn. Picture 96 would equal picture 0, so the last one,
    // 95, leads into the first without a repeat.
    const float phase = float(frame) / float(framesPerSecond * seconds) * 2 * std::numbers::pi_v<float>;
    const Rgb top{0.09f, 0.11f, 0.16f}, bottom{0.16f, 0.22f, 0.30f}, accent{0.22f, 0.78f, 1.0f};
    const Rgb bars[] = {{0.21f, 0.47f, 0.48f}, {0.85f, 0.62f, 0.28f}, {0.84f, 0.36f, 0.33f}};
    const float sunX = 0.72f + 0.12f * std::cos(phase), sunY = 0.34f + 0.08f * std::sin(phase);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = float(x) / width, v = float(y) / height;
            Rgb colour = Mix(top, bottom, v);
            // Scaling the horizontal part by 16/9, the picture's own ratio, measures in picture
            // heights and keeps the sun round. It must change along with `width` and `height`.
            const float sun = std::hypot((u - sunX) * 16.f / 9.f, v - sunY);
            // Later layers cover earlier ones: glow, disc, bars, then the base line. The bars
            // therefore pass in front of the sun.
            colour = Mix(colour, accent, 0.35f * Smooth(0.2f, 0.0f, sun));
            colour = Mix(colour, {0.95f, 0.97f, 1.0f}, Smooth(0.075f, 0.065f, sun));
            for (int bar = 0; bar < 3; ++bar) {
                const float left = 0.12f + 0.13f * float(bar);
                // Height swings between 0.25 and 0.45 of the picture. The 2.1 radians between
                // bars, about a third of a turn, keep them out of step.
                const float rise = 0.25f + 0.2f * (0.5f + 0.5f * std::sin(phase + 2.1f * float(bar)));
                if (u > left && u < left + 0.09f && v > 0.85f - rise && v < 0.85f) colour = bars[bar];
            }
            if (v > 0.85f && v < 0.855f && u > 0.08f && u < 0.92f) colour = {0.75f, 0.78f, 0.82f};
            // Rows are packed without padding, which must match the stride of `width * 3` that
            // main gives the scaler.
            std::uint8_t* pixel = rgb + 3 * (y * width + x);
            pixel[0] = std::uint8_t(colour.r * 255), pixel[1] = std::uint8_t(colour.g * 255);
            pixel[2] = std::uint8_t(colour.b * 255);
        }
    }
}

/// A soft chord that swells and fades twice. Every partial repeats a whole number of times in the clip, so that the
/// loop joins without a click.
float Sound(int sample) {
    const float t = float(sample) / soundRate, loop = float(seconds);
    // Over 4 seconds these make 880, 1109, 1319 and 1760 whole waves. With this clip length, a new
    // pitch has to be a multiple of 0.25 Hz.
    const float partials[] = {220, 277.25f, 329.75f, 440};
    float value = 0;
    // Dividing by the number of partials keeps the sum within -1 to 1.
    for (float hertz : partials) value += std::sin(2 * std::numbers::pi_v<float> * hertz * t) / 4;
    // Starts at 0.1, peaks at 1 after one and three seconds, and is back at 0.1 at the end.
    const float swell = 0.55f - 0.45f * std::cos(2 * std::numbers::pi_v<float> * 2 * t / loop);
    return 0.12f * swell * value;
}

// Feeds one frame to an encoder and stores whatever packets are ready, possibly none, since
// encoders may hold frames back. A null `frame` tells the encoder to give up what it still holds.
bool Write(AVFormatContext& format, AVCodecContext& codec, AVStream& stream, AVFrame* frame) {
    if (avcodec_send_frame(&codec, frame) < 0) return false;
    AVPacket* packet = av_packet_alloc();
    bool ok = true;
    while (avcodec_receive_packet(&codec, packet) == 0) {
        // Packets carry the encoder's time unit, but the muxer may have picked another for the
        // stream when the header was written.
        av_packet_rescale_ts(packet, codec.time_base, stream.time_base);
        packet->stream_index = stream.index;
        // `&& ok` comes last so that the remaining packets are still taken out after a failed
        // write.
        ok = av_interleaved_write_frame(&format, packet) >= 0 && ok;
    }
    av_packet_free(&packet);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: generate-video OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "workspace" / "wall";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "welcome.mp4").string();

    AVFormatContext* format = nullptr;
    avformat_alloc_output_context2(&format, nullptr, "mp4", file.c_str());
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!format || !encoder) {
        std::fprintf(stderr, "No MPEG-4 encoder\n");
        return 1;
    }
    const AVCodec* soundEncoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!soundEncoder) {
        std::fprintf(stderr, "No AAC encoder\n");
        return 1;
    }
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->width = width, codec->height = height;
    codec->time_base = {1, framesPerSecond};
    codec->framerate = {framesPerSecond, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->gop_size = framesPerSecond;
    codec->bit_rate = 1'200'000;
    // MP4 keeps the decoder's setup in the file header, so the encoder must put it there. The flag
    // has to be set before avcodec_open2.
    codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    stream->time_base = codec->time_base;
    AVStream* soundStream = avformat_new_stream(format, nullptr);
    AVCodecContext* soundCodec = avcodec_alloc_context3(soundEncoder);
    soundCodec->sample_rate = soundRate;
    soundCodec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&soundCodec->ch_layout, 1);
    soundCodec->bit_rate = 96'000;
    soundCodec->time_base = {1, soundRate};
    soundCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    soundStream->time_base = soundCodec->time_base;
    // The order matters: opening an encoder fills in the setup data that is then copied to its
    // stream, and the header needs both streams complete.
    if (avcodec_open2(codec, encoder, nullptr) < 0 || avcodec_parameters_from_context(stream->codecpar, codec) < 0 ||
        avcodec_open2(soundCodec, soundEncoder, nullptr) < 0 ||
        avcodec_parameters_from_context(soundStream->codecpar, soundCodec) < 0 ||
        avio_open(&format->pb, file.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(format, nullptr) < 0) {
        std::fprintf(stderr, "Cannot write %s\n", file.c_str());
        return 1;
    }

    AVFrame* frame = av_frame_alloc();
    frame->format = codec->pix_fmt, frame->width = width, frame->height = height;
    av_frame_get_buffer(frame, 0);
    SwsContext* scaler = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P, SWS_BICUBIC,
                                        nullptr, nullptr, nullptr);
    std::vector<std::uint8_t> rgb(width * height * 3);
    AVFrame* soundFrame = av_frame_alloc();
    // `frame_size` is known only once the encoder is open.
    soundFrame->format = soundCodec->sample_fmt, soundFrame->nb_samples = soundCodec->frame_size;
    soundFrame->sample_rate = soundRate;
    av_channel_layout_copy(&soundFrame->ch_layout, &soundCodec->ch_layout);
    av_frame_get_buffer(soundFrame, 0);
    int soundWritten = 0;
    bool ok = true;
    // Before picture 0 the sound must reach sample 1 * 48000 / 24 = 2000, which takes two blocks
    // of 1024.
    for (int index = 0; index < framesPerSecond * seconds && ok; ++index) {
        // The sound goes a little ahead of each picture, so that the file interleaves them closely.
        while (ok && soundWritten < std::min((index + 1) * soundRate / framesPerSecond, soundRate * seconds)) {
            // The encoder may still hold the buffer of the previous block; this gives the frame
            // its own copy before it is overwritten.
            av_frame_make_writable(soundFrame);
            // The last block may be short: 192000 = 187 * 1024 + 512.
            soundFrame->nb_samples = std::min(soundCodec->frame_size, soundRate * seconds - soundWritten);
            auto* values = reinterpret_cast<float*>(soundFrame->data[0]);
            for (int i = 0; i < soundFrame->nb_samples; ++i) values[i] = Sound(soundWritten + i);
            soundFrame->pts = soundWritten;
            soundWritten += soundFrame->nb_samples;
            ok = Write(*format, *soundCodec, *soundStream, soundFrame);
        }
        Paint(index, rgb.data());
        av_frame_make_writable(frame);
        const std::uint8_t* planes[] = {rgb.data()};
        const int strides[] = {width * 3};
        sws_scale(scaler, planes, strides, 0, height, frame->data, frame->linesize);
        // Counted in pictures, as the codec's time base is 1/24 second; the sound's `pts` counts
        // samples.
        frame->pts = index;
        ok = Write(*format, *codec, *stream, frame);
    }
    // Both encoders are drained before the trailer is written, even after an earlier failure,
    // because `&& ok` comes last.
    ok = Write(*format, *codec, *stream, nullptr) && ok;
    ok = Write(*format, *soundCodec, *soundStream, nullptr) && ok;
    ok = av_write_trailer(format) >= 0 && ok;
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_frame_free(&soundFrame);
    avcodec_free_context(&codec);
    avcodec_free_context(&soundCodec);
    avio_closep(&format->pb);
    avformat_free_context(format);
    return ok ? 0 : 1;
}
