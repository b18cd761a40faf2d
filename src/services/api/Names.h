#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

/// Trimmed and in lower case; empty when it is not a plain address.
std::optional<std::string> NormaliseEmail(std::string_view typed);
/// Single blanks between words, no control characters or angle brackets, at most 32 characters.
std::string NormaliseDisplayName(std::string_view typed);
/// Lower-case letters, digits and ".-_", at most 24 of them. It can never look like a guest's "guest#123".
std::string NormaliseUserId(std::string_view typed);

}  // namespace services
