#pragma once

#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/ui/text/Fonts.h"

namespace engine::ui {

/// One texture that holds every glyph drawn so far. A service.
class GlyphAtlas {
public:
    struct Entry {
        Vec2 offset;  ///< Em from the pen to the top left corner, y down.
        Vec2 size;    ///< Em; zero for a glyph without ink.
        Vec2 uvMin, uvMax;
    };

    GlyphAtlas();

    /// Draws the glyph on first use. A full atlas grows, or at its largest starts afresh; either voids all earlier
    /// entries and changes `Generation`.
    Entry Find(Fonts& fonts, GlyphId glyph);

    int Generation() const { return generation; }
    const Shared<Texture>& GetTexture() const { return texture; }

private:
    void MakeRoom(int width, int height);

    std::unordered_map<uint32_t, Entry> entries;
    Shared<Texture> texture;
    int generation = 0;
    int x = 0, y = 0, shelfHeight = 0;  ///< Pixels.
};

}  // namespace engine::ui
