// The one file that sees the codec libraries. It is built as a module of its own and loaded on first use.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "engine/video/module/VideoModule.h"

// Everything one open video owns, apart from the bytes, which belong to the caller. ReadBytes and
// Seek move offset through those bytes on behalf of the demuxer. The pointers start out null so
// that Close can release a decoder that was only partly built. A soundStream of -1 matches no
// packet, so a video without usable sound needs no special case while reading.
struct OrvaneVideoDecoder {
    const std::uint8_t* bytes = nullptr;
    size_t size = 0, offset = 0;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    bool draining = false;

    // The sound, when the file has any that can be decoded; it is converted to interleaved floats as it is read.
    AVCodecContext* soundCodec = nullptr;
    SwrContext* resampler = nullptr;
    AVFrame* soundFrame = nullptr;
    int soundStream = -1, soundChannels = 0;
    std::vector<float> sound;
};

namespace {

constexpr int ioBufferSize = 1 << 16;

// The demuxer's read callback. It may return fewer bytes than wanted, but the end has to be
// reported as AVERROR_EOF, not as 0.
int ReadBytes(void* opaque, std::uint8_t* buffer, int wanted) {
    auto& decoder = *static_cast<OrvaneVideoDecoder*>(opaque);
    const size_t left = decoder.size - decoder.offset;
    if (left == 0) return AVERROR_EOF;
    const size_t count = std::min(left, size_t(wanted));
    std::memcpy(buffer, decoder.bytes + decoder.offset, count);
    decoder.offset += count;
    return int(count);
}

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto& decoder = *static_cast<OrvaneVideoDecoder*>(opaque);
    // A question about the total size, not a move, so offset stays where it is.
    if (whence == AVSEEK_SIZE) return std::int64_t(decoder.size);
    // The mask removes extra flags that may be set on whence. In a file of 1000 bytes, SEEK_END
    // with an offset of -100 gives 900.
    const std::int64_t base = (whence & 3) == SEEK_CUR   ? std::int64_t(decoder.offset)
                              : (whence & 3) == SEEK_END ? std::int64_t(decoder.size)
                                                         : 0;
    const std::int64_t target = base + offset;
    // The very end is a valid position, from which the next read reports the end of the file. A
    // refused seek leaves offset unchanged, which keeps the subtraction in ReadBytes from
    // wrapping.
    if (target < 0 || target > std::int64_t(decoder.size)) return -1;
    decoder.offset = size_t(target);
    return target;
}

// Sound of any source rate is resampled to this, so SoundFormat can report it without asking the
// file.
constexpr int soundRate = 48000;

// Accepts null and a decoder at any stage of opening, since the library's free functions used here
// accept null members.
void Close(OrvaneVideoDecoder* decoder) {
    if (!decoder) return;
    swr_free(&decoder->resampler);
    av_frame_free(&decoder->soundFrame);
    avcodec_free_context(&decoder->soundCodec);
    sws_freeContext(decoder->scaler);
    av_frame_free(&decoder->frame);
    av_packet_free(&decoder->packet);
    avcodec_free_context(&decoder->codec);
    avformat_close_input(&decoder->format);
    // The I/O buffer is freed through the context because the library may have replaced the one
    // allocated in Open, and freeing the context does not free it.
    if (decoder->io) av_freep(static_cast<void*>(&decoder->io->buffer));
    avio_context_free(&decoder->io);
    delete decoder;
}

// Cuts the message to fit and ends it with a zero: with an errorSize of 8, "Out of memory" becomes
// "Out of " and the terminator. It releases the decoder as well, so the caller must not use it
// afterwards.
OrvaneVideoDecoder* Fail(OrvaneVideoDecoder* decoder, const std::string& message, char* error, size_t errorSize) {
    if (error && errorSize > 0) {
        const size_t count = std::min(message.size(), errorSize - 1);
        std::memcpy(error, message.data(), count);
        error[count] = 0;
    }
    Close(decoder);
    return nullptr;
}

