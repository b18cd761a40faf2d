/*
 * Makes sine tones and converts between WAV bytes and float samples. The decoder takes every
 * number and chunk through `Slice`, so a size that points past the end becomes an `Error`. The
 * encoder writes one fixed header of 44 bytes, then the values.
 */
#include "engine/audio/Samples.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "engine/core/Error.h"

namespace engine {
namespace {

constexpr uint32_t integerFormat = 1;
constexpr uint32_t floatFormat = 3;
constexpr uint32_t extensibleFormat = 0xFFFE;

std::string_view Slice(std::string_view bytes, size_t offset, size_t count) {
    // Subtracting instead of adding the two keeps a huge `count` from wrapping round and passing
    // the check.
    if (offset > bytes.size() || count > bytes.size() - offset) throw Error("The WAV file is cut short");
    return bytes.substr(offset, count);
}

uint32_t Number(std::string_view bytes, size_t offset, size_t size) {
    uint32_t value = 0;
    int shift = 0;
    for (const char byte : Slice(bytes, offset, size)) {
        // The lowest byte comes first: 0x80, 0xBB is 0xBB80, or 48000. Without the `uint8_t`, a
        // byte from 0x80 up could be extended with ones.
        value |= uint32_t(uint8_t(byte)) << shift;
        shift += 8;
    }
    return value;
}

bool HasTag(std::string_view bytes, size_t offset, std::string_view tag) {
    return Slice(bytes, offset, 4) == tag;
}

std::string_view FindChunk(std::string_view file, std::string_view tag) {
    // Starts behind "RIFF", the file size and "WAVE". A missing chunk ends the loop too, as
    // `Slice` throws at the end of the file.
    for (size_t offset = 12;;) {
        const size_t size = Number(file, offset + 4, 4);
        if (HasTag(file, offset, tag)) return Slice(file, offset + 8, size);
        // Chunks are padded to an even size: one of 5 bytes at offset 12 is followed by the next
        // at 26.
        offset += 8 + size + size % 2;
    }
}

float DecodeValue(uint32_t raw, uint32_t bits, bool isFloat) {
    if (isFloat) {
        const auto value = std::bit_cast<float>(raw);
        return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0;
    }
    if (bits == 8) raw ^= 0x80;  // The one width that is stored unsigned.
    // Moves the sign bit to the top, so that one divisor fits all widths: 16-bit 0x4000 becomes
    // 0x40000000, which gives 0.5.
    return float(int32_t(raw << (32 - bits))) / 2147483648.0f;
}

}  // namespace

Samples Samples::Tone(float hertz, float seconds, float amplitude) {
    Samples tone;
    tone.values.resize(size_t(seconds * float(tone.sampleRate)));
    for (size_t i = 0; i < tone.values.size(); ++i) {
        tone.values[i] = amplitude * float(std::sin(2 * std::numbers::pi * hertz * double(i) / tone.sampleRate));
    }
    return tone;
}

Samples DecodeWav(std::string_view bytes) {
    if (!HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "WAVE")) throw Error("Not a WAV file");
    const std::string_view header = FindChunk(bytes, "fmt ");
    // The extensible header keeps the actual format further back, at byte 24.
    const uint32_t format = Number(header, Number(header, 0, 2) == extensibleFormat ? 24 : 0, 2);
    const uint32_t channels = Number(header, 2, 2);
    const uint32_t rate = Number(header, 4, 4);
    const uint32_t bits = Number(header, 14, 2);
    const bool isFloat = format == floatFormat && bits == 32;
    const bool isInteger = format == integerFormat && bits >= 8 && bits <= 32 && bits % 8 == 0;
    if (!isFloat && !isInteger) throw Error("Only uncompressed WAV files are supported");
    if (channels < 1 || channels > 2) throw Error("Only mono and stereo WAV files are supported");
    if (rate < 1000 || rate > 384000) throw Error("The WAV file has an impossible sample rate");

    const std::string_view data = FindChunk(bytes, "data");
    const size_t width = bits / 8;
    // Dividing before multiplying drops an incomplete last frame: 10 bytes of 16-bit stereo give 4
    // values.
    Samples samples{int(rate), int(channels), std::vector<float>(data.size() / (width * channels) * channels)};
    for (size_t i = 0; i < samples.values.size(); ++i)
        samples.values[i] = DecodeValue(Number(data, i * width, width), bits, isFloat);
    return samples;
}

std::string EncodeWav(const Samples& samples) {
    std::string bytes;
    const auto number = [&](auto value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(char(uint32_t(value) >> (8 * i)));
    };
    const size_t dataSize = samples.values.size() * 2;
    bytes += "RIFF";
    // Counts what follows this field: the other 36 bytes of the header and the data.
    number(36 + dataSize, 4);
    bytes += "WAVEfmt ";
    number(16, 4);
    number(integerFormat, 2);
    number(samples.channels, 2);
    number(samples.sampleRate, 4);
    number(samples.sampleRate * samples.channels * 2, 4);
    number(samples.channels * 2, 2);
    number(16, 2);
    bytes += "data";
    number(dataSize, 4);
    // With 32767 as the factor, 1 still fits into 16 bits; 32768 would wrap to the lowest value.
    for (const float value : samples.values) number(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767), 2);
    return bytes;
}

}  // namespace engine
