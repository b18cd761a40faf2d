/*
 * Turns text with tags into characters and spans of equal style. The parser goes through the text
 * once: a bracketed piece that `Apply` accepts changes the current style or adds a character, and
 * the rest is copied as it stands. Bold and italic are counters, while colours and sizes are
 * stacks, so closing an inner tag brings back the outer style.
 */
#include "engine/ui/text/RichText.h"

#include "engine/core/Text.h"

namespace engine::ui {
namespace {

// Counts both brackets. It also bounds the search for the closing one, so text full of "<" stays
// cheap to read.
constexpr size_t longestTag = 24;
constexpr float largestSizeFactor = 8;

std::optional<Color> ParseColor(std::string_view value) {
    // The pure forms of these cannot be read on a dark panel.
    if (value == "red") return Color::FromBytes(255, 107, 107);
    if (value == "green") return Color::FromBytes(74, 222, 128);
    if (value == "blue") return Color::FromBytes(96, 165, 250);
    return Color::Parse(value);
}

std::optional<float> ParseSize(std::string_view value, float base) {
    const bool relative = value.starts_with('+') || value.starts_with('-');
    const bool percent = value.ends_with('%');
    // A minus stays as the sign of the number. With a base of 20, "150%" gives 30, "+4" gives 24,
    // "-4" gives 16 and "+50%" gives 30.
    if (value.starts_with('+')) value.remove_prefix(1);
    if (percent) value.remove_suffix(1);
    const std::optional<double> parsed = ParseDouble(value);
    if (!parsed || !std::isfinite(*parsed)) return std::nullopt;
    const auto number = float(Clamp(*parsed, -1e6, 1e6));
    const float size = (percent ? base * number / 100 : number) + (relative ? base : 0);
    return std::clamp(size, base / largestSizeFactor, base * largestSizeFactor);
}

class Parser {
public:
    // With a negative size the limits in `ParseSize` would change places, which `std::clamp` does
    // not allow.
    explicit Parser(float size) : baseSize(std::max(size, 0.0f)) {}

    StyledText Parse(std::string_view text) {
        while (!text.empty()) {
            const size_t close = text[0] == '<' ? text.substr(0, longestTag).find('>') : text.npos;
            if (close != text.npos && Apply(text.substr(1, close - 1)))
                text.remove_prefix(close + 1);
            else
                Append(Utf8::Next(text));
        }
        // Moves the result out, so a parser serves for one text.
        return std::move(result);
    }

private:
    // False means the piece is no tag, and `Parse` then shows it as written. That includes a
    // colour or size whose value cannot be read.
    bool Apply(std::string_view written) {
        const std::string tag = ToLower(ReplaceAll(written, "\"", ""));
        if (tag == "b")
            ++bold;
        else if (tag == "/b")
            bold = std::max(bold - 1, 0);
        else if (tag == "i")
            ++italic;
        else if (tag == "/i")
            italic = std::max(italic - 1, 0);
        else if (tag == "br" || tag == "br/")
            Append('\n');
        else if (tag == "lt")
            Append('<');
        else if (tag == "/color")
            Pop(colors);
        else if (tag == "/size")
            Pop(sizes);
        else if (tag.starts_with("color="))
            return Push(colors, ParseColor(tag.substr(6)));
        else if (tag.starts_with("size="))
            return Push(sizes, ParseSize(tag.substr(5), baseSize));
        else
            return false;
        return true;
    }

    template <class T>
    static bool Push(std::vector<T>& stack, std::optional<T> value) {
        if (value) stack.push_back(*value);
        return value.has_value();
    }

    template <class T>
    static void Pop(std::vector<T>& stack) {
        if (!stack.empty()) stack.pop_back();
    }

    void Append(char32_t character) {
        SpanStyle style{bold > 0, italic > 0, sizes.empty() ? baseSize : sizes.back(), {}};
        if (!colors.empty()) style.color = colors.back();
        result.characters += character;
        // A span opens together with its first character and grows while the style stays the same,
        // so none is empty and no character is left out.
        if (result.spans.empty() || result.spans.back().style != style) result.spans.push_back({0, style});
        result.spans.back().end = result.characters.size();
    }

    float baseSize;
    int bold = 0;
    int italic = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;
    StyledText result;
};

}  // namespace

std::string Literal(std::string_view text) {
    // Replacing "<" is enough, because a ">" without it starts nothing.
    return ReplaceAll(text, "<", "<lt>");
}

std::string WithoutTags(std::string_view richText) {
    // The size does not matter here, as the styles are thrown away.
    return Utf8::Encode(ParseRichText(richText, 1).characters);
}

StyledText ParseRichText(std::string_view text, float size) {
    return Parser(size).Parse(text);
}

StyledText PlainText(std::string_view text, float size) {
    StyledText result{Utf8::Decode(text), {}};
    // Empty text gets no span, since spans must not be empty.
    if (!text.empty()) result.spans.push_back({result.characters.size(), {false, false, size, {}}});
    return result;
}

}  // namespace engine::ui
