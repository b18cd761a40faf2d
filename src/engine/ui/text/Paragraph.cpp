/*
 * Shapes styled text into one flat list of glyphs, then answers questions about lines and carets
 * from that list without going back to the fonts. `Break` walks the glyphs, with `EndOfLine`
 * choosing where a line stops and `Measure` giving its size. The caret methods take the result of
 * `Break` on the same paragraph and translate between characters and glyphs. They search by
 * halves, which relies on the character indices of the glyphs never decreasing.
 */
#include "engine/ui/text/Paragraph.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

constexpr char32_t joiner = 0x200D, emojiSelector = 0xFE0F, keycap = 0x20E3;
constexpr float capitalHeight = 0.727f;  // Em. Lines centre their capitals, not their descenders.
constexpr float slack = 1.0005f;         // Text must fit the width it was measured at.

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

Face TextFace(FontWeight weight, const SpanStyle& style) {
    const bool bold = style.bold || weight == FontWeight::Bold;
    if (style.italic) return bold ? Face::BoldItalic : Face::Italic;
    return bold ? Face::Bold : weight == FontWeight::Medium ? Face::Medium : Face::Regular;
}

Face FaceFor(Fonts& fonts, std::u32string_view text, size_t at, Face textFace, Face previous) {
    const char32_t c = text[at];
    // These belong to the character before them. A change of face here would split an emoji
    // sequence into two runs, and it could no longer become one glyph.
    if (c == joiner || c == emojiSelector || c == keycap) return previous;
    const bool asked = at + 1 < text.size() && text[at + 1] == emojiSelector;
    // Characters below U+2000 skip the lookup, and from U+1F000 on the emoji font comes first. In
    // between the text face wins if it has the character, unless a selector asks for the emoji.
    if (!asked && (c < 0x2000 || (c < 0x1F000 && fonts.Has(textFace, c)))) return textFace;
    return fonts.Has(Face::Emoji, c) ? Face::Emoji : textFace;
}

}  // namespace

Paragraph::Paragraph(Fonts& fonts, StyledText text, float size, FontWeight weight, float lineHeight)
    : characters(std::move(text.characters)), baseSize(size), lineHeight(lineHeight) {
    size_t begin = 0;
    for (const StyledText::Span& span : text.spans) {
        ShapeSpan(fonts, begin, span.end, span.style, TextFace(weight, span.style));
        begin = span.end;
    }
    std::vector<ShapedGlyph> dots;
    fonts.Shape(TextFace(weight, {}), U"…", 0, 1, dots);
    ellipsis = {dots[0].id, 0, {}, dots[0].advance * size, size, {}};
}

void Paragraph::ShapeSpan(Fonts& fonts, size_t begin, size_t end, const SpanStyle& style, Face textFace) {
    std::vector<ShapedGlyph> shaped;
    while (begin < end) {
        if (characters[begin] < ' ') {  // Control characters take the glyph of a space.
            // Line feeds and tabs keep a glyph of their own so that a caret can stand beside them.
            // `Shape` numbers this one 0, so its true index is filled in afterwards. A tab is four
            // spaces wide, the others have no width.
            fonts.Shape(textFace, U" ", 0, 1, shaped);
            shaped.back().character = uint32_t(begin);
            shaped.back().advance *= characters[begin++] == '\t' ? 4.0f : 0.0f;
            continue;
        }
        const Face face = FaceFor(fonts, characters, begin, textFace, textFace);
        size_t next = begin + 1;
        while (next < end && characters[next] >= ' ' && FaceFor(fonts, characters, next, textFace, face) == face)
            ++next;
        fonts.Shape(face, characters, begin, next, shaped);
        begin = next;
    }
    for (const ShapedGlyph& glyph : shaped)
        glyphs.push_back({glyph.id, glyph.character, Vec2(glyph.offsetX, -glyph.offsetY) * style.size,
                          glyph.advance * style.size, style.size, style.color});
}

Paragraph::Lines Paragraph::Break(const Limits& limits) const {
    Lines result;
    // Runs at least once, so empty text still gives one line for the caret.
    for (size_t first = 0;;) {
        const size_t end = EndOfLine(first, limits.wrap ? limits.width : infinity);
        Line line = Measure(first, end, result.size.y);
        const bool tooMany = limits.maxLines > 0 && int(result.lines.size()) == limits.maxLines;
        const bool tooTall = limits.ellipsis && line.top + line.height > limits.height * slack;
        // The first line stays even when it is too tall, which keeps the result from being empty.
        if (tooMany || (tooTall && !result.lines.empty())) {
            // The empty line after a final line feed holds no text, so leaving it out does not
            // count as shortening.
            if (first == glyphs.size()) break;
            if (limits.ellipsis) Shorten(result.lines.back(), limits.width);
            result.shortened = true;
            break;
        }
        if (limits.ellipsis && line.width > limits.width * slack) {
            Shorten(line, limits.width);
            result.shortened = true;
        }
        result.lines.push_back(line);
        result.size.y += line.height;
        // A final line feed causes one more round, which adds an empty line.
        if (end == glyphs.size() && (first == end || CharacterOf(end - 1) != '\n')) break;
        first = end;
    }
    for (const Line& line : result.lines) result.size.x = std::max(result.size.x, line.width);
    const float room = std::isfinite(limits.width) ? limits.width : result.size.x;
    // A line of 120 in a width of 200, centred, starts at 40.
    for (Line& line : result.lines) line.left = (room - line.width) * limits.align;
    return result;
}

