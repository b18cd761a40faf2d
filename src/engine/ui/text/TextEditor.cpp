/*
 * Edits a string in memory: moves a caret and its anchor, finds word edges and filters typed
 * characters by content type. The selection is whatever lies between the two positions. `text` is
 * public, so after replacing it from outside call `MoveTo`, which brings both positions back
 * within it; `substr` and `erase` throw when they start past the end.
 */
#include "engine/ui/text/TextEditor.h"

namespace engine::ui {
namespace {

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c < 0x2000);
}

bool IsInWord(char32_t c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}

/// Whether `c` may stand between `before` and `after`.
bool Suits(char32_t c, ContentType type, std::u32string_view before, std::u32string_view after) {
    const auto absent = [&](const char32_t* any) {
        return before.find_first_of(any) == before.npos && after.find_first_of(any) == after.npos;
    };
    // Nothing may go ahead of an existing minus: a 1 typed before "-5" would give "1-5".
    const bool beforeSign = before.empty() && after.starts_with('-');
    const bool inInteger = !beforeSign && (IsDigit(c) || (c == '-' && before.empty()));
    switch (type) {
    case ContentType::Integer: return inInteger;
    case ContentType::Decimal: return inInteger || (!beforeSign && (c == '.' || c == ',') && absent(U".,"));
    case ContentType::Alphanumeric: return IsLetter(c) || IsDigit(c);
    case ContentType::Name: return IsLetter(c) || c == ' ' || c == '-' || c == '\'';
    case ContentType::Email: return c > ' ' && (c != '@' || absent(U"@"));
    case ContentType::Pin: return IsDigit(c);
    default: return true;
    }
}

}  // namespace

void TextEditor::MoveTo(size_t position, bool selecting) {
    caret = std::min(position, text.size());
    anchor = selecting ? std::min(anchor, text.size()) : caret;
}

size_t TextEditor::WordEdge(int direction) const {
    size_t at = caret;
    // Skips what lies between words first, then the word itself: in "foo  bar" a move left from 8
    // stops at 5, the next at 0.
    for (bool word : {false, true}) {
        while (direction < 0 && at > 0 && IsInWord(text[at - 1]) == word) --at;
        while (direction > 0 && at < text.size() && IsInWord(text[at]) == word) ++at;
    }
    return at;
}

void TextEditor::SelectWord() {
    anchor = caret;
    while (anchor > 0 && IsInWord(text[anchor - 1])) --anchor;
    while (caret < text.size() && IsInWord(text[caret])) ++caret;
}

void TextEditor::EraseSelection() {
    text.erase(Begin(), End() - Begin());
    // The positions are still the old ones here, but the erase started at the lower one, so that
    // one stays valid.
    MoveTo(Begin());
}

void TextEditor::Insert(std::u32string_view typed, ContentType type, bool multiLine, size_t limit) {
    std::u32string before = text.substr(0, Begin());
    const std::u32string after = text.substr(End());
    // Each character is judged against those accepted before it, so "1.2.3" typed into an empty
    // Decimal gives "1.23".
    for (char32_t c : typed) {
        // The selected text no longer counts: with "34" selected in "12345" and a limit of 5, two
        // characters fit.
        if (before.size() + after.size() >= limit) break;
        if (c == '\t' || (c == '\n' && !multiLine)) c = ' ';
        const bool control = (c < ' ' && c != '\n') || c == 0x7F;
        if (!control && Suits(c, type, before, after)) before += c;
    }
    if (before.size() == Begin()) return;  // A refused key does not cost the selection.
    text = before + after;
    MoveTo(before.size());
}

}  // namespace engine::ui
