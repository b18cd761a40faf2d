/*
 * Draws plates, pictures and icons into the box they are given. `Image::Draw` limits the area for
 * a partial fill and hands over to `DrawWhole`, which paints an icon, nine sliced pieces, or one
 * plate with an optional shadow. `Poll` compares the style with its last copy and asks for a new
 * layout only when a sprite comes or goes. `Icon` adds a size of its own for the layout.
 */
#include "engine/ui/graphics/Image.h"

#include "engine/ui/draw/Painter.h"

namespace engine::ui {
namespace {

// Zero without a texture; `DrawWhole` tests for that before anything divides by it.
Vec2 PixelsOf(const Sprite& sprite) {
    return sprite.texture ? Vec2{float(sprite.texture->Width()), float(sprite.texture->Height())} : Vec2{};
}

Rect Centered(Vec2 size, Vec2 within) {
    return Rect::Between((within - size) / 2, (within + size) / 2);
}

}  // namespace

void Image::Describe(Type<Image>& type) {
    type.Base<Graphic>();
    type.Field("sprite", &Image::sprite);
    type.Field("fit", &Image::fit);
    type.Field("radius", &Image::radius);
    type.Field("borderWidth", &Image::borderWidth);
    type.Field("borderColor", &Image::borderColor);
    type.Field("shadow", &Image::shadow);
    type.Field("slice", &Image::slice);
    type.Field("fillAmount", &Image::fillAmount);
    type.Field("fillMode", &Image::fillMode);
}

void Image::Poll() {
    Graphic::Poll();
    // An `Icon` floats without a sprite, so gaining or losing one changes the room taken, while a
    // swap changes only the look. The kind is worked out before `Watch` is entered, from the old
    // sprite in `seen`.
    Watch(seen, *this, bool(seen.sprite) == bool(sprite) ? Change::Look : Change::Layout);
    // A texture can change its size while the sprite stays equal, and both `fit` and `slice`
    // depend on the pixels.
    Watch(seenPixels, PixelsOf(sprite), Change::Look);
}

void Image::Draw(Painter& painter, Vec2 size, Color shown) {
    if (fillAmount >= 1) return DrawWhole(painter, size, shown);
    const float amount = Clamp01(fillAmount);
    switch (fillMode) {
    case FillMode::Radial: return painter.DrawSlice(size / 2, amount, [&] { DrawWhole(painter, size, shown); });
    case FillMode::Horizontal: painter.ClipTo({0, 0, size.x * amount, size.y}); break;
    // With y down, a quarter of a height of 100 leaves the strip from 75 to 100.
    case FillMode::Vertical: painter.ClipTo({0, size.y * (1 - amount), size.x, size.y * amount}); break;
    }
    DrawWhole(painter, size, shown);
}

void Image::DrawWhole(Painter& painter, Vec2 size, Color shown) const {
    Rect area = Rect::Between({}, size), uv{0, 0, 1, 1};
    if (!sprite.icon.empty()) return painter.DrawIcon(area, sprite.icon, shown);

    const Vec2 pixels = PixelsOf(sprite);
    if (pixels.x > 0 && slice != Edges{}) return DrawSliced(painter, size, shown);
    if (pixels.x > 0) {
        const Vec2 zoom = size / pixels;
        // A picture of 100 by 50 in a box of 200 by 200 has zooms 2 and 4. `Contain` takes 2 and
        // draws 200 by 100 in the middle. `Cover` fills the box with the picture's middle half, u
        // from 0.25 to 0.75.
        if (fit == Fit::Contain) area = Centered(pixels * std::min(zoom.x, zoom.y), size);
        if (fit == Fit::Cover) uv = Centered(zoom / std::max(zoom.x, zoom.y), {1, 1});
    }
    if (shadow > 0) {
        // Comes before the plate, which has to lie on top. Its alpha follows `shown`, so both fade
        // together.
        painter.DrawPlate(
            {area.x, area.y + shadow / 4, area.width, area.height},
            {.color = Color::black.WithAlpha(0.5f * shown.a), .radius = radius + shadow / 2, .blur = shadow});
    }
    painter.DrawPlate(area, {shown, radius, borderWidth, borderColor.Resolve()}, sprite.texture, uv);
}

void Image::DrawSliced(Painter& painter, Vec2 size, Color shown) const {
    const Vec2 pixels = PixelsOf(sprite);
    // Below 1 only when the box is too small for the edges: 20 + 20 in a width of 30 gives 0.75,
    // so opposite corners meet instead of overlapping.
    const float zoom = std::min({1.f, size.x / slice.Sum(0), size.y / slice.Sum(1)});
    const Vec2 before{slice.left, slice.top}, after{slice.right, slice.bottom};
    const Vec2 at[] = {{}, before * zoom, size - after * zoom, size};
    const Vec2 uv[] = {{}, before / pixels, (pixels - after) / pixels, {1, 1}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            painter.DrawPlate(Rect::Between({at[x].x, at[y].y}, {at[x + 1].x, at[y + 1].y}), {shown}, sprite.texture,
                              Rect::Between({uv[x].x, uv[y].y}, {uv[x + 1].x, uv[y + 1].y}));
        }
    }
}

void Icon::Describe(Type<Icon>& type) {
    type.Base<Image>();
    type.Field("size", &Icon::size);
}

Icon::Icon() {
    color = Role::Text;
    catchesPointer = false;
    fit = Fit::Contain;
}

void Icon::Poll() {
    Image::Poll();
    Watch(seenSize, size, Change::Layout);
}

void Icon::BeforeLayout(LayoutNode& node) {
    if (!sprite) node.rules.floating = true;
    // A length set on the box wins; only the negative `fitContent` is replaced.
    if (node.rules.width < 0) node.rules.width = size;
    if (node.rules.height < 0) node.rules.height = size;
}

void Icon::Draw(Painter& painter, Vec2 area, Color shown) {
    // Without a sprite `Image::Draw` would paint a plain plate.
    if (sprite) Image::Draw(painter, area, shown);
}

}  // namespace engine::ui