size_t Paragraph::EndOfLine(size_t first, float width) const {
    float x = 0;
    size_t lastBreak = first;
    for (size_t i = first; i < glyphs.size(); ++i) {
        if (CharacterOf(i) == '\n') return i + 1;
        x += glyphs[i].advance;
        const bool startsCharacter = i > first && glyphs[i].character != glyphs[i - 1].character;
        // Spaces may hang over the edge. A word too long for the line is cut before the glyph that
        // overflows, but not between glyphs of one character. Since `i` is past `first`, a line
        // takes at least one glyph and `Break` always advances.
        if (x > width * slack && startsCharacter && !IsSpace(CharacterOf(i))) return lastBreak > first ? lastBreak : i;
        if (MayBreakAfter(i)) lastBreak = i + 1;
    }
    return glyphs.size();
}

bool Paragraph::MayBreakAfter(size_t glyph) const {
    const char32_t c = CharacterOf(glyph);
    if (IsSpace(c) || c == 0x200B) return true;
    // A hyphen at the start of a word, as in "-5", must not be torn from what follows.
    const bool inWord = glyph > 0 && !IsSpace(CharacterOf(glyph - 1));
    return inWord && (c == '-' || c == '/' || c == U'–');
}

Paragraph::Line Paragraph::Measure(size_t first, size_t end, float top) const {
    float x = 0, width = 0, size = first == end ? baseSize : 0;
    for (size_t i = first; i < end; ++i) {
        x += glyphs[i].advance;
        size = std::max(size, glyphs[i].size);
        // Spaces at the end do not count, so they cannot push aligned text aside.
        if (!IsSpace(CharacterOf(i))) width = x;
    }
    const float height = size * lineHeight;
    // Puts the middle of the capitals at half height. Size 20 with factor 1.5 gives height 30 and
    // a baseline 22.27 below the top, leaving 7.73 above and below the capitals.
    return {first, end, 0, top, width, height, top + (height + size * capitalHeight) / 2, false};
}

// Sets aside room for the ellipsis first, then takes back glyphs while they fit. Spaces before the
// ellipsis are dropped. If nothing fits, the ellipsis stands alone, even when it is wider than
// `width`.
void Paragraph::Shorten(Line& line, float width) const {
    const size_t end = line.endGlyph;
    float x = ellipsis.advance;
    line.width = x;
    line.endGlyph = line.firstGlyph;
    line.endsInEllipsis = true;
    for (size_t i = line.firstGlyph; i < end && (x += glyphs[i].advance) <= width; ++i) {
        if (IsSpace(CharacterOf(i))) continue;
        line.width = x;
        line.endGlyph = i + 1;
    }
}

size_t Paragraph::PositionOf(size_t glyph) const {
    return glyph < glyphs.size() ? glyphs[glyph].character : characters.size();
}

// A position inside a ligature or emoji gives the glyph after it.
size_t Paragraph::GlyphFrom(size_t position) const {
    return std::ranges::lower_bound(glyphs, position, {}, &Glyph::character) - glyphs.begin();
}

// A position where two lines meet belongs to the later one.
const Paragraph::Line& Paragraph::LineOf(const Lines& lines, size_t position) const {
    return *(std::ranges::upper_bound(lines.lines, GlyphFrom(position), {}, &Line::firstGlyph) - 1);
}

float Paragraph::CaretX(const Line& line, size_t position) const {
    float x = line.left;
    for (size_t i = line.firstGlyph; i < line.endGlyph && PositionOf(i) < position; ++i) x += glyphs[i].advance;
    return x;
}

size_t Paragraph::PositionAt(const Lines& lines, Vec2 point) const {
    const auto below = std::ranges::upper_bound(lines.lines, point.y, {}, &Line::top);
    const Line& line = below == lines.lines.begin() ? *below : *(below - 1);
    // Behind the break that ends a line the caret would show in the next one.
    const bool broken = &line != &lines.lines.back() && IsSpace(CharacterOf(line.endGlyph - 1));
    size_t i = line.firstGlyph;
    // `broken` counts as 1 and ends the loop before the closing space. The caret goes before the
    // first glyph whose middle lies right of the point.
    for (float x = line.left; i + broken < line.endGlyph; x += glyphs[i++].advance)
        if (point.x < x + glyphs[i].advance / 2) break;
    return PositionOf(i);
}

size_t Paragraph::Step(size_t position, int direction) const {
    // For an emoji of characters 4 to 6, a step right from 4 gives 7, and a step left from 7 gives
    // 4.
    if (direction > 0) return PositionOf(GlyphFrom(position + 1));
    const size_t glyph = GlyphFrom(position);
    return glyph == 0 ? 0 : PositionOf(glyph - 1);
}

}  // namespace engine::ui
