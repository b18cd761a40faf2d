/*
 * Packs glyph pictures into one texture and remembers where each lies. `Find` draws and uploads a
 * glyph on first request, and `MakeRoom` chooses the spot, filling shelves from left to right and
 * downwards. When the height runs out everything is dropped, so callers that keep entries must
 * watch the generation and look them up again.
 */
#include "engine/ui/text/GlyphAtlas.h"

namespace engine::ui {
namespace {

constexpr int smallestSize = 1024;
constexpr int largestSize = 4096;
constexpr int gap = 4;  // Keeps the filter from reaching a neighbour.

engine::Image Blank(int size) {
    return {size, size, {0, 0, 0, 0}};
}

}  // namespace

GlyphAtlas::GlyphAtlas()
    : texture(std::make_shared<Texture>(
          Blank(smallestSize), Texture::Sampling{.wrap = Texture::Wrap::Clamp, .srgb = false, .mipmaps = false})) {}

GlyphAtlas::Entry GlyphAtlas::Find(Fonts& fonts, GlyphId glyph) {
    // The face fills the low 8 bits: index 5 with face 6 gives 1286.
    const uint32_t key = glyph.index << 8 | uint32_t(glyph.face);
    if (auto found = entries.find(key); found != entries.end()) return found->second;

    GlyphPicture picture = fonts.Draw(glyph);
    if (picture.pixels.empty()) return entries[key] = {};
    engine::Image patch(picture.width, picture.height);
    patch.pixels = std::move(picture.pixels);
    // Must come before `x`, `y` and the texture's width are read, since it can change all three.
    MakeRoom(patch.width, patch.height);
    texture->SetPixels(x, y, patch);

    const Vec2 corner{float(x), float(y)}, extent{float(patch.width), float(patch.height)};
    const float em = GlyphPicture::pixelsPerEm, side = float(texture->Width());
    x += patch.width + gap;
    shelfHeight = std::max(shelfHeight, patch.height + gap);
    return entries[key] = {Vec2{picture.left, -picture.top} / em, extent / em, corner / side, (corner + extent) / side};
}

void GlyphAtlas::MakeRoom(int width, int height) {
    if (x + width > texture->Width()) {
        x = 0;
        y += std::exchange(shelfHeight, 0);
    }
    if (y + height <= texture->Height()) return;
    texture->SetPixels(Blank(std::min(texture->Width() * 2, largestSize)));
    entries.clear();
    x = y = shelfHeight = 0;
    ++generation;
}

}  // namespace engine::ui
