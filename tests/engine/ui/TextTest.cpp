/*
 * Follows text from its tags through styled spans and broken lines to labels and fields in a
 * scene. The first tests need no scene: they parse or break a string and compare the outcome with
 * one written by hand. The later ones load panels and check that a change of language, broken
 * input or a misspelt name has the right effect on what is shown and where it stands.
 */
#include "engine/ui/graphics/Text.h"

#include "engine/core/Text.h"
#include "engine/ui/draw/Painter.h"
#include "engine/ui/layout/Box.h"
#include "engine/ui/widgets/TextField.h"
#include "support/ui/UiScene.h"

namespace engine::ui {
namespace {

using testing::ElementsAre;

TEST(RichText, ShowsWhatItDoesNotUnderstand) {
    // Known tags vanish, while unknown ones and those with bad values stay as text. The lone \xc3
    // becomes one replacement sign and does not swallow the tag behind it.
    const std::pair<const char*, const char*> cases[] = {
        {"<b>a</b><I>b</i><br>c", "ab\nc"},
        {"</b></color>stray", "stray"},
        {"<color=#f00><size=30>unclosed", "unclosed"},
        {"a < b > c <tag> <", "a < b > c <tag> <"},
        {"<color=nonsense>x<size=nan>y", "<color=nonsense>x<size=nan>y"},
        {"\xff<b>\xc3</b>", "\uFFFD\uFFFD"},
    };
    for (const auto& [written, read] : cases) EXPECT_EQ(WithoutTags(written), read);
    for (const char* typed : {"<b>x</b>", "<lt>", "<<size=99>"}) EXPECT_EQ(WithoutTags(Literal(typed)), typed);
}

TEST(RichText, StylesNestAndSizesAreLimited) {
    const StyledText text =
        ParseRichText("<color=#f00>a<color=#00f><b>b</color>c</b></color><size=1e30>d<size=50%>e", 20);
    ASSERT_EQ(text.spans.size(), 5u);
    EXPECT_EQ(text.spans[1].style, (SpanStyle{true, false, 20, Color::blue}));
    EXPECT_EQ(text.spans[2].style, (SpanStyle{true, false, 20, Color::red}));
    // 1e30 is cut down to 160, eight times the base size of 20. The 50% after it is taken from the
    // base, not from the enclosing size, and gives 10 rather than 80.
    EXPECT_EQ(text.spans[3].style, (SpanStyle{false, false, 160, {}}));
    EXPECT_EQ(text.spans[4].style.size, 10);
}

// Breaks a text of size 20 and rebuilds each line from its glyphs, so that tests can compare
// strings. The width of each line is checked on the way.
std::vector<std::string> LinesOf(std::string_view text, const Paragraph::Limits& limits) {
    Fonts fonts;
    const Paragraph paragraph(fonts, PlainText(text, 20), 20, FontWeight::Regular, 1);
    std::vector<std::string> lines;
    for (const Paragraph::Line& line : paragraph.Break(limits).lines) {
        EXPECT_LE(line.width, limits.width);
        std::string& shown = lines.emplace_back();
        for (size_t i = line.firstGlyph; i < line.endGlyph; ++i) {
            Utf8::Append(shown, paragraph.Characters()[paragraph.Glyphs()[i].character]);
        }
        if (line.endsInEllipsis) shown += "…";
    }
    return lines;
}

TEST(Paragraph, BreaksBetweenWordsAndOnlyThenInsideThem) {
    EXPECT_THAT(LinesOf("one two three", {.width = 90}), ElementsAre("one two ", "three"));
    EXPECT_THAT(LinesOf("E-Installation", {.width = 110}), ElementsAre("E-", "Installation"));
    EXPECT_THAT(LinesOf("mmmmm", {.width = 40}), ElementsAre("mm", "mm", "m"));
    EXPECT_THAT(LinesOf("a\n\n", {}), ElementsAre("a\n", "\n", ""));
    EXPECT_THAT(LinesOf("one two three", {.width = 95, .wrap = false, .ellipsis = true}), ElementsAre("one two…"));
    // A height of 45 has room for two lines, so the second ends in an ellipsis in place of the
    // third.
    EXPECT_THAT(LinesOf("a\nb\nc", {.height = 45, .ellipsis = true}), ElementsAre("a\n", "b…"));
}

TEST(Paragraph, AWrappedLineNeverStartsWithTheSpaceItBrokeAt) {
    const std::string_view text = "Click a button or the switch. The red button stays down until it is released.";
    // Some 170 widths, so that the break falls at many different places in the text.
    for (float width = 60; width < 700; width += 3.7f) {
        for (const std::string& line : LinesOf(text, {.width = width})) EXPECT_NE(line.front(), ' ') << width;
    }
}

TEST(Paragraph, HasAGlyphForEverySignAndStepsOverComposedOnes) {
    Fonts fonts;
    const Paragraph paragraph(fonts, PlainText("👨‍👩‍👧u\u0308ßΩ€❤️", 20), 20, FontWeight::Regular,
                              1);
    // Index 0 is the font's sign for a missing glyph.
    for (const Paragraph::Glyph& glyph : paragraph.Glyphs()) EXPECT_NE(glyph.id.index, 0u);
    EXPECT_EQ(paragraph.Glyphs().front().id.face, Face::Emoji);
    EXPECT_EQ(paragraph.Glyphs().back().id.face, Face::Emoji);
    // The family is three emoji and two joiners, five characters in all. The u and its combining
    // dots are characters 5 and 6, so a step back from 7 lands on 5.
    EXPECT_EQ(paragraph.Step(0, 1), 5u);
    EXPECT_EQ(paragraph.Step(7, -1), 5u);
}

class Labels : public testing::Test, protected support::UiScene {};

TEST_F(Labels, FollowTheLanguage) {
    test.AddFile("texts/menu.jsonc",
                 R"({ "type": "TextTable", "texts": { "Quit": { "de": "Beenden", "en": "Quit" } } })");
    OnScreen(R"({ "Column": { "align": "Start" }, "children": [
        { "name": "Quit", "Text": { "text": { "table": "Menu", "key": "Quit" } } },
        { "template": "ui/field", "with": { "placeholder": { "de": "Suche", "en": "Search" } } }] })");
    const float english = Get<Box>("Quit").Size().x;
    Localization::Select(Language::German);
    EXPECT_THAT(VisibleTexts(), ElementsAre("Beenden", "Suche"));
    EXPECT_GT(Get<Box>("Quit").Size().x, english);
}

