/*
 * Makes random identifiers and codes from a given `RandomSource`, and normalises, hashes and
 * compares secrets. The random functions share `RandomText`, which turns each byte into one
 * character.
 */
#include "services/security/Secrets.h"

#include <openssl/crypto.h>

#include <cctype>

#include "engine/core/Text.h"
#include "engine/core/storage/Hash.h"

namespace services {
namespace {

/// The alphabet's size must divide 256, or some characters would be likelier than others.
std::string RandomText(const RandomSource& random, size_t length, std::string_view alphabet) {
    std::string text;
    // With 16 characters each one stands for 16 of the 256 byte values, with 32 for 8.
    for (unsigned char byte : random(length)) text += alphabet[byte % alphabet.size()];
    return text;
}

}  // namespace

std::string RandomHex(const RandomSource& random, size_t digits) {
    return RandomText(random, digits, "0123456789abcdef");
}

std::string RandomUuid(const RandomSource& random) {
    // 36 places are 32 digits and four hyphens; the digits under the hyphens are overwritten.
    std::string uuid = RandomHex(random, 36);
    for (size_t dash : {8u, 13u, 18u, 23u}) uuid[dash] = '-';
    // Version 4 marks a random UUID, and the digit at 19 carries the variant, binary 10 in its top
    // bits.
    uuid[14] = '4';
    uuid[19] = RandomText(random, 1, "89ab")[0];
    return uuid;
}

std::string RandomCode(const RandomSource& random, size_t length) {
    return RandomText(random, length, "0123456789ABCDEFGHJKMNPQRSTVWXYZ");
}

std::string NormaliseCode(std::string_view typed) {
    std::string code;
    // `isspace` and `toupper` are undefined for negative values, hence unsigned. "ab-o l" becomes
    // "AB01".
    for (unsigned char c : typed) {
        if (std::isspace(c) || c == '-') continue;
        const auto upper = static_cast<char>(std::toupper(c));
        code += upper == 'O' ? '0' : upper == 'I' || upper == 'L' ? '1' : upper;
    }
    return code;
}

std::string Digest(std::string_view bytes) {
    return engine::ToHex(engine::Sha256(bytes));
}

bool SameSecret(std::string_view a, std::string_view b) {
    // The sizes must match first, as `CRYPTO_memcmp` reads the same number of bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace services
