#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The version of a bundle: the first half of the SHA-256 of its bytes.
struct Hash128 {
    static Hash128 Of(std::string_view bytes);
    /// From 32 hex digits.
    static std::optional<Hash128> Parse(std::string_view text);

    std::string ToString() const;
    bool operator==(const Hash128&) const = default;

    std::array<unsigned char, 16> bytes{};
};

/// The 32 raw bytes.
std::string Sha256(std::string_view bytes);
/// Unguessable bytes from the operating system.
std::string SecretBytes(std::size_t count);
std::string ToBase64(std::string_view bytes);

}  // namespace engine
