/*
 * Turns wall times into text and ISO text back into wall times. Both formatters share Format,
 * which cuts the pattern into runs of one character and lets FormatField replace the runs it
 * knows; they differ only in the function that splits the time, local or UTC. Parsing goes from
 * left to right and fails if text is left over.
 */
#include "engine/core/time/DateTime.h"

#include <fmt/format.h>

#include <cstring>
#include <ctime>

#include "engine/core/Text.h"

namespace engine {
namespace {

using namespace std::chrono;

std::string FormatField(const std::tm& parts, int millis, std::string_view field) {
    const auto number = [&](int value) { return fmt::format("{:0{}}", value, field.size()); };
    switch (field[0]) {
    case 'y': return number(field.size() > 2 ? parts.tm_year + 1900 : parts.tm_year % 100);
    case 'M': return number(parts.tm_mon + 1);
    case 'd': return number(parts.tm_mday);
    case 'H': return number(parts.tm_hour);
    // Midnight and noon both give 12: hour 0 becomes 11 % 12 + 1 = 12, and hour 13 becomes 24 % 12
    // + 1 = 1.
    case 'h': return number((parts.tm_hour + 11) % 12 + 1);
    case 'm': return number(parts.tm_min);
    case 's': return number(parts.tm_sec);
    case 'f': return fmt::format("{:03}", millis).substr(0, field.size());
    case 't': return parts.tm_hour < 12 ? "AM" : "PM";
    default: return std::string(field);
    }
}

std::string Format(WallTime time, std::string_view pattern, std::tm* (*split)(const std::time_t*, std::tm*)) {
    // Rounding down keeps the milliseconds positive before 1970 too: -0.25 s splits into -1 s and
    // 750 ms.
    const auto whole = floor<seconds>(time);
    const std::time_t stamp = whole.time_since_epoch().count();
    std::tm parts{};
    split(&stamp, &parts);
    std::string text;
    for (bool quoted = false; !pattern.empty();) {
        // A quote is taken singly, so two in a row open and close without output.
        const std::string_view field =
            pattern.substr(0, pattern[0] == '\'' ? 1 : pattern.find_first_not_of(pattern[0]));
        pattern.remove_prefix(field.size());
        if (field == "'") {
            quoted = !quoted;
        } else {
            text += quoted ? std::string(field) : FormatField(parts, (time - whole) / 1ms, field);
        }
    }
    return text;
}

}  // namespace

std::string FormatLocalTime(WallTime time, std::string_view pattern) {
    return Format(time, pattern, localtime_r);
}

std::string FormatIsoTime(WallTime time) {
    return Format(time, "yyyy-MM-ddTHH:mm:ss.fffZ", gmtime_r);
}

std::optional<WallTime> ParseIsoTime(std::string_view text) {
    const std::string terminated(text);
    std::tm parts{}, zone{};
    const char* rest = strptime(terminated.c_str(), "%Y-%m-%dT%H:%M:%S", &parts);
    // Years 1700 to 2250 fit a system clock that counts nanoseconds in 64 bits.
    if (!rest || parts.tm_year < -200 || parts.tm_year > 350) return std::nullopt;
    const std::string fraction(rest, *rest == '.' ? std::strspn(rest + 1, "0123456789") + 1 : 0);
    rest += fraction.size();
    if (*rest) rest = strptime(rest, "%z", &zone);
    if (!rest || *rest) return std::nullopt;
    return system_clock::from_time_t(timegm(&parts) - zone.tm_gmtoff) +
           round<microseconds>(duration<double>(ParseDouble("0" + fraction).value_or(0)));
}

}  // namespace engine
