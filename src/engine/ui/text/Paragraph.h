#pragma once

#include "engine/ui/text/Fonts.h"
#include "engine/ui/text/RichText.h"

namespace engine::ui {

enum class FontWeight { Regular, Medium, Bold };

/// Text that is shaped once and then broken into lines for any width. Lengths are canvas units
/// from the top left corner, y down. Positions in the text count Unicode characters.
class Paragraph {
public:
    struct Limits {
        float width = infinity;   ///< Canvas units.
        float height = infinity;  ///< Canvas units.
        bool wrap = true;
        bool ellipsis = false;  ///< What does not fit gives way to "…".
        int maxLines = 0;       ///< 0: any number.
        float align = 0;        ///< 0 left, 0.5 centred, 1 right.

        bool operator==(const Limits&) const = default;
    };

    struct Glyph {
        GlyphId id;
        uint32_t character;
        Vec2 offset;    ///< Canvas units.
        float advance;  ///< Canvas units.
        float size;     ///< Canvas units.
        std::optional<Color> color;
    };

    struct Line {
        size_t firstGlyph, endGlyph;
        float left, top, width, height, baseline;
        bool endsInEllipsis;
    };

    struct Lines {
        std::vector<Line> lines;  ///< Never empty.
        Vec2 size{};              ///< Canvas units.
        bool shortened = false;
    };

    Paragraph() = default;
    /// `lineHeight` is a factor on the font size.
    Paragraph(Fonts& fonts, StyledText text, float size, FontWeight weight, float lineHeight);

    Lines Break(const Limits& limits) const;

    const std::u32string& Characters() const { return characters; }
    const std::vector<Glyph>& Glyphs() const { return glyphs; }
    const Glyph& Ellipsis() const { return ellipsis; }

    /// The line in which a caret before `position` stands.
    const Line& LineOf(const Lines& lines, size_t position) const;
    /// Where in `line` a caret before `position` stands; positions outside it give its ends.
    float CaretX(const Line& line, size_t position) const;
    /// The caret position nearest to `point`.
    size_t PositionAt(const Lines& lines, Vec2 point) const;
    /// One step left (-1) or right (+1), never into the middle of a composed character or emoji.
    size_t Step(size_t position, int direction) const;

private:
    void ShapeSpan(Fonts& fonts, size_t begin, size_t end, const SpanStyle& style, Face face);
    size_t EndOfLine(size_t first, float width) const;
    bool MayBreakAfter(size_t glyph) const;
    Line Measure(size_t first, size_t end, float top) const;
    void Shorten(Line& line, float width) const;
    char32_t CharacterOf(size_t glyph) const { return characters[glyphs[glyph].character]; }
    size_t PositionOf(size_t glyph) const;
    size_t GlyphFrom(size_t position) const;

    std::u32string characters;
    std::vector<Glyph> glyphs;
    Glyph ellipsis{};
    float baseSize = 0;    ///< Canvas units.
    float lineHeight = 1;  ///< Factor of the size.
};

}  // namespace engine::ui
