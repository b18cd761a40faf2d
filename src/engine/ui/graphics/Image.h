#pragma once

#include "engine/ui/graphics/Graphic.h"

namespace engine::ui {

struct ImageStyle {
    enum class Fit { Stretch, Contain, Cover };
    enum class FillMode { Radial, Horizontal, Vertical };

    Sprite sprite;  ///< Without one it is a plain plate. Render textures work too.
    Fit fit = Fit::Stretch;
    float radius = 0;  ///< Canvas units.
    float borderWidth = 0;
    Ink borderColor = Role::Border;
    float shadow = 0;                      ///< How far its shadow reaches.
    Edges slice;                           ///< Pixels along the picture's edges that keep their size, one unit each.
    float fillAmount = 1;                  ///< Fraction shown, 0..1.
    FillMode fillMode = FillMode::Radial;  ///< Clockwise from the top, from the left, or from the bottom.

    bool operator==(const ImageStyle&) const = default;
};

/// A tinted plate, picture or icon that fills its box. It asks for no size of its own.
class Image : public Graphic, public ImageStyle {
public:
    static void Describe(Type<Image>& type);

    std::string ShownText() override { return sprite.icon; }

protected:
    void Poll() override;
    void Draw(Painter& painter, Vec2 size, Color shown) override;

private:
    void DrawWhole(Painter& painter, Vec2 size, Color shown) const;
    void DrawSliced(Painter& painter, Vec2 size, Color shown) const;

    ImageStyle seen;
    Vec2 seenPixels;  ///< Pixels.
};

/// A square image in the colour of text. Without a sprite it takes no room.
class Icon final : public Image {
public:
    static void Describe(Type<Icon>& type);

    Icon();

    float size = 24;  ///< Canvas units.

private:
    void Poll() override;
    void BeforeLayout(LayoutNode& node) override;
    void Draw(Painter& painter, Vec2 area, Color shown) override;

    float seenSize = 0;  ///< Canvas units.
};

}  // namespace engine::ui
