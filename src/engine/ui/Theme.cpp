/*
 * Keeps the interface's colours by role and turns inks, written as a role or a colour, into actual
 * colours. `Set` raises the revision, which `CanvasTree::Paint` compares to know when to paint
 * again. An `Ink` with a role looks its colour up when resolved, so it follows the theme.
 */
#include "engine/ui/Theme.h"

#include "engine/core/Context.h"
#include "engine/core/Text.h"

namespace engine::ui {
namespace {

float Luminance(Color color) {
    const Color linear = color.ToLinear();
    return 0.2126f * linear.r + 0.7152f * linear.g + 0.0722f * linear.b;
}

}  // namespace

Theme::Theme() {
    Set(Role::Panel, Color::FromBytes(22, 25, 33, 255));  // Opaque: a sign behind a menu must not show through.
    Set(Role::Raised, Color::FromBytes(35, 39, 51));
    Set(Role::Control, Color::FromBytes(53, 59, 75));
    Set(Role::Sunken, Color::FromBytes(13, 15, 21));
    Set(Role::Border, Color::white.WithAlpha(0.12f));
    Set(Role::Text, Color::FromBytes(243, 245, 249));
    Set(Role::Muted, Color::FromBytes(163, 171, 188));
    Set(Role::Danger, Color::FromBytes(229, 72, 77));
    Set(Role::Warning, Color::FromBytes(251, 191, 36));
    Set(Role::Success, Color::FromBytes(52, 199, 123));
    Set(Role::Scrim, Color::FromBytes(5, 7, 12, 160));
    // Comes last, because `SetAccent` may read `Sunken`. This accent's luminance is about 0.2, so
    // white goes on it.
    SetAccent(Color::FromBytes(59, 116, 246));
}

void Theme::Set(Role role, Color color) {
    colors[size_t(role)] = color;
    ++revision;
}

void Theme::SetAccent(Color accent) {
    Set(Role::Accent, accent);
    Set(Role::OnAccent, Luminance(accent) > 0.33f ? Get(Role::Sunken) : Color::white);
    while (Luminance(accent) < 0.36f) accent = Lerp(accent, Color::white, 0.1f);
    Set(Role::AccentText, accent);
}

std::optional<Ink> Ink::Parse(std::string_view text) {
    const std::string_view name = text.substr(0, text.find(' '));
    std::optional<double> percent = 100;
    if (name != text) {
        if (!text.ends_with('%')) return std::nullopt;
        // The space and the final % are both there by now, so the length cannot fall below zero.
        // "Muted 50%" gives 9 - 5 - 2 = 2 characters, "50".
        percent = ParseDouble(text.substr(name.size() + 1, text.size() - name.size() - 2));
    }
    if (!percent) return std::nullopt;
    const float opacity = Clamp01(float(*percent) / 100);
    if (const auto role = ParseEnum<Role>(name)) return Ink(*role, opacity);
    if (name == "clear") return Ink(Color::clear);
    if (const auto color = Color::Parse(name)) return Ink(color->WithAlpha(color->a * opacity));
    return std::nullopt;
}

std::string Ink::Format() const {
    if (!role) return "#" + color.ToHex();
    return color.a == 1 ? std::string(EnumName(*role)) : fmt::format("{} {:g}%", EnumName(*role), color.a * 100);
}

Color Ink::Resolve() const {
    return role ? Service<Theme>().Get(*role) * color : color;
}

Color Blend(Color from, Color to, float t) {
    const float alpha = Lerp(from.a, to.a, t);
    // Weighted by the share of the alpha that `to` brings, so a transparent `from` does not tint
    // the result: alphas 0 and 1 at t = 0.5 give a weight of 1.
    return alpha > 0 ? Lerp(from, to, to.a * t / alpha).WithAlpha(alpha) : to.WithAlpha(0);
}

Color Over(Color top, Color bottom) {
    const float alpha = top.a + bottom.a * (1 - top.a);
    // Half-opaque on half-opaque gives an alpha of 0.75 and two thirds of `top`. An alpha of 0
    // would divide by zero.
    return alpha > 0 ? Lerp(bottom, top, top.a / alpha).WithAlpha(alpha) : Color::clear;
}

}  // namespace engine::ui