/// A file whose sound cannot be decoded still shows its pictures.
void OpenSound(OrvaneVideoDecoder& decoder) {
    const AVCodec* codec = nullptr;
    // Passing the video stream asks for the sound that belongs with it, where the file groups its
    // streams.
    const int stream = av_find_best_stream(decoder.format, AVMEDIA_TYPE_AUDIO, -1, decoder.stream, &codec, 0);
    if (stream < 0 || !codec) return;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    AVChannelLayout* layout = nullptr;
    if (context && avcodec_parameters_to_context(context, decoder.format->streams[stream]->codecpar) >= 0 &&
        avcodec_open2(context, codec, nullptr) >= 0 && context->sample_rate > 0 && context->ch_layout.nb_channels > 0) {
        layout = &context->ch_layout;
    }
    // Mono stays mono and anything larger is mixed down to stereo, so a six-channel track gives 2.
    const int channels = layout ? std::min(layout->nb_channels, 2) : 0;
    AVChannelLayout output;
    av_channel_layout_default(&output, channels);
    if (!layout ||
        swr_alloc_set_opts2(&decoder.resampler, &output, AV_SAMPLE_FMT_FLT, soundRate, layout, context->sample_fmt,
                            context->sample_rate, 0, nullptr) < 0 ||
        swr_init(decoder.resampler) < 0) {
        swr_free(&decoder.resampler);
        avcodec_free_context(&context);
        return;
    }
    // The decoder learns of the sound after every step above has succeeded; until then soundCodec
    // is null and soundStream is -1, which is what SoundFormat and Next go by.
    decoder.soundCodec = context;
    decoder.soundStream = stream;
    decoder.soundChannels = channels;
    decoder.soundFrame = av_frame_alloc();
}

