#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

/// Speech travels as mono at 48 kHz, in frames of 20 ms.
inline constexpr int VoiceSampleRate = 48000;
inline constexpr int VoiceFrameSamples = 960;
inline constexpr double VoiceFrameSeconds = double(VoiceFrameSamples) / VoiceSampleRate;  ///< Seconds.

/// Compresses frames of speech. Not copyable; one per sending stream.
class VoiceEncoder {
public:
    /// `bitsPerSecond` is the target of the codec's payload, without headers.
    explicit VoiceEncoder(int bitsPerSecond = 16000);
    ~VoiceEncoder();
    VoiceEncoder(const VoiceEncoder&) = delete;
    VoiceEncoder& operator=(const VoiceEncoder&) = delete;

    /// `frame` holds exactly `VoiceFrameSamples` values in -1..1. Empty if the codec failed.
    std::vector<uint8_t> Encode(std::span<const float> frame);

private:
    struct State;
    std::unique_ptr<State> state;
};

/// Restores frames, and makes up plausible ones for those that were lost. One per received stream.
class VoiceDecoder {
public:
    VoiceDecoder();
    ~VoiceDecoder();
    VoiceDecoder(const VoiceDecoder&) = delete;
    VoiceDecoder& operator=(const VoiceDecoder&) = delete;

    /// Bytes from anywhere; empty when they are no frame of speech.
    std::vector<float> Decode(std::span<const uint8_t> packet);
    /// A frame in place of a lost one, fading out when more are lost.
    std::vector<float> Conceal();

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace engine
