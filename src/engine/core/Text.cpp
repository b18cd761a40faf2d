/*
 * Converts between values and the text people read, and holds the UTF-8 tools the rest is built
 * on. The number formatters first write digits with '.', then hand them to InCulture, which puts
 * in the engine's separator. The parsers share ParseWhole and do not look at the culture. Case
 * mapping and comparison work on code points, read by Utf8::Next and written by Utf8::Append, so
 * malformed input turns into replacement characters there instead of failing.
 */
#include "engine/core/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/Context.h"

namespace engine {
namespace {

// The value only decides between NaN, infinity and a plain number; the digits are otherwise taken
// as given. Without a current engine the '.' stays.
std::string InCulture(double value, std::string digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (Context::HasCurrent()) std::ranges::replace(digits, '.', Service<Culture>().decimalSeparator);
    return digits;
}

template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Checking the end rejects trailing characters, as in "12a". from_chars skips no blanks and
    // takes no leading '+', so " 5" and "+5" fail too, as does a number out of range for T.
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

bool IsUpper(char32_t c) {
    // '×' lies among the Latin-1 capitals, and 32 above it is '÷', so without the exception
    // lower-casing would turn one sign into the other.
    return (c >= 'A' && c <= 'Z') || (c >= U'À' && c <= U'Þ' && c != U'×');
}

/// The letters of a lower-case Latin-1 code point without their accents: "ä" gives "a", "ß" gives "ss".
std::u32string_view BaseLetters(const char32_t& c) {
    static constexpr std::u32string_view accented = U"àáâãäåçèéêëìíîïñòóôõöøùúûüýÿ",
                                         plain = U"aaaaaaceeeeiiiinoooooouuuuyy";
    if (const auto at = accented.find(c); at != accented.npos) return plain.substr(at, 1);
    if (c == U'ß') return U"ss";
    if (c == U'æ') return U"ae";
    if (c == U'þ') return U"th";
    if (c == U'ð') return U"d";
    // The view points at the caller's variable, which is why the parameter is a reference. It must
    // be used while that variable lives.
    return {&c, 1};
}

template <class Convert>
std::string MapCodePoints(std::string_view text, Convert convert) {
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) Utf8::Append(result, convert(Utf8::Next(text)));
    return result;
}

}  // namespace

std::string ToText(bool value) {
    return value ? "True" : "False";
}

std::string ToText(float value) {
    return InCulture(value, fmt::to_string(value));
}

std::string ToText(double value) {
    return InCulture(value, fmt::to_string(value));
}

std::string FormatFixed(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // round takes halves away from zero: 0.125 with 2 places becomes 12.5, 13, then 0.13. Adding
    // 0.0 turns -0.0 into 0.0, so -0.004 reads "0.00" and not "-0.00".
    const double withoutNegativeZero = std::round(value * scale) / scale + 0.0;
    return InCulture(value, fmt::format("{:.{}f}", withoutNegativeZero, decimals));
}

