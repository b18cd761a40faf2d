#pragma once

#include <array>
#include <string>

#include "engine/core/math/Color.h"

namespace engine::ui {

enum class Role {
    Accent,
    OnAccent,    ///< Text on the accent colour.
    AccentText,  ///< The accent, lightened until it can be read as text on a panel.
    Panel,
    Raised,   ///< Tiles, rows and pop-up lists on a panel.
    Control,  ///< Secondary buttons, keys and tracks.
    Sunken,   ///< Text fields and picture wells.
    Border,
    Text,
    Muted,
    Danger,
    Warning,
    Success,
    Scrim,  ///< Dims what lies behind a dialog.
};

/// The colours of all panels. `Service<Theme>().SetAccent(color)` repaints everything at once.
class Theme {
public:
    Theme();

    Color Get(Role role) const { return colors[size_t(role)]; }
    void Set(Role role, Color color);
    /// Also derives `OnAccent` and `AccentText`.
    void SetAccent(Color accent);
    int Revision() const { return revision; }

private:
    std::array<Color, size_t(Role::Scrim) + 1> colors;
    int revision = 0;
};

/// A colour of its own, or one that follows the theme. In scene files "#ff8800", "Accent" or "Accent 20%".
class Ink {
public:
    Ink(Color color = Color::white) : color(color) {}
    Ink(Role role, float opacity = 1) : role(role), color(Color::white.WithAlpha(opacity)) {}

    static std::optional<Ink> Parse(std::string_view text);
    std::string Format() const;

    Color Resolve() const;
    /// For a theme colour, `alpha` is a factor on its own.
    Ink WithAlpha(float alpha) const { return role ? Ink(*role, alpha) : Ink(color.WithAlpha(alpha)); }
    bool operator==(const Ink&) const = default;

private:
    std::optional<Role> role;
    Color color;
};

/// Like `Lerp`, but a transparent end does not lend its hue.
Color Blend(Color from, Color to, float t);
/// `top` laid over `bottom`.
Color Over(Color top, Color bottom);

}  // namespace engine::ui
