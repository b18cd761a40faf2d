#pragma once

#include <string_view>
#include <vector>

namespace services {

/// The sound of an uploaded WAV file, as the recogniser takes it: 16-bit mono at 16 kHz.
struct Utterance {
    static constexpr int sampleRate = 16000;
    static constexpr double maxSeconds = 30;
    static constexpr size_t maxBytes = 10 << 20;

    /// Reads a 16-bit PCM WAV file of one or two channels at 8 to 48 kHz, mixed down and resampled. Throws a
    /// `Refusal` that says what is wrong for anything else: no WAV, another encoding, a header that claims more than
    /// the file holds, more than 30 s or 10 MB.
    static Utterance Read(std::string_view wav);

    double Seconds() const { return double(samples.size()) / sampleRate; }

    std::vector<short> samples;
};

}  // namespace services
