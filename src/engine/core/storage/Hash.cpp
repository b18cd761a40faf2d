/*
 * Offers SHA-256, random bytes and Base64 from OpenSSL on strings that hold raw bytes; the `Raw`
 * helpers give the unsigned pointers that OpenSSL takes. `Hash128` is cut from a `Sha256` digest,
 * and its hex text can be read back with `Parse`.
 */
#include "engine/core/storage/Hash.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <charconv>

#include "engine/core/Error.h"
#include "engine/core/Text.h"

namespace engine {
namespace {

unsigned char* Raw(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

const unsigned char* Raw(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

}  // namespace

Hash128 Hash128::Of(std::string_view bytes) {
    Hash128 hash;
    // Copies the first 16 of the digest's 32 bytes. The temporary digest lives until the end of
    // this statement, so the iterator stays valid.
    std::copy_n(Sha256(bytes).begin(), hash.bytes.size(), hash.bytes.begin());
    return hash;
}

std::optional<Hash128> Hash128::Parse(std::string_view text) {
    Hash128 hash;
    if (text.size() != 2 * hash.bytes.size()) return std::nullopt;
    const char* digits = text.data();
    for (unsigned char& byte : hash.bytes) {
        // Both characters must be consumed: "1g" stops after one and is refused. Two hex digits
        // reach at most 255, so the byte cannot overflow.
        if (std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2) return std::nullopt;
        digits += 2;
    }
    return hash;
}

std::string Hash128::ToString() const {
    return ToHex(std::string(bytes.begin(), bytes.end()));
}

std::string Sha256(std::string_view bytes) {
    std::string digest(SHA256_DIGEST_LENGTH, '\0');
    SHA256(Raw(bytes), bytes.size(), Raw(digest));
    return digest;
}

std::string SecretBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(Raw(bytes), static_cast<int>(count)) != 1) throw Error("The system has no source of randomness");
    return bytes;
}

std::string ToBase64(std::string_view bytes) {
    // Rounds up to whole groups of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8 characters,
    // padding included. The encoder also writes a closing zero, which falls on the string's own
    // terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(Raw(text), Raw(bytes), static_cast<int>(bytes.size()));
    return text;
}

}  // namespace engine
