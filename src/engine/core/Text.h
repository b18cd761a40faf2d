#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// How numbers and dates are written for people. One setting per engine: `Service<Culture>()`.
struct Culture {
    char decimalSeparator = '.';

    static Culture English() { return {'.'}; }
    static Culture German() { return {','}; }
};

// Values as people read them, in the engine's culture. Flags read "True" and "False".
std::string ToText(bool value);
std::string ToText(float value);
std::string ToText(double value);
inline std::string ToText(std::string_view value) {
    return std::string(value);
}
inline std::string ToText(const char* value) {
    return value;
}
template <std::integral T>
std::string ToText(T value) {
    return std::to_string(value);
}

/// With exactly `decimals` places, halves rounded away from zero: "12.50".
std::string FormatFixed(double value, int decimals);
/// As a decimal of at most `decimals` places, halves rounded to the even digit and no trailing zeros: 0.455 with 2
/// gives "0.46", 0.445 gives "0.44", 230 gives "230". The float's shortest decimal form is what is rounded, so 0.445f
/// counts as 0.445 and not as the binary value just below it. Negative `decimals` give the shortest form unrounded.
std::string FormatRoundedHalfEven(float value, int decimals);
/// With at most `digits` significant digits and no trailing zeros: 1/3 with 7 gives "0.3333333".
std::string FormatSignificant(double value, int digits = 7);
/// 0.426 gives "43 %".
std::string FormatPercent(double fraction, int decimals = 0);

// The whole text must be the number, with '.' as its decimal separator.
std::optional<std::int64_t> ParseInteger(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
/// For what a user typed: takes '.' or ',', and surrounding blanks.
std::optional<float> ParseTypedNumber(std::string_view text);

std::string_view Trim(std::string_view text);
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(std::span<const std::string> parts, std::string_view separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
/// Covers ASCII and the Latin-1 letters (Ä, É).
std::string ToLower(std::string_view text);
/// An http or https address with something after its scheme and no control characters: what may go to a download
/// or to the system's opener, since any other kind of address could reach this machine's files or programs.
bool IsWebAddress(std::string_view address);
std::string ToUpper(std::string_view text);
/// The order of texts in a list that people read, for the Latin letters of the engine's languages: letters first
/// without regard to accents or case ("Ähre" < "apfel" < "Birne", "ß" as "ss"), then unaccented before accented, then
/// lower case before upper case, then code points. Negative, zero or positive, like a three-way comparison.
int CompareText(std::string_view a, std::string_view b);
inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != text.npos;
}
/// Absent or "".
inline bool IsEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}
std::string ToHex(std::string_view bytes);

namespace Utf8 {

inline constexpr char32_t replacement = 0xFFFD;

/// Takes one code point off a non-empty text. A malformed byte reads as `replacement`.
char32_t Next(std::string_view& text);
void Append(std::string& text, char32_t codePoint);
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codePoints);
std::size_t Length(std::string_view text);
/// The first `codePoints` code points.
std::string_view Truncate(std::string_view text, std::size_t codePoints);
/// The text with every malformed byte replaced.
std::string Repair(std::string_view text);

}  // namespace Utf8

}  // namespace engine
