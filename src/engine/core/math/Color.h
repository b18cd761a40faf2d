/*
 * Defines the colour value that the conversions and arithmetic here share: four floats that are
 * not clamped when set or combined. Operators act on alpha like on the other channels, so sums may
 * pass 1 until ToBytes clamps them.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math/Scalar.h"

namespace engine {

/// sRGB with straight alpha, normally in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static const Color white, black, clear, grey, red, green, blue, yellow, cyan, magenta;

    /// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a basic HTML colour name.
    static std::optional<Color> Parse(std::string_view html);
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    /// All in 0..1.
    static Color FromHsv(float hue, float saturation, float value, float alpha = 1);

    std::array<std::uint8_t, 4> ToBytes() const;
    /// "RRGGBBAA", without the '#'.
    std::string ToHex() const;
    // Alpha is carried over unchanged, as it is not gamma-encoded.
    Color ToLinear() const;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator+(Color c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
    constexpr Color operator*(Color c) const { return {r * c.r, g * c.g, b * c.b, a * c.a}; }
    // Scales alpha as well; use WithAlpha afterwards to keep a colour opaque.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
};

// Defined out here because Color is incomplete inside its own body. Some differ from the names
// Parse knows: this green is (0, 1, 0), while "green" parses as #008000.
inline constexpr Color Color::white{1, 1, 1}, Color::black{0, 0, 0}, Color::clear{0, 0, 0, 0},
    Color::grey{0.5f, 0.5f, 0.5f}, Color::red{1, 0, 0}, Color::green{0, 1, 0}, Color::blue{0, 0, 1},
    Color::yellow{1, 0.92f, 0.016f}, Color::cyan{0, 1, 1}, Color::magenta{1, 0, 1};

constexpr Color Lerp(Color x, Color y, float t) {
    return {Lerp(x.r, y.r, t), Lerp(x.g, y.g, t), Lerp(x.b, y.b, t), Lerp(x.a, y.a, t)};
}

std::string ToText(Color color);

}  // namespace engine
