/*
 * Walks the chunks of a WAV file until it has the format and the samples, then mixes the channels
 * and resamples to the recogniser's rate. Each chunk's size is checked against the bytes at hand
 * before it is used, so the later reads stay inside the view.
 */
#include "services/speech/SpeechWav.h"

#include <cmath>

#include "services/api/Call.h"

namespace services {
namespace {

// Reads little-endian: the bytes 80 3E give 0x3E80, or 16000. The caller ensures that `at + size`
// lies inside `bytes`.
std::uint32_t Number(std::string_view bytes, size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) value |= std::uint32_t(std::uint8_t(bytes[at + size_t(i)])) << (8 * i);
    return value;
}

[[noreturn]] void Refuse(const std::string& why) {
    throw Refusal(400, why);
}

}  // namespace

Utterance Utterance::Read(std::string_view wav) {
    if (wav.size() > maxBytes) Refuse("The recording is larger than 10 MB.");
    if (wav.size() < 12 || wav.substr(0, 4) != "RIFF" || wav.substr(8, 4) != "WAVE")
        Refuse("The file is not a WAV file.");
    if (Number(wav, 4, 4) > wav.size() - 8) Refuse("The WAV header claims more bytes than the file holds.");

    int channels = 0, rate = 0;
    std::optional<std::string_view> data;
    for (size_t at = 12; at + 8 <= wav.size() && !data;) {
        const std::string_view id = wav.substr(at, 4);
        const std::uint32_t size = Number(wav, at + 4, 4);
        // The loop condition keeps `at + 8` within the file, so the subtraction cannot wrap.
        if (size > wav.size() - at - 8) Refuse("The WAV header claims more bytes than the file holds.");
        const std::string_view body = wav.substr(at + 8, size);
        if (id == "fmt ") {
            if (size < 16) Refuse("The WAV file's format block is too short.");
            if (Number(body, 0, 2) != 1 || Number(body, 14, 2) != 16)
                Refuse("The WAV file must hold 16-bit PCM samples.");
            channels = int(Number(body, 2, 2));
            rate = int(Number(body, 4, 4));
            if (channels < 1 || channels > 2) Refuse("The WAV file must have one or two channels.");
            if (rate < 8000 || rate > 48000) Refuse("The WAV file's sample rate must lie between 8 and 48 kHz.");
        } else if (id == "data") {
            if (!channels) Refuse("The WAV file has no format block before its samples.");
            data = body;
        }
        // Chunks are padded to an even length that their size does not count: a size of 5 moves on
        // by 14.
        at += 8 + size + (size & 1);
    }
    if (!data) Refuse("The WAV file holds no samples.");

    // A trailing partial frame is dropped: 10 bytes of stereo hold 2 frames.
    const size_t frames = data->size() / (2 * size_t(channels));
    if (double(frames) / rate > maxSeconds) Refuse("The recording is longer than 30 s.");
    // The cast to `short` restores the sign that `Number` does not know.
    const auto frame = [&](size_t index) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) sum += short(Number(*data, (index * size_t(channels) + size_t(c)) * 2, 2));
        return float(sum) / float(channels);
    };
    Utterance utterance;
    // Input frames per output sample: 3 at 48 kHz, 0.5 at 8 kHz.
    const double step = double(rate) / sampleRate;
    const auto count = size_t(double(frames) / step);
    utterance.samples.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const double position = double(i) * step;
        const auto first = size_t(position);
        float value = 0;
        if (step > 1) {
            // The mean over the frames that this sample stands for keeps the higher tones from folding down.
            const size_t last = std::min(frames, std::max(first + 1, size_t(position + step)));
            // At 44.1 kHz the step is 2.75625, so sample 1 averages frames 2 to 4 (from 2.76 to
            // 5.51).
            for (size_t f = first; f < last; ++f) value += frame(f);
            value /= float(last - first);
        } else {
            // The last frame has no successor and is held instead.
            const float next = first + 1 < frames ? frame(first + 1) : frame(first);
            value = frame(first) + (next - frame(first)) * float(position - double(first));
        }
        utterance.samples.push_back(short(std::lround(value)));
    }
    return utterance;
}

}  // namespace services
