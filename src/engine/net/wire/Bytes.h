#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace engine::wire {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

/// The other side sent something that the protocol does not allow.
class ProtocolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline void Append(Bytes& out, ByteView bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

/// Seven bits to a byte, lowest first.
inline void AppendUnsigned(Bytes& out, uint64_t value) {
    for (; value >= 0x80; value >>= 7) out.push_back(uint8_t(value) | 0x80);
    out.push_back(uint8_t(value));
}

/// Numbers near zero are short whatever their sign.
inline void AppendSigned(Bytes& out, int32_t value) {
    AppendUnsigned(out, (uint32_t(value) << 1) ^ uint32_t(value >> 31));
}

/// Reads untrusted bytes, which must outlive it. Every overrun throws ProtocolError.
class Reader {
public:
    explicit Reader(ByteView bytes) : rest(bytes) {}

    bool AtEnd() const { return rest.empty(); }
    size_t Remaining() const { return rest.size(); }

    ByteView Take(uint64_t count) {
        if (count > rest.size()) throw ProtocolError("message is cut short");
        ByteView taken = rest.first(count);
        rest = rest.subspan(count);
        return taken;
    }

    uint8_t Byte() { return Take(1)[0]; }

    uint64_t Unsigned(uint64_t max = UINT64_MAX) {
        uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t byte = Byte();
            value |= uint64_t(byte & 0x7f) << shift;
            if (value > max) break;
            if (byte < 0x80) return value;
        }
        throw ProtocolError("number is out of range");
    }

    int32_t Signed() {
        const auto folded = uint32_t(Unsigned(UINT32_MAX));
        return int32_t((folded >> 1) ^ (0u - (folded & 1)));
    }

private:
    ByteView rest;
};

}  // namespace engine::wire
