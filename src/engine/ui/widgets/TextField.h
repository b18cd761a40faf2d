#pragma once

#include "engine/scene/Localization.h"
#include "engine/ui/text/Paragraph.h"
#include "engine/ui/text/TextEditor.h"
#include "engine/ui/widgets/Selectable.h"

namespace engine::ui {

/// Draws its own text, caret and placeholder. What it holds is always shown literally, and never changes its size.
class TextField : public Selectable, public DragHandler, public ScrollHandler {
public:
    static void Describe(Type<TextField>& type);

    std::string GetText() const;
    /// Raises `OnValueChanged` if the text changes. The caret goes to the end.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    void SetPlaceholder(std::string text) { placeholder = std::move(text); }

    /// In Unicode characters.
    size_t Caret() const { return editor.caret; }
    void MoveCaretToEnd();
    void SelectAll();
    /// Puts the whole text on the clipboard, unless it is secret.
    void CopyAll();
    /// Acts as if this was typed, with or without the focus.
    void Press(const Keystroke& stroke);
    /// Raises `OnSubmitted` and `OnEndEdit`, as Enter does.
    void Submit();

    std::string ShownText() override;

    Phrase placeholder;
    ContentType contentType = ContentType::Standard;
    bool multiLine = false;  ///< Wraps, and Enter starts a new line.
    bool readOnly = false;
    int characterLimit = 0;  ///< On typing and pasting; 0 is none.
    /// A click by ray or finger opens the scene's `VirtualKeyboard` for it, unless `OnSelected` has done that.
    bool opensKeyboard = true;
    bool alwaysShowCaret = false;
    float fontSize = 18;  ///< Canvas units.
    Ink textColor = Role::Text;
    Edges padding{14, 10, 14, 10};

    SceneEvent<const std::string&> OnValueChanged, OnSubmitted;
    /// Once for each spell of editing: on Enter, which keeps the focus, or on Escape or any other loss of the focus.
    SceneEvent<const std::string&> OnEndEdit;

protected:
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;
    bool WantsScroll() const override { return multiLine; }
    void OnSelect() override;
    void OnDeselect() override;
    void OnKeystroke(const Keystroke& stroke) override { Press(stroke); }
    bool ShowsFocus() const override { return IsSelected(); }
    void Poll() override;
    float Measure(int axis, float width) override;
    void Paint(Painter& painter, Vec2 size) override;

private:
    /// Everything that the shaped text depends on, besides the characters.
    struct Format {
        float fontSize = 0, width = 0;  ///< Canvas units.
        bool secret = false, multiLine = false;

        bool operator==(const Format&) const = default;
    };

    bool IsSecret() const { return contentType == ContentType::Password || contentType == ContentType::Pin; }
    bool MoveCaret(const Keystroke& stroke);
    void Edit(const Keystroke& stroke);
    void Insert(std::string_view text);
    size_t Neighbour(int direction, bool byWord);
    std::optional<size_t> PositionUnder(const Pointing& pointing);
    void CaretMoved();
    void Shape(Vec2 size);
    Rect CaretRect() const;
    Vec2 TextCorner(Vec2 size);
    void PaintPlaceholder(Painter& painter, Vec2 corner, Rect inner) const;
    void PaintSelection(Painter& painter, Vec2 corner) const;

    TextEditor editor;
    std::optional<Paragraph> shaped;
    Paragraph::Lines lines;
    Format format;
    Vec2 scrolled;            ///< Canvas units.
    double caretMovedAt = 0;  ///< Seconds.
    bool followCaret = false, caretShown = false, editing = false;
    Phrase seenPlaceholder;
    Language seenLanguage = Language::English;
    Format seenFormat;
    Ink seenColor;
};

}  // namespace engine::ui
