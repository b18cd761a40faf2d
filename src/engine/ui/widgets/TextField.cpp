/*
 * Turns keys, clicks and drags into changes of the text, caret and selection held by `editor`.
 * Keys pass through `Press`, which tries commands and caret movement before it edits. A change of
 * the text must drop `shaped`, because the cached layout does not notice changed characters by
 * itself. The `editing` flag spans focus, typing, Enter and loss of focus, and decides whether
 * leaving the field still has to raise `OnEndEdit`.
 */
#include "engine/ui/widgets/TextField.h"

#include "engine/core/Text.h"
#include "engine/scene/Search.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"

// What the field holds and how it is edited. TextFieldView.cpp shows it.
namespace engine::ui {

void TextField::Describe(Type<TextField>& type) {
    type.Base<Selectable>();
    type.Property("text", &TextField::GetText, &TextField::SetTextWithoutNotify);
    type.Field("placeholder", &TextField::placeholder);
    type.Field("contentType", &TextField::contentType);
    type.Field("multiLine", &TextField::multiLine);
    type.Field("readOnly", &TextField::readOnly);
    type.Field("characterLimit", &TextField::characterLimit);
    type.Field("opensKeyboard", &TextField::opensKeyboard);
    type.Field("alwaysShowCaret", &TextField::alwaysShowCaret);
    type.Field("fontSize", &TextField::fontSize);
    type.Field("textColor", &TextField::textColor);
    type.Field("padding", &TextField::padding);
    type.Field("OnValueChanged", &TextField::OnValueChanged);
    type.Field("OnSubmitted", &TextField::OnSubmitted);
    type.Field("OnEndEdit", &TextField::OnEndEdit);
    type.Operation("SetText", &TextField::SetText);
    type.Operation("CopyAll", &TextField::CopyAll);
    type.Operation("Submit", &TextField::Submit);
}

std::string TextField::GetText() const {
    return Utf8::Encode(editor.text);
}

void TextField::SetText(std::string text) {
    const std::u32string before = editor.text;
    SetTextWithoutNotify(std::move(text));
    if (editor.text != before) OnValueChanged.Raise(GetText());
}

void TextField::SetTextWithoutNotify(std::string text) {
    // Setting the text it already has returns here and leaves caret, selection and scroll position
    // alone.
    if (!Watch(editor.text, Utf8::Decode(text), Change::Look)) return;
    editor.MoveTo(editor.text.size());
    shaped.reset();
    scrolled = {};
    followCaret = IsSelected() || alwaysShowCaret;
}

void TextField::MoveCaretToEnd() {
    editor.MoveTo(editor.text.size());
    CaretMoved();
}

void TextField::SelectAll() {
    // The anchor goes first, since the extending move keeps it as the selection's other end.
    editor.anchor = 0;
    editor.MoveTo(editor.text.size(), true);
    CaretMoved();
}

void TextField::CopyAll() {
    if (!IsSecret()) Input::SetClipboard(GetText());
}

void TextField::Submit() {
    // Cleared before the events, so that a handler that takes the focus away does not cause a
    // second `OnEndEdit`. The text is read once, so both events carry the same string even if the
    // first handler changes the field.
    editing = false;
    const std::string text = GetText();
    OnSubmitted.Raise(text);
    OnEndEdit.Raise(text);
}

void TextField::Press(const Keystroke& stroke) {
    const bool enter = stroke.key == Key::Return || stroke.key == Key::KeypadEnter;
    if (enter && (!multiLine || stroke.control)) return Submit();
    if (stroke.key == Key::Escape) {
        // An earlier Enter may have cleared the flag; setting it makes `OnDeselect` report the end
        // of editing in that case too.
        editing = true;
        return Deselect();
    }
    if (stroke.control && stroke.key == Key::A) return SelectAll();
    if (stroke.control && (stroke.key == Key::C || stroke.key == Key::X)) {
        if (IsSecret() || !editor.HasSelection()) return;
        // Ctrl+X goes on from here to `Edit`, which erases the selection. In a read-only field it
        // gets no further than the check below and so only copies.
        Input::SetClipboard(Utf8::Encode(editor.Selection()));
    }
    // Comes before the read-only check, so that the caret can move and text can be selected in a
    // read-only field.
    if (MoveCaret(stroke)) return CaretMoved();
    if (readOnly) return;

    const std::u32string before = editor.text;
    enter ? Insert("\n") : Edit(stroke);
    CaretMoved();
    // A key may change nothing, such as Backspace in an empty field; then no event is raised and
    // the layout stays valid.
    if (editor.text == before) return;
    shaped.reset();
    editing = true;
    OnValueChanged.Raise(GetText());
}

void TextField::Edit(const Keystroke& stroke) {
    if (stroke.key == Key::Backspace || stroke.key == Key::Delete) {
        // Without a selection, one is stretched to the neighbouring position and then erased, so
        // Ctrl+Backspace takes everything back to the word's edge.
        if (!editor.HasSelection()) editor.MoveTo(Neighbour(stroke.key == Key::Delete ? 1 : -1, stroke.control), true);
        editor.EraseSelection();
    } else if (stroke.control && stroke.key == Key::X) {
        editor.EraseSelection();
    } else if (stroke.control && stroke.key == Key::V) {
        Insert(Input::Clipboard());
    } else if (!stroke.text.empty()) {
        Insert(stroke.text);
    }
}

void TextField::Insert(std::string_view text) {
    editor.Insert(Utf8::Decode(text), contentType, multiLine,
                  characterLimit > 0 ? characterLimit : std::u32string::npos);
}

size_t TextField::Neighbour(int direction, bool byWord) {
    // In a secret field a word step goes to the start or end of the text, as stopping at word
    // edges would show where they are.
    if (byWord) return IsSecret() ? (direction < 0 ? 0 : editor.text.size()) : editor.WordEdge(direction);
    Shape(Size());
    return shaped->Step(editor.caret, direction);
}

bool TextField::MoveCaret(const Keystroke& stroke) {
    const auto inLine = [&](Vec2 move) {
        Shape(Size());
        const Rect caret = CaretRect();
        // Aims one caret height per unit of `move` from the caret's centre and takes the position
        // found there. An infinite x thus reaches for the line's start or end.
        return shaped->PositionAt(lines, caret.Center() + move * caret.height);
    };
    // With characters 2 to 5 selected, Left without Shift goes to 2 and Right to 5, instead of one
    // step from the caret.
    const bool collapses = editor.HasSelection() && !stroke.shift, whole = stroke.control || !multiLine;
    size_t position = 0;
    switch (stroke.key) {
    case Key::LeftArrow: position = collapses ? editor.Begin() : Neighbour(-1, stroke.control); break;
    case Key::RightArrow: position = collapses ? editor.End() : Neighbour(1, stroke.control); break;
    case Key::UpArrow: position = inLine({0, -1}); break;
    case Key::DownArrow: position = inLine({0, 1}); break;
    case Key::Home: position = whole ? 0 : inLine({-infinity, 0}); break;
    case Key::End: position = whole ? editor.text.size() : inLine({infinity, 0}); break;
    default: return false;
    }
    editor.MoveTo(position, stroke.shift);
    return true;
}

// Restarting the blink time keeps the caret visible while it moves, and `followCaret` makes the
// next `TextCorner` scroll to it.
void TextField::CaretMoved() {
    caretMovedAt = Time::RealNow();
    followCaret = true;
    Invalidate(Change::Look);
}

void TextField::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    const std::optional<size_t> position = PositionUnder(event);
    if (!position || event.button != MouseButton::Left) return;
    // A double click selects everything in a secret field, where selecting a word would give away
    // its edges.
    if (event.clickCount > 2 || (event.clickCount == 2 && IsSecret())) return SelectAll();
    editor.MoveTo(*position, Input::ShiftHeld());
    if (event.clickCount == 2) editor.SelectWord();
    CaretMoved();
}

