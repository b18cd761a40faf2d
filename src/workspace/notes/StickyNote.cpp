/*
 * Shows a note whose text, colour and size are networked. User actions wait for state authority
 * and then write only the networked field; the change handlers bound in Describe carry the new
 * value to the text, mesh and scale. The local setters change what this peer shows and send
 * nothing. Buttons follow two hover flags, and holding the delete button runs a timer that ends in
 * a network despawn.
 */
#include "workspace/notes/StickyNote.h"

#include "engine/net/NetworkRunner.h"
#include "sync/SharedAuthorityExtensions.h"

namespace Quendral::Orvane {

using ::Orvane::WaitForStateAuthority;

void StickyNote::Describe(Type<StickyNote>& type) {
    // These three bindings are the link from the networked values to the visuals. Without them an
    // edit would be stored but not appear on the card.
    type.Field("noteText", &StickyNote::noteText).OnChange(&StickyNote::NoteTextChanged);
    type.Field("noteColor", &StickyNote::noteColor).OnChange(&StickyNote::NoteColorChanged);
    type.Field("noteSize", &StickyNote::noteSize).OnChange(&StickyNote::NoteSizeChanged);
    type.Field("color", &StickyNote::color);
    type.Field("size", &StickyNote::size);
    type.Field("noteObjectParent", &StickyNote::noteObjectParent);
    type.Field("noteMesh", &StickyNote::noteMesh);
    type.Field("textObject", &StickyNote::textObject);
    type.Field("editField", &StickyNote::editField);
    type.Field("colorSwapIcon", &StickyNote::colorSwapIcon);
    type.Field("colorButtonParent", &StickyNote::colorButtonParent);
    type.Field("sizeButtonParent", &StickyNote::sizeButtonParent);
    type.Field("actionButtons", &StickyNote::actionButtons);
    type.Field("actionContent", &StickyNote::actionContent);
    type.Field("colors", &StickyNote::colors);
    type.Field("scales", &StickyNote::scales);
    type.Field("deleteProgress", &StickyNote::deleteProgress);
    type.Field("deleteTimer", &StickyNote::deleteTimer);
    type.Operation("EditNote", &StickyNote::EditNote);
    type.Operation("OnSetColor", &StickyNote::OnSetColor);
    type.Operation("OnSetSize", &StickyNote::OnSetSize);
    type.Operation("OnDeleteButtonHold", &StickyNote::OnDeleteButtonHold);
    type.Operation("OnDeleteButtonReleased", &StickyNote::OnDeleteButtonReleased);
    type.Operation("DeleteWithController", &StickyNote::DeleteWithController);
    type.Operation("ToggleColorChangeButtons", &StickyNote::ToggleColorChangeButtons);
    type.Operation("ToggleSizeChangeButtons", &StickyNote::ToggleSizeChangeButtons);
    type.Operation("OnPointerEnter", &StickyNote::OnPointerEnter);
    type.Operation("OnPointerExit", &StickyNote::OnPointerExit);
}

void StickyNote::OnCreate() {
    grabbable = GetComponentInParent<Tavorin::Interactable>(Inactive::Include);
    if (grabbable) {
        // Controller and pointer have separate flags, so that when one leaves, the buttons stay
        // for as long as the other still hovers.
        grabbable->OnHoverStart.Subscribe(this, [this](auto&, auto&) { controllerHovers = true, SetButtonState(); });
        grabbable->OnHoverEnd.Subscribe(this, [this](auto&, auto&) { controllerHovers = false, SetButtonState(); });
    }
    if (editField) {
        editField->Owner().SetActive(false);
        // The field hides itself before the text is sent on, so it does not stay open while the
        // note waits for authority.
        editField->OnEndEdit.Subscribe(this, [this](const std::string& text) {
            editField->Owner().SetActive(false);
            OnConfirmEditNote(text);
        });
    }
    HideButtons();
}

void StickyNote::OnStart() {
    // Gives the card the scale of its local size from the start, even if no networked size ever
    // changes.
    SetSize(size);
}

std::string StickyNote::ShownText() const {
    return textObject ? textObject->GetText() : std::string();
}

void StickyNote::EditNote() {
    if (!editField) return;
    const std::string shown = ShownText();
    // An empty note offers the fixed hint; otherwise the current text serves as both hint and
    // content, ready to be overwritten or kept.
    editField->SetPlaceholder(shown.empty() ? placeholder : shown);
    editField->SetTextWithoutNotify(shown);
    editField->Owner().SetActive(true);
    // The field takes the keys, so that typing neither walks nor reaches the hotkeys.
    editField->Select();
    editField->SelectAll();
}

// The text is taken by value because the wait for authority can outlast the caller's string. If
// authority is not obtained, the edit is dropped and the note keeps its text.
Task<> StickyNote::OnConfirmEditNote(std::string text) {
    if (co_await WaitForStateAuthority(NetObject())) noteText = text;
}

Task<> StickyNote::OnSetColor(int colorEnumIndex) {
    if (colorEnumIndex < 0 || colorEnumIndex >= int(colors.size()) || !colors[colorEnumIndex]) co_return;
    // The colour is read from the button's image before the wait, and the colour itself is sent
    // rather than the index, so other peers need not look it up in their own list.
    const Color picked = colors[colorEnumIndex]->GetColor();
    if (co_await WaitForStateAuthority(NetObject())) noteColor = picked;
}

Task<> StickyNote::OnSetSize(int sizeValue) {
    // Negative values must be turned away here, before the cast to unsigned would make them huge.
    if (sizeValue < 0 || sizeValue > int(Size::large)) co_return;
    if (co_await WaitForStateAuthority(NetObject())) noteSize = static_cast<std::uint32_t>(sizeValue);
}

void StickyNote::OnDeleteButtonHold() {
    // Repeated hold events do not restart a running countdown.
    if (!deleting.IsRunning()) deleting = StartRoutine(DeleteRoutine());
}

void StickyNote::OnDeleteButtonReleased() {
    // Once the countdown has run out, letting go no longer cancels anything, as the deletion has
    // already been requested.
    if (!deleting.IsRunning()) return;
    deleting.Stop();
    if (deleteProgress) deleteProgress->fillAmount = 0;
}

// Fills the ring in step with the time held: with a deleteTimer of 2, it is half full after 1
// second. A timer of 0 skips the loop and deletes at once.
Routine StickyNote::DeleteRoutine() {
    float elapsed = 0;
    while (elapsed < deleteTimer) {
        elapsed += Time::Delta();
        if (deleteProgress) deleteProgress->fillAmount = elapsed / deleteTimer;
        co_await NextFrame();
    }
    ConfirmDeletion();
}

Task<> StickyNote::ConfirmDeletion() {
    const auto networkObject = NetObject();
    // The despawn is issued only with state authority in hand. Without it the note stays and a
    // warning is logged.
    if (!co_await WaitForStateAuthority(networkObject)) {
        Log::Warning(this, "Failed to get Authority!");
        co_return;
    }
    networkObject->Runner()->Despawn(networkObject);
}

void StickyNote::ToggleColorChangeButtons(bool state) {
    if (colorButtonParent) colorButtonParent->SetActive(state);
}

void StickyNote::ToggleSizeChangeButtons(bool state) {
    if (sizeButtonParent) sizeButtonParent->SetActive(state);
}

void StickyNote::OnPointerEnter() {
    pointerHovers = true;
    SetButtonState();
}

void StickyNote::OnPointerExit() {
    pointerHovers = false;
    SetButtonState();
}

void StickyNote::SetButtonsShown(bool shown) {
    if (actionButtons) actionButtons->SetActive(shown);
    if (actionContent) actionContent->SetActive(shown);
}

void StickyNote::SetColor(Color value) {
    // Remembered as well as shown, since Restore reapplies this member.
    color = value;
    if (noteMesh) noteMesh->OwnMaterial()->SetColor(value);
    if (colorSwapIcon) colorSwapIcon->SetColor(value);
}

void StickyNote::SetSize(Size value) {
    // The limit is the length of scales, so a size without an entry changes neither the member nor
    // the card. With the default list, value 1 scales the card to 0.22.
    if (int(value) < 0 || int(value) >= int(scales.size())) return;
    size = value;
    if (noteObjectParent) noteObjectParent->SetLocalScale(scales[int(value)]);
}

void StickyNote::ChangeText(const std::string& noteContent) {
    if (textObject) textObject->SetText(noteContent);
}

void StickyNote::Restore() {
    SetColor(color);
    SetSize(size);
}

void StickyNote::NoteTextChanged() {
    const std::string& text = noteText;
    // An empty value leaves the previous text on the card.
    if (!text.empty()) ChangeText(text);
}

void StickyNote::NoteColorChanged() {
    SetColor(noteColor);
}

void StickyNote::NoteSizeChanged() {
    const std::uint32_t value = noteSize;
    // The number arrives over the network, so it is checked before it becomes a Size; SetSize then
    // checks it against the scales.
    if (value <= std::uint32_t(Size::large)) SetSize(static_cast<Size>(value));
}

}  // namespace Quendral::Orvane
