#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace services {

/// Gives that many random bytes: `engine::SecretBytes`, except in a simulation.
using RandomSource = std::function<std::string(size_t)>;

/// `digits` lower-case hexadecimal digits.
std::string RandomHex(const RandomSource& random, size_t digits);
std::string RandomUuid(const RandomSource& random);
/// A code to read out and type: five bits a character, from capitals and digits that are hard to confuse.
std::string RandomCode(const RandomSource& random, size_t length);
/// A typed code as it was issued: without blanks and hyphens, in capitals, O read as 0, I and L as 1.
std::string NormaliseCode(std::string_view typed);

/// SHA-256, in hexadecimal.
std::string Digest(std::string_view bytes);
/// Takes a time that does not depend on where the two differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace services
