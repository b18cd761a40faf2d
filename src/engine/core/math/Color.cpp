/*
 * Converts colours between HTML notation, HSV, bytes, linear light and text. Parse looks names up
 * in a table of '#' codes and calls itself with the code found, so names and codes end in the same
 * digit loop and in FromBytes. On the way out, ToHex builds on ToBytes, which clamps each channel.
 */
#include "engine/core/math/Color.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/core/Text.h"

namespace engine {
namespace {

constexpr std::pair<std::string_view, std::string_view> namedColors[] = {
    {"white", "#fff"},     {"black", "#000"},     {"red", "#f00"},      {"green", "#008000"}, {"blue", "#00f"},
    {"yellow", "#ff0"},    {"cyan", "#0ff"},      {"magenta", "#f0f"},  {"grey", "#808080"},  {"gray", "#808080"},
    {"orange", "#ffa500"}, {"purple", "#800080"}, {"brown", "#a52a2a"}, {"lime", "#0f0"},     {"lightblue", "#add8e6"},
    {"silver", "#c0c0c0"}, {"teal", "#008080"},   {"navy", "#000080"},  {"clear", "#0000"}};

float ChannelToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

std::uint8_t ChannelToByte(float c) {
    // Clamping comes first, since a channel may lie outside 0..1 and would not fit a byte. 0.5
    // gives 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(Clamp01(c) * 255));
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view html) {
    if (!html.starts_with('#')) {
        const std::string lower = ToLower(html);
        for (const auto& [name, code] : namedColors) {
            if (name == lower) return Parse(code);
        }
        return std::nullopt;
    }
    html.remove_prefix(1);
    if (html.size() != 3 && html.size() != 4 && html.size() != 6 && html.size() != 8) return std::nullopt;
    const std::size_t width = html.size() > 4 ? 2 : 1;
    // Alpha starts opaque, for codes that leave it out.
    std::array<std::uint8_t, 4> bytes{0, 0, 0, 255};
    for (std::size_t i = 0; i * width < html.size(); ++i) {
        const char* digits = html.data() + i * width;
        // Unless both digits of a pair are hexadecimal, parsing stops early and the whole code is
        // refused.
        if (std::from_chars(digits, digits + width, bytes[i], 16).ptr != digits + width) return std::nullopt;
        // Doubles the digit, as "#f80" is short for "#ff8800": 8 * 17 = 136 = 0x88.
        if (width == 1) bytes[i] *= 17;
    }
    return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

Color Color::FromHsv(float hue, float saturation, float value, float alpha) {
    const auto channel = [&](float shift) {
        // For hue 0 the shifts 5, 3 and 1 give k as 5, 3 and 1: red keeps the full value, and
        // green and blue drop to value * (1 - saturation).
        const float k = Repeat(shift + hue * 6, 6);
        return value * (1 - saturation * Clamp01(std::min(k, 4 - k)));
    };
    return {channel(5), channel(3), channel(1), alpha};
}

std::array<std::uint8_t, 4> Color::ToBytes() const {
    return {ChannelToByte(r), ChannelToByte(g), ChannelToByte(b), ChannelToByte(a)};
}

std::string Color::ToHex() const {
    return fmt::format("{:02X}", fmt::join(ToBytes(), ""));
}

Color Color::ToLinear() const {
    return {ChannelToLinear(r), ChannelToLinear(g), ChannelToLinear(b), a};
}

std::string ToText(Color color) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", color.r, color.g, color.b, color.a);
}

}  // namespace engine
