/*
 * Wraps Opus for mono speech in frames of a fixed length. The encoder and decoder each own one
 * Opus state, which carries over from frame to frame, so one instance must serve one stream, in
 * order. Failure to start throws, while a bad frame or packet only gives an empty result.
 */
#include "engine/voice/VoiceCodec.h"

#include <opus.h>

#include "engine/core/Error.h"

namespace engine {
namespace {

/// Far more than a frame of speech at any bit rate used here.
constexpr int MaxPacketBytes = 1000;

}  // namespace

struct VoiceEncoder::State {
    OpusEncoder* encoder = nullptr;
};

struct VoiceDecoder::State {
    OpusDecoder* decoder = nullptr;
};

// A throw here skips the destructor, but the state pointer is already built and frees its memory.
VoiceEncoder::VoiceEncoder(int bitsPerSecond) : state(std::make_unique<State>()) {
    int error = OPUS_OK;
    state->encoder = opus_encoder_create(VoiceSampleRate, 1, OPUS_APPLICATION_VOIP, &error);
    if (error != OPUS_OK) throw Error("The voice encoder could not start: {}", opus_strerror(error));
    opus_encoder_ctl(state->encoder, OPUS_SET_BITRATE(bitsPerSecond));
    opus_encoder_ctl(state->encoder, OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE));
    // Lost frames are rebuilt in part from the next one.
    opus_encoder_ctl(state->encoder, OPUS_SET_INBAND_FEC(1));
    opus_encoder_ctl(state->encoder, OPUS_SET_PACKET_LOSS_PERC(10));
}

VoiceEncoder::~VoiceEncoder() {
    opus_encoder_destroy(state->encoder);
}

std::vector<uint8_t> VoiceEncoder::Encode(std::span<const float> frame) {
    // Opus accepts only certain frame lengths, and the receiving side takes only this one.
    if (frame.size() != VoiceFrameSamples) return {};
    std::vector<uint8_t> packet(MaxPacketBytes);
    const int size = opus_encode_float(state->encoder, frame.data(), VoiceFrameSamples, packet.data(), MaxPacketBytes);
    // Opus reports errors as negative sizes; these become an empty packet, which VoiceCapture::Cut
    // drops without using up a sequence number.
    packet.resize(size > 0 ? size_t(size) : 0);
    return packet;
}

VoiceDecoder::VoiceDecoder() : state(std::make_unique<State>()) {
    int error = OPUS_OK;
    state->decoder = opus_decoder_create(VoiceSampleRate, 1, &error);
    if (error != OPUS_OK) throw Error("The voice decoder could not start: {}", opus_strerror(error));
}

VoiceDecoder::~VoiceDecoder() {
    opus_decoder_destroy(state->decoder);
}

std::vector<float> VoiceDecoder::Decode(std::span<const uint8_t> packet) {
    // To Opus, missing data means a lost packet and would yield made-up sound, so empty input is
    // refused here; Conceal asks for that on purpose.
    if (packet.empty() || packet.size() > MaxPacketBytes) return {};
    // A frame of 20 ms is all a sender makes; anything that decodes to another length is not ours.
    if (opus_packet_get_nb_samples(packet.data(), opus_int32(packet.size()), VoiceSampleRate) != VoiceFrameSamples)
        return {};
    std::vector<float> frame(VoiceFrameSamples);
    const int samples =
        opus_decode_float(state->decoder, packet.data(), opus_int32(packet.size()), frame.data(), VoiceFrameSamples, 0);
    if (samples != VoiceFrameSamples) return {};
    return frame;
}

// The null packet makes Opus continue from the frames decoded before, so this must run on the same
// decoder, at the lost frame's place in the order.
std::vector<float> VoiceDecoder::Conceal() {
    std::vector<float> frame(VoiceFrameSamples);
    const int samples = opus_decode_float(state->decoder, nullptr, 0, frame.data(), VoiceFrameSamples, 0);
    // Unlike Decode, this gives a full frame even on failure: silence, so playback keeps its
    // length.
    if (samples != VoiceFrameSamples) std::ranges::fill(frame, 0.f);
    return frame;
}

}  // namespace engine
