/*
 * Shapes a phrase once into a `Paragraph` and breaks that into lines for whatever room is asked
 * about. Measuring, drawing and the cut-off test all go through `Break`, and `Break` through
 * `Shaped`, which rebuilds the paragraph after a change of phrase, style or language. A new width
 * alone needs no new shaping.
 */
#include "engine/ui/graphics/Text.h"

#include "engine/core/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/draw/Painter.h"

namespace engine::ui {

void Text::Describe(Type<Text>& type) {
    type.Base<Graphic>();
    type.Property("text", &Text::GetPhrase, &Text::SetPhrase);
    type.Field("fontSize", &Text::fontSize);
    type.Field("weight", &Text::weight);
    type.Field("lineHeight", &Text::lineHeight);
    type.Field("align", &Text::align);
    type.Field("verticalAlign", &Text::verticalAlign);
    type.Field("wrap", &Text::wrap);
    type.Field("ellipsis", &Text::ellipsis);
    type.Field("maxLines", &Text::maxLines);
    type.Field("richText", &Text::richText);
    type.Field("collapse", &Text::collapse);
    type.Operation("SetText", &Text::SetText);
}

Text::Text() {
    color = Role::Text;
    catchesPointer = false;
}

void Text::SetPhrase(Phrase value) {
    if (Watch(phrase, value, Change::Layout)) shaped.reset();
}

bool Text::IsCutOff() {
    const Vec2 room = Size();
    const Paragraph::Lines lines = Break(room);
    // The extra thousandth absorbs rounding: in a width of 100, lines up to 100.1 still count as
    // fitting.
    return lines.shortened || lines.size.x > room.x * 1.001f || lines.size.y > room.y * 1.001f;
}

std::string Text::ShownText() {
    return richText ? WithoutTags(GetText()) : Utf8::Repair(GetText());
}

void Text::Poll() {
    Graphic::Poll();
    if (Watch(seen, *this, Change::Layout)) shaped.reset();
    if (phrase.IsLocalized() && Watch(seenLanguage, Localization::Current(), Change::Layout)) shaped.reset();
}

const Paragraph& Text::Shaped() {
    // A field may have been set since the last poll, and a stale paragraph would then be measured.
    Poll();
    if (!shaped) {
        StyledText text = richText ? ParseRichText(GetText(), fontSize) : PlainText(GetText(), fontSize);
        shaped.emplace(Service<Fonts>(), std::move(text), fontSize, weight, lineHeight);
    }
    return *shaped;
}

Paragraph::Lines Text::Break(Vec2 room) {
    // `Fraction` gives 0.5 for `Fill`, which would centre the lines, so they start at 0 instead.
    return Shaped().Break({room.x, room.y, wrap, ellipsis, maxLines, align == Align::Fill ? 0 : Fraction(align)});
}

float Text::Measure(int axis, float width) {
    // The wanted width is that of text with endless room, so `width` matters only for the height.
    return Break({axis == 0 ? infinity : width, infinity}).size[axis];
}

void Text::BeforeLayout(LayoutNode& node) {
    // Looks at the shaped characters, so a text of nothing but tags counts as blank too, as does
    // an empty one.
    if (collapse && Shaped().Characters().find_first_not_of(U" \n") == std::u32string::npos) node.rules.floating = true;
}

void Text::Draw(Painter& painter, Vec2 size, Color shown) {
    // Has to come before `*shaped` is read, because `Break` fills it.
    const Paragraph::Lines lines = Break(size);
    painter.DrawText({0, (size.y - lines.size.y) * Fraction(verticalAlign)}, *shaped, lines, shown);
}

void Text3D::Describe(Type<Text3D>& type) {
    type.Base<Text>();
    type.Requires<Canvas>();
}

Text3D::Text3D() {
    fontSize = 0.1f;
    align = Align::Center;
    ellipsis = false;
}

}  // namespace engine::ui
