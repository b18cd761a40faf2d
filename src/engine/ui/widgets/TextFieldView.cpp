/*
 * Lays out and paints what the field holds, and maps points back to positions in the text. `Shape`
 * caches the broken lines, and `TextCorner` calls it before it settles the scroll offset, so
 * painting and pointer hits share one geometry. `Poll` watches the public fields and the blinking,
 * and asks for a new look or layout when they change.
 */
#include "engine/core/Text.h"
#include "engine/ui/draw/Painter.h"
#include "engine/ui/widgets/TextField.h"

namespace engine::ui {
namespace {

constexpr float lineHeight = 1.35f, caretWidth = 2;
constexpr double blinkSeconds = 0.55;
constexpr char32_t dot = U'•';

}  // namespace

std::string TextField::ShownText() {
    if (editor.text.empty()) return placeholder.Resolve();
    return IsSecret() ? Utf8::Encode(std::u32string(editor.text.size(), dot)) : GetText();
}

void TextField::Poll() {
    Selectable::Poll();
    // One cycle lasts 1.1 seconds: 0.3 seconds after a move the caret is on, at 0.7 it is off, and
    // at 1.2 on again.
    const bool blinkedOn = std::fmod(Time::RealNow() - caretMovedAt, 2 * blinkSeconds) < blinkSeconds;
    Watch(caretShown, (IsSelected() || alwaysShowCaret) && !readOnly && blinkedOn, Change::Look);
    Watch(seenPlaceholder, placeholder, Change::Look);
    Watch(seenLanguage, Localization::Current(), Change::Look);
    Watch(seenColor, textColor, Change::Look);
    // The width is left at 0, as it comes from the layout; `Shape` compares the real one.
    Watch(seenFormat, {fontSize, 0, IsSecret(), multiLine}, Change::Layout);
}

float TextField::Measure(int axis, float) {
    // With the default size and padding this is 18 * 1.35 + 20 = 44.3 for one line and 92.9 for
    // three.
    return axis == 0 ? 200 : fontSize * lineHeight * (multiLine ? 3.f : 1.f) + padding.Sum(1);
}

void TextField::Shape(Vec2 size) {
    const Format wanted{fontSize, size.x - padding.Sum(0), IsSecret(), multiLine};
    // The format leaves out the characters, so whoever changes the text has to reset `shaped`.
    if (shaped && format == wanted) return;
    format = wanted;
    StyledText text{IsSecret() ? std::u32string(editor.text.size(), dot) : editor.text};
    // One character replaces another, so positions in the shaped text still match those in
    // `editor`.
    if (!multiLine) std::ranges::replace(text.characters, U'\n', U' ');
    if (!editor.text.empty()) text.spans.push_back({editor.text.size(), {.size = fontSize}});
    shaped.emplace(Service<Fonts>(), std::move(text), fontSize, FontWeight::Regular, lineHeight);
    lines = shaped->Break({.width = format.width, .wrap = multiLine});
}

// Needs a call to `Shape` first, since it reads `shaped` and `lines` as they are.
Rect TextField::CaretRect() const {
    const Paragraph::Line& line = shaped->LineOf(lines, editor.caret);
    return {shaped->CaretX(line, editor.caret) - caretWidth / 2, line.top, caretWidth, line.height};
}

Vec2 TextField::TextCorner(Vec2 size) {
    Shape(size);
    const Rect inner = padding.Shrink(Rect::Between({}, size)), caret = CaretRect();
    for (int axis : {0, 1}) {
        if (followCaret)
            scrolled[axis] = Clamp(scrolled[axis], caret.Max()[axis] - inner.Size()[axis], caret.Min()[axis]);
        // At the end of a single line the caret sticks out past the text by half its width, so it
        // counts towards the length.
        const float length = std::max(lines.size[axis], axis == 0 && !multiLine ? caret.Max().x : 0);
        scrolled[axis] = Clamp(scrolled[axis], 0, std::max(length - inner.Size()[axis], 0.f));
    }
    // Cleared once used, or the next paint would undo scrolling by wheel.
    followCaret = false;
    return {inner.x - scrolled.x, multiLine ? inner.y - scrolled.y : (size.y - lines.size.y) / 2};
}

std::optional<size_t> TextField::PositionUnder(const Pointing& pointing) {
    const std::optional<Vec2> point = PointUnder(pointing);
    if (!point || !IsInteractable()) return std::nullopt;
    const Vec2 corner = TextCorner(Size());
    return shaped->PositionAt(lines, *point - corner);
}

void TextField::OnScroll(const PointerEvent& event) {
    // One unit of scroll moves two lines. The offset may leave the range here, as `TextCorner`
    // clamps it before use.
    scrolled.y -= event.scroll.y * 2 * fontSize * lineHeight;
    Invalidate(Change::Look);
}

void TextField::Paint(Painter& painter, Vec2 size) {
    const Vec2 corner = TextCorner(size);
    const Rect inner = padding.Shrink(Rect::Between({}, size));
    // The clip is wider than the text area by a caret width on each side, since a caret at
    // position 0 starts left of the text.
    painter.ClipTo({inner.x - caretWidth, caretWidth, inner.width + 2 * caretWidth, size.y - 2 * caretWidth});
    if (editor.text.empty()) PaintPlaceholder(painter, corner, inner);
    if (editor.HasSelection()) PaintSelection(painter, corner);
    painter.DrawText(corner, *shaped, lines, textColor.Resolve());
    if (!caretShown) return;
    const Rect caret = CaretRect();
    painter.DrawPlate({corner.x + caret.x, corner.y + caret.y, caret.width, caret.height},
                      {Ink(Role::AccentText).Resolve(), 1});
}

void TextField::PaintPlaceholder(Painter& painter, Vec2 corner, Rect inner) const {
    const Paragraph hint(Service<Fonts>(), PlainText(placeholder.Resolve(), fontSize), fontSize, FontWeight::Regular,
                         lineHeight);
    painter.DrawText(corner, hint, hint.Break({inner.width, inner.height, multiLine, true}),
                     Ink(Role::Muted, 0.8f).Resolve());
}

void TextField::PaintSelection(Painter& painter, Vec2 corner) const {
    const Paragraph::Line* last = &shaped->LineOf(lines, editor.End());
    // Walks the lines from the selection's start to its end by pointer, which relies on both lying
    // in the same array, `lines`.
    for (const Paragraph::Line* line = &shaped->LineOf(lines, editor.Begin()); line <= last; ++line) {
        const Vec2 from{shaped->CaretX(*line, editor.Begin()), line->top};
        const Vec2 to{shaped->CaretX(*line, editor.End()), line->top + line->height};
        painter.DrawPlate(Rect::Between(corner + from, corner + to), {Ink(Role::Accent, 0.55f).Resolve(), 2});
    }
}

}  // namespace engine::ui
