#pragma once

#include "engine/scene/Localization.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/text/Paragraph.h"

namespace engine::ui {

struct TextStyle {
    float fontSize = 18;  ///< Canvas units.
    FontWeight weight = FontWeight::Regular;
    float lineHeight = 1.35f;  ///< Factor of the font size.
    Align align = Align::Start;
    Align verticalAlign = Align::Center;
    bool wrap = true;
    bool ellipsis = true;  ///< What does not fit gives way to "…".
    int maxLines = 0;
    /// Obeys tags; see `ParseRichText`. Pass what users typed through `Literal`, or switch this off.
    bool richText = true;
    bool collapse = false;  ///< Takes no room while it is blank.

    bool operator==(const TextStyle&) const = default;
};

/// A label that asks for the room its text needs. The pointer passes through it unless told otherwise.
class Text : public Graphic, public TextStyle {
public:
    static void Describe(Type<Text>& type);

    Text();

    /// In the current language, with its tags.
    std::string GetText() const { return phrase.Resolve(); }
    void SetText(std::string text) { SetPhrase(std::move(text)); }
    const Phrase& GetPhrase() const { return phrase; }
    /// The label follows the language from then on.
    void SetPhrase(Phrase value);

    float PreferredWidth() { return Measure(0, 0); }
    float PreferredHeight(float width) { return Measure(1, width); }
    /// Whether some of the text has no room in its box.
    bool IsCutOff();
    std::string ShownText() override;

protected:
    void Poll() override;
    float Measure(int axis, float width) override;
    void BeforeLayout(LayoutNode& node) override;
    void Draw(Painter& painter, Vec2 size, Color shown) override;

private:
    const Paragraph& Shaped();
    Paragraph::Lines Break(Vec2 room);

    Phrase phrase;
    TextStyle seen;
    Language seenLanguage = Language::English;
    std::optional<Paragraph> shaped;
};

/// A label in the scene that needs no canvas above it. Its lengths are the object's own units, normally metres.
/// It is centred on the object unless its `Box` has another pivot; give the box a width to wrap it.
class Text3D final : public Text {
public:
    static void Describe(Type<Text3D>& type);

    Text3D();
};

}  // namespace engine::ui