TEST_F(Labels, BadTextLeavesItsNeighboursWhereTheyAre) {
    Canvas& canvas = InWorld(R"({ "template": "ui/panel", "with": { "width": 400 }, "children": [
        { "template": "ui/list-row", "with": { "text": "Row" } },
        { "template": "ui/field", "name": "Line", "with": { "placeholder": "Line" } },
        { "template": "ui/field", "name": "Notes", "with": { "placeholder": "Notes" }, "TextField": { "multiLine": true } },
        { "template": "ui/primary-button", "name": "Below", "with": { "text": "Below" } }] })");
    const Vec3 before = FindByName("Below")->Position();
    // Each round adds broken bytes, unclosed tags, a long run without a space, a line end of two
    // characters and an emoji.
    std::string flood;
    while (Utf8::Length(flood) < 100'000) flood += "W\xff\xe2\x82<b><color=#f" + std::string(500, 'x') + " \r\n😀";

    Get<Text>("Label").SetText(flood);
    Input::SetClipboard(flood);
    for (const char* field : {"Line", "Notes"}) {
        Click(*FindByName(field));
        Hold(Key::LeftControl);
        Press(Key::V);
        Release(Key::LeftControl);
        EXPECT_GT(Get<TextField>(field).Caret(), 99'000u);
    }
    EXPECT_EQ(FindByName("Below")->Position(), before);
    const Mesh& mesh = canvas.Draw().mesh;
    // A mesh this small can hold only a fraction of the 100,000 characters, and its width stays
    // close to the panel's 400.
    EXPECT_LT(mesh.positions.size(), 3000u);
    EXPECT_LT(mesh.LocalBounds().Size().x, 450);
}

TEST_F(Labels, AMisspeltIconOrColourIsRefusedOnLoading) {
    EXPECT_THROW(test.Add(R"({ "Icon": { "sprite": "mic_of" } })"), Error);
    EXPECT_THROW(test.Add(R"({ "Image": { "color": "Acent" } })"), Error);
}

}  // namespace
}  // namespace engine::ui