void TextField::OnDrag(const PointerEvent& event) {
    // A ray is too unsteady to select with: the next key would replace what it had swept.
    const std::optional<size_t> position = PositionUnder(event);
    // Dragging on after a double or triple click would alter the selection that the clicks have
    // just made.
    if (!position || event.clickCount > 1 || event.kind != PointerKind::Mouse) return;
    editor.MoveTo(*position, true);
    CaretMoved();
}

void TextField::OnPointerClick(const PointerEvent& event) {
    if (event.kind == PointerKind::Mouse || !opensKeyboard || readOnly || !IsInteractable()) return;
    const auto keyboard = FindFirst<VirtualKeyboard>(Inactive::Include);
    // A keyboard that is shown for something other than a field is left to that use.
    if (keyboard && (!keyboard->IsShown() || keyboard->IsEditingField())) keyboard->Edit(*this);
}

void TextField::OnSelect() {
    editing = true;
    CaretMoved();
    Selectable::OnSelect();
}

void TextField::OnDeselect() {
    // Moving the caret to where it is, without extending, drops the selection.
    editor.MoveTo(editor.caret);
    if (!multiLine && !alwaysShowCaret) scrolled = {};
    followCaret = false;
    if (std::exchange(editing, false)) Guarded(this, [this] { OnEndEdit.Raise(GetText()); });
    Selectable::OnDeselect();
}

}  // namespace engine::ui