std::string FormatRoundedHalfEven(float value, int decimals) {
    if (!std::isfinite(value)) return InCulture(value, "");
    std::array<char, 64> buffer{};
    // The shortest form that reads back as the same float: 0.455f gives "4.55e-01", hence the
    // digits "455" and a point of 0.
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific).ptr;
    const std::string_view written(buffer.data(), end);
    const bool negative = written.front() == '-';
    const std::size_t e = written.find('e');
    std::string digits;
    for (const char c : written.substr(negative, e - negative)) {
        if (c != '.') digits += c;
    }
    // The value is 0.digits x 10^point.
    int point = static_cast<int>(*ParseInteger(written.substr(written[e + 1] == '+' ? e + 2 : e + 1))) + 1;
    // `keep` is how many digits survive. For 0.455 with 2 places it is 2: the dropped digit is a 5
    // with nothing after it, and the 5 before it is odd, so "45" goes up to "46". For 0.445 the
    // digit before is an even 4, and "44" stays.
    if (decimals >= 0 && std::ssize(digits) > point + decimals) {
        const int keep = point + decimals;
        // Even the first digit lies at least one place beyond the last one kept, so the value is
        // under a tenth of that place: 0.001 with 1 place gives 0.
        if (keep < 0) {
            digits = "0";
        } else {
            const bool above = std::ssize(digits) > keep + 1 &&
                               digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) != std::string::npos;
            const char first = digits[static_cast<std::size_t>(keep)];
            // With nothing kept, the digit before is an implied 0, which is even, so 0.5 with 0
            // places gives "0".
            const bool odd = keep > 0 && (digits[static_cast<std::size_t>(keep - 1)] - '0') % 2 == 1;
            const bool up = first > '5' || (first == '5' && (above || odd));
            digits.resize(static_cast<std::size_t>(keep));
            if (up) {
                int i = keep - 1;
                while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
                    digits[static_cast<std::size_t>(i--)] = '0';
                // The carry ran through every kept digit, or none was kept. 9.99 with 1 place:
                // "99" becomes "00", then "100" with the point moved from 1 to 2, which reads
                // "10".
                if (i < 0) {
                    digits.insert(digits.begin(), '1');
                    ++point;
                } else {
                    ++digits[static_cast<std::size_t>(i)];
                }
            }
            if (digits.empty()) digits = "0";
        }
    }
    std::string whole, fraction;
    for (int i = 0; i < std::max(point, 0); ++i)
        whole += i < std::ssize(digits) ? digits[static_cast<std::size_t>(i)] : '0';
    // Zeros between the decimal point and the first digit: 0.05 has the digits "5" and a point of
    // -1, so one zero is added. In the loop for the whole part, 230 has the digits "23" and a
    // point of 3, and gets its last zero there.
    for (int i = std::max(point, 0) - point; i > 0; --i) fraction += '0';
    for (int i = std::max(point, 0); i < std::ssize(digits); ++i) fraction += digits[static_cast<std::size_t>(i)];
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (whole.empty()) whole = "0";
    // A negative value that rounds to zero loses its sign.
    const bool zero = whole.find_first_not_of('0') == std::string::npos && fraction.empty();
    std::string text = (negative && !zero ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
    return InCulture(value, text);
}

std::string FormatSignificant(double value, int digits) {
    return InCulture(value, fmt::format("{:.{}g}", value + 0.0, std::max(digits, 1)));
}

std::string FormatPercent(double fraction, int decimals) {
    return FormatFixed(fraction * 100, decimals) + " %";
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    return ParseWhole<std::int64_t>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseWhole<double>(text);
}

std::optional<float> ParseTypedNumber(std::string_view text) {
    // Since each comma becomes a point, a number with both, such as "1.234,5", has two points and
    // is rejected.
    return ParseWhole<float>(ReplaceAll(Trim(text), ",", "."));
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    // For a text of blanks alone the search gives npos, which min cuts to the size. Below, npos +
    // 1 wraps to 0, and the result is empty.
    text.remove_prefix(std::min(text.find_first_not_of(blanks), text.size()));
    return text.substr(0, text.find_last_not_of(blanks) + 1);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    // Starting with one part means that an empty text gives one empty part, and "a,,b" gives
    // three.
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == separator) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

std::string Join(std::span<const std::string> parts, std::string_view separator) {
    return fmt::to_string(fmt::join(parts, separator));
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would match forever, so it leaves the text unchanged. The search goes on
    // after each match, so replacements are not searched again.
    for (std::size_t at; !from.empty() && (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size())) {
        result.append(text.substr(0, at)).append(to);
    }
    return result.append(text);
}

std::string ToLower(std::string_view text) {
    return MapCodePoints(text, [](char32_t c) { return IsUpper(c) ? c + 32 : c; });
}

