#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/Color.h"

namespace engine::ui {

/// Makes text that a person typed safe to put inside rich text: it shows exactly as written.
std::string Literal(std::string_view text);

/// What a reader sees of `richText`: tags are gone and `<br>` is a line feed.
std::string WithoutTags(std::string_view richText);

struct SpanStyle {
    bool bold = false;
    bool italic = false;
    float size = 0;              ///< Canvas units.
    std::optional<Color> color;  ///< None means the label's own colour.

    bool operator==(const SpanStyle&) const = default;
};

/// Characters and the style of each. Spans are in order, never empty, and cover all characters.
struct StyledText {
    struct Span {
        size_t end;  ///< Characters from the start, past the span.
        SpanStyle style;
    };

    std::u32string characters;
    std::vector<Span> spans;
};

/// Knows `<b>`, `<i>`, `<br>`, `<color=#RGB|#RRGGBB|#RRGGBBAA|name>`, `<size=24|150%|+4|-4>` and
/// `<lt>` for a literal "<". An unclosed tag lasts to the end, a stray closing tag is dropped and
/// anything else in angle brackets is ordinary text. Sizes stay within 8 times `size`.
StyledText ParseRichText(std::string_view text, float size);
StyledText PlainText(std::string_view text, float size);

}  // namespace engine::ui