void DecodeSound(OrvaneVideoDecoder& decoder, const AVPacket& packet) {
    if (avcodec_send_packet(decoder.soundCodec, &packet) < 0) return;
    while (avcodec_receive_frame(decoder.soundCodec, decoder.soundFrame) == 0) {
        const AVFrame& frame = *decoder.soundFrame;
        // An upper bound that includes samples the resampler still holds. A frame of 1024 samples
        // at 44100 Hz becomes about 1115 at 48000 Hz, so the output cannot be sized from the input
        // count alone.
        const int room = swr_get_out_samples(decoder.resampler, frame.nb_samples);
        if (room <= 0) continue;
        const size_t start = decoder.sound.size();
        decoder.sound.resize(start + size_t(room) * size_t(decoder.soundChannels));
        // Taken after the resize, which may move the vector's storage.
        auto* out = reinterpret_cast<std::uint8_t*>(decoder.sound.data() + start);
        const int made = swr_convert(decoder.resampler, &out, room,
                                     const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
        // Trims the reserved room to what was really made; a negative result is an error and
        // leaves the sound as it was before this frame.
        decoder.sound.resize(start + size_t(std::max(made, 0)) * size_t(decoder.soundChannels));
    }
}

OrvaneVideoDecoder* Open(const void* bytes, size_t size, char* error, size_t errorSize) {
    av_log_set_level(AV_LOG_ERROR);
    auto* decoder = new OrvaneVideoDecoder{static_cast<const std::uint8_t*>(bytes), size};
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(ioBufferSize));
    decoder->io = avio_alloc_context(buffer, ioBufferSize, 0, decoder, ReadBytes, nullptr, Seek);
    decoder->format = avformat_alloc_context();
    if (!decoder->io || !decoder->format) return Fail(decoder, "Out of memory", error, errorSize);
    // Must be set before opening the input, which then reads through the callbacks and needs no
    // file name.
    decoder->format->pb = decoder->io;
    // On failure the library frees the format context and sets the pointer to null, so Close does
    // not release it twice.
    if (avformat_open_input(&decoder->format, nullptr, nullptr, nullptr) < 0)
        return Fail(decoder, "The file is no video", error, errorSize);
    if (avformat_find_stream_info(decoder->format, nullptr) < 0)
        return Fail(decoder, "The video's streams cannot be read", error, errorSize);
    const AVCodec* codec = nullptr;
    decoder->stream = av_find_best_stream(decoder->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (decoder->stream < 0 || !codec)
        return Fail(decoder, "The file holds no video that can be played", error, errorSize);
    decoder->codec = avcodec_alloc_context3(codec);
    // Hands the decoder what the container's headers say about the stream, which many codecs need
    // before they can be opened.
    avcodec_parameters_to_context(decoder->codec, decoder->format->streams[decoder->stream]->codecpar);
    if (avcodec_open2(decoder->codec, codec, nullptr) < 0 || decoder->codec->width <= 0 || decoder->codec->height <= 0)
        return Fail(decoder, "The video cannot be decoded", error, errorSize);
    decoder->packet = av_packet_alloc();
    decoder->frame = av_frame_alloc();
    OpenSound(*decoder);
    return decoder;
}

bool Convert(OrvaneVideoDecoder& decoder, std::uint8_t* rgba) {
    const AVFrame& frame = *decoder.frame;
    // Keeps the scaler while the frame's size and pixel format stay the same and replaces it when
    // they change.
    decoder.scaler = sws_getCachedContext(decoder.scaler, frame.width, frame.height, AVPixelFormat(frame.format),
                                          decoder.codec->width, decoder.codec->height, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                          nullptr, nullptr, nullptr);
    if (!decoder.scaler) return false;
    std::uint8_t* planes[] = {rgba};
    const int strides[] = {decoder.codec->width * 4};
    return sws_scale(decoder.scaler, frame.data, frame.linesize, 0, frame.height, planes, strides) > 0;
}

// Asks the decoder for a picture first and feeds it one packet when it wants more, because a
// packet may yield no picture, one or several. Sound packets met on the way are decoded into the
// sound buffer, so reading pictures is also what brings in the sound.
int Next(OrvaneVideoDecoder* decoder, std::uint8_t* rgba, double* seconds) {
    for (;;) {
        const int received = avcodec_receive_frame(decoder->codec, decoder->frame);
        if (received == 0) {
            const AVRational base = decoder->format->streams[decoder->stream]->time_base;
            const std::int64_t stamp = decoder->frame->best_effort_timestamp;
            // Stamps count in units of the stream's time base: 180000 at 1/90000 is 2 seconds. A
            // picture without a stamp reports 0.
            if (seconds) *seconds = stamp == AV_NOPTS_VALUE ? 0 : double(stamp) * av_q2d(base);
            return Convert(*decoder, rgba) ? 1 : -1;
        }
        if (received == AVERROR_EOF) return 0;
        if (received != AVERROR(EAGAIN)) return -1;
        // Nothing more can be fed once draining, so going on would loop forever.
        if (decoder->draining) return 0;
        const int read = av_read_frame(decoder->format, decoder->packet);
        if (read < 0) {
            decoder->draining = true;
            // An empty packet tells the decoder that the input is over, and it then gives out the
            // pictures it was still holding back.
            avcodec_send_packet(decoder->codec, nullptr);
            continue;
        }
        if (decoder->packet->stream_index == decoder->stream) {
            avcodec_send_packet(decoder->codec, decoder->packet);
        } else if (decoder->packet->stream_index == decoder->soundStream) {
            DecodeSound(*decoder, *decoder->packet);
        }
        // Releases the packet's data before the packet is used for the next read, also for streams
        // that are skipped.
        av_packet_unref(decoder->packet);
    }
}

bool Rewind(OrvaneVideoDecoder* decoder) {
    if (av_seek_frame(decoder->format, decoder->stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
    // Drops pictures from before the seek and brings the codec out of draining, in which it
    // accepts no more packets.
    avcodec_flush_buffers(decoder->codec);
    if (decoder->soundCodec) {
        avcodec_flush_buffers(decoder->soundCodec);
        // Initialising again discards the samples the resampler still held, which would otherwise
        // sound at the new start.
        swr_init(decoder->resampler);
    }
    decoder->sound.clear();
    decoder->draining = false;
    return true;
}

bool SoundFormat(const OrvaneVideoDecoder* decoder, int* sampleRate, int* channels) {
    if (!decoder->soundCodec) return false;
    if (sampleRate) *sampleRate = soundRate;
    if (channels) *channels = decoder->soundChannels;
    return true;
}

// Counts single values, not frames, so the capacity should be a multiple of the channels to keep
// stereo pairs whole between calls. What does not fit stays for the next call.
size_t TakeSound(OrvaneVideoDecoder* decoder, float* values, size_t capacity) {
    const size_t count = std::min(capacity, decoder->sound.size());
    std::copy_n(decoder->sound.begin(), count, values);
    decoder->sound.erase(decoder->sound.begin(), decoder->sound.begin() + std::ptrdiff_t(count));
    return count;
}

int Width(const OrvaneVideoDecoder* decoder) {
    return decoder->codec->width;
}

int Height(const OrvaneVideoDecoder* decoder) {
    return decoder->codec->height;
}

double FrameRate(const OrvaneVideoDecoder* decoder) {
    const AVRational rate = decoder->format->streams[decoder->stream]->avg_frame_rate;
    // An unknown rate has a denominator of 0; 30000/1001 gives about 29.97.
    return rate.den > 0 ? av_q2d(rate) : 0;
}

// Filled by position, so the order must follow the fields of OrvaneVideoModule.
constexpr OrvaneVideoModule module{
    orvaneVideoModuleVersion, Open, Close, Width, Height, FrameRate, Next, Rewind, SoundFormat, TakeSound};

}  // namespace

// C linkage and default visibility keep the plain name visible to a lookup by
// orvaneVideoModuleEntry.
extern "C" __attribute__((visibility("default"))) const OrvaneVideoModule* OrvaneVideoModuleEntry() {
    return &module;
}