int CompareText(std::string_view a, std::string_view b) {
    const std::u32string first = Utf8::Decode(a), second = Utf8::Decode(b);
    const auto lower = [](char32_t c) -> char32_t { return IsUpper(c) ? c + 32 : c; };
    const auto letters = [&](const std::u32string& text) {
        std::u32string result;
        for (const char32_t c : text) {
            const char32_t lowered = lower(c);
            result += BaseLetters(lowered);
        }
        return result;
    };
    const auto compare = [](const auto& x, const auto& y) {
        const auto order = x <=> y;
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    };
    // Each later pass runs only if the earlier ones found a tie. "Ähre" and "apfel" are settled
    // here, as "ahre" and "apfel"; "a" and "ä" by the accents, and "a" and "A" by the case marks,
    // where lower case counts as 0.
    if (const int order = compare(letters(first), letters(second))) return order;
    std::u32string firstLower, secondLower;
    for (const char32_t c : first) firstLower += lower(c);
    for (const char32_t c : second) secondLower += lower(c);
    // Of two texts with the same letters, an unaccented letter goes before its accented forms where they first differ.
    if (const int order = compare(firstLower, secondLower)) return order;
    std::u32string firstCase, secondCase;
    for (const char32_t c : first) firstCase += IsUpper(c) ? U'\1' : U'\0';
    for (const char32_t c : second) secondCase += IsUpper(c) ? U'\1' : U'\0';
    if (const int order = compare(firstCase, secondCase)) return order;
    // Compares the original bytes, so different malformed texts that decode alike still have an
    // order, and 0 means identical texts.
    return compare(a, b);
}

bool IsWebAddress(std::string_view address) {
    if (std::ranges::any_of(address, [](unsigned char c) { return std::iscntrl(c); })) return false;
    const std::string lowered = ToLower(address.substr(0, 8));
    return std::ranges::any_of(std::array<std::string_view, 2>{"http://", "https://"}, [&](std::string_view scheme) {
        return lowered.starts_with(scheme) && address.size() > scheme.size();
    });
}

std::string ToUpper(std::string_view text) {
    // The first test keeps c - 32 from wrapping round for small code points. 'ß' and 'ÿ' have no
    // capital in the range of IsUpper and stay as they are.
    return MapCodePoints(text, [](char32_t c) { return c >= 'a' && IsUpper(c - 32) ? c - 32 : c; });
}

std::string ToHex(std::string_view bytes) {
    std::string hex;
    for (const unsigned char byte : bytes) hex += fmt::format("{:02x}", byte);
    return hex;
}

// The text must not be empty. On a malformed sequence just its first byte is consumed, so reading
// resumes at the next one: the bytes C3 41 give `replacement` and then 'A'.
char32_t Utf8::Next(std::string_view& text) {
    constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    const auto lead = static_cast<unsigned char>(text[0]);
    text.remove_prefix(1);
    if (lead < 0x80) return lead;
    const std::size_t following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    if (lead < 0xC0 || lead > 0xF4 || text.size() < following) return replacement;
    // The mask keeps the payload of the lead byte: five, four or three bits for one, two or three
    // following bytes. C3 A4 gives 3, then 3 << 6 | 0x24 = 0xE4, "ä".
    char32_t c = lead & (0x3F >> following);
    for (const char byte : text.substr(0, following)) {
        if ((byte & 0xC0) != 0x80) return replacement;
        c = c << 6 | (byte & 0x3F);
    }
    // Rejects overlong forms, such as C0 80 for 0, along with surrogates and values past the end
    // of Unicode.
    if (c < smallest[following] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return replacement;
    text.remove_prefix(following);
    return c;
}

void Utf8::Append(std::string& text, char32_t c) {
    constexpr unsigned char leads[] = {0, 0xC0, 0xE0, 0xF0};
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = replacement;
    int following = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    text += static_cast<char>(leads[following] | c >> (6 * following));
    while (following-- > 0) text += static_cast<char>(0x80 | (c >> (6 * following) & 0x3F));
}

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string codePoints;
    while (!text.empty()) codePoints += Next(text);
    return codePoints;
}

std::string Utf8::Encode(std::u32string_view codePoints) {
    std::string text;
    for (const char32_t c : codePoints) Append(text, c);
    return text;
}

std::size_t Utf8::Length(std::string_view text) {
    std::size_t length = 0;
    for (; !text.empty(); ++length) Next(text);
    return length;
}

std::string_view Utf8::Truncate(std::string_view text, std::size_t codePoints) {
    std::string_view rest = text;
    for (; codePoints > 0 && !rest.empty(); --codePoints) Next(rest);
    // What was read is cut off by size, so the result is a view into the same text and never ends
    // inside a sequence that Next accepted.
    return text.substr(0, text.size() - rest.size());
}

std::string Utf8::Repair(std::string_view text) {
    return MapCodePoints(text, std::identity());
}

}  // namespace engine
