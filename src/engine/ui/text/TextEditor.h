#pragma once

#include <string>

namespace engine::ui {

/// What a text field accepts. `Password` and `Pin` show dots and cannot be copied.
enum class ContentType { Standard, Integer, Decimal, Alphanumeric, Name, Email, Password, Pin };

/// A text with a caret and a selection. Positions count Unicode characters.
struct TextEditor {
    std::u32string text;
    size_t caret = 0;   ///< Characters from the start.
    size_t anchor = 0;  ///< The other end of the selection.

    size_t Begin() const { return std::min(caret, anchor); }
    size_t End() const { return std::max(caret, anchor); }
    bool HasSelection() const { return caret != anchor; }
    std::u32string Selection() const { return text.substr(Begin(), End() - Begin()); }

    void MoveTo(size_t position, bool selecting = false);
    /// The next edge of a word to the left (-1) or right (+1) of the caret.
    size_t WordEdge(int direction) const;
    void SelectWord();
    void EraseSelection();
    /// Replaces the selection with the characters of `typed` that suit `type`, up to `limit` in all.
    void Insert(std::u32string_view typed, ContentType type, bool multiLine, size_t limit);
};

}  // namespace engine::ui
