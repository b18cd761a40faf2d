#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Uncompressed sound. A frame is one value in -1..1 for each channel, interleaved.
struct Samples {
    int sampleRate = 48000;  ///< Hz.
    int channels = 1;        ///< 1 or 2.
    std::vector<float> values;

    static Samples Tone(float hertz, float seconds, float amplitude = 0.5f);

    size_t Frames() const { return values.size() / size_t(channels); }
    double Seconds() const { return double(Frames()) / sampleRate; }
};

/// Reads a mono or stereo WAV file of 8, 16, 24 or 32-bit integers or 32-bit floats. The bytes need not be
/// trusted: anything else throws an `Error`.
Samples DecodeWav(std::string_view bytes);
/// Writes 16-bit integers.
std::string EncodeWav(const Samples& samples);

}  // namespace engine
