#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math/Vector.h"

namespace engine::ui {

enum class Face : uint8_t { Regular, Medium, Bold, Italic, BoldItalic, Icons, Emoji };

struct GlyphId {
    Face face = Face::Regular;
    uint32_t index = 0;
};

/// Lengths are in em, with y up.
struct ShapedGlyph {
    GlyphId id;
    uint32_t character;  ///< Index of the first character it stands for.
    float advance, offsetX, offsetY;
};

/// A glyph as RGBA pixels, top row first. Emoji carry premultiplied sRGB colour; all other glyphs
/// carry a distance field in alpha: 0.5 on the outline, 0 and 1 at `spread` pixels from it.
struct GlyphPicture {
    static constexpr int pixelsPerEm = 56;  ///< Pixels.
    static constexpr int spread = 7;        ///< Pixels.

    int width = 0, height = 0;  ///< Pixels.
    float left = 0, top = 0;    ///< Pixels from the pen to the top left corner, y up.
    std::vector<uint8_t> pixels;
};

/// The typefaces of the application. Each is opened on first use; a missing font file throws.
class Fonts {
public:
    Fonts();
    ~Fonts();

    bool Has(Face face, char32_t character);
    /// Shapes `text[begin, end)` left to right and appends the glyphs to `out`.
    void Shape(Face face, std::u32string_view text, size_t begin, size_t end, std::vector<ShapedGlyph>& out);
    /// The Material icon of that name, such as "mic_off".
    std::optional<GlyphId> FindIcon(std::string_view name);
    GlyphPicture Draw(GlyphId glyph);

private:
    struct Library;
    std::unique_ptr<Library> library;
};

}  // namespace engine::ui
