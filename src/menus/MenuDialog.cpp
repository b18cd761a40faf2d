/*
 * Runs one dialog that four kinds of question share: a confirmation, a switch, a list and a line
 * of text. Each Ask method first calls Open, which wipes the callbacks and puts every part back to
 * a neutral state, and then turns on its own widget and sets its callbacks; in any other order
 * Open would undo that work. Confirm and Cancel take the callback out of its member, close the
 * dialog and only then run it, so a callback may ask the next question.
 */
#include "menus/MenuDialog.h"

#include "engine/scene/Search.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"
#include "engine/ui/layout/Box.h"
#include "engine/ui/text/RichText.h"
#include "engine/xr/Xr.h"
#include "rooms/InfoPopup.h"

namespace Orvane {

using Common::InfoPopup;

namespace {

ui::Phrase Localized(std::string text) {
    return InfoPopup::Localized(std::move(text));
}

}  // namespace

void MenuDialog::Describe(Type<MenuDialog>& type) {
    // Only the dialog itself is required. Open tests the other parts before it touches them, but
    // AskToggle, AskChoice and AskText need their own widget to be bound.
    type.Field("dialog", &MenuDialog::dialog).Required();
    type.Field("cancelButton", &MenuDialog::cancelButton);
    type.Field("title", &MenuDialog::title);
    type.Field("description", &MenuDialog::description);
    type.Field("confirmLabel", &MenuDialog::confirmLabel);
    type.Field("cancelLabel", &MenuDialog::cancelLabel);
    type.Field("confirmPlate", &MenuDialog::confirmPlate);
    type.Field("confirmColor", &MenuDialog::confirmColor);
    type.Field("destructiveColor", &MenuDialog::destructiveColor);
    type.Field("field", &MenuDialog::field);
    type.Field("toggle", &MenuDialog::toggle);
    type.Field("toggleLabel", &MenuDialog::toggleLabel);
    type.Field("dropdown", &MenuDialog::dropdown);
    type.Operation("Confirm", &MenuDialog::Confirm);
    type.Operation("Cancel", &MenuDialog::Cancel);
}

void MenuDialog::OnCreate() {
    // Typing can turn "OK" on and off while a required answer is open; for other questions
    // MayConfirm stays true.
    if (field) field->OnValueChanged.Subscribe(this, [this](const std::string&) { UpdateConfirm(); });
}

// The field is read only when an answer is required, and AskText alone sets that, so dialogs
// without a field never reach it. A text of two blanks trims to nothing and gives false; " a "
// gives true.
bool MenuDialog::MayConfirm() const {
    return !answerRequired || !Trim(field->GetText()).empty();
}

void MenuDialog::UpdateConfirm() {
    if (!confirmPlate) return;
    if (const Ref<ui::Button> confirm = confirmPlate->GetComponent<ui::Button>())
        confirm->SetInteractable(MayConfirm());
}

void MenuDialog::Open(std::string titleText, std::string descriptionText, std::string cancelText,
                      std::string confirmText) {
    // A question that is still open is dropped silently: its cancel callback is not called.
    onConfirm = onCancel = nullptr;
    answerRequired = false;
    // Must follow the reset of answerRequired, or "OK" would stay off after a required text
    // question that was left empty.
    UpdateConfirm();
    if (title) title->SetPhrase(Localized(std::move(titleText)));
    if (description) {
        description->SetPhrase(Localized(std::move(descriptionText)));
        // The questions with a widget hide the description, so it has to be turned on again here.
        // The same goes for the confirm colour and the cancel button below.
        description->Owner().SetActive(true);
    }
    if (cancelLabel) cancelLabel->SetPhrase(Localized(std::move(cancelText)));
    if (confirmLabel) confirmLabel->SetPhrase(Localized(std::move(confirmText)));
    if (confirmPlate) confirmPlate->color = confirmColor;
    if (cancelButton) cancelButton->SetActive(true);
    for (Component* part : std::initializer_list<Component*>{field.Get(), toggle.Get(), dropdown.Get()}) {
        if (part) part->Owner().SetActive(false);
    }
    CoverOpenPanel();
    dialog->SetActive(true);
}

// Takes the size of the one active sibling with the largest area, not the largest width and height
// separately: of 400 by 300 (120000) and 600 by 150 (90000), the scrim becomes 400 by 300. The
// dialog itself, inactive siblings and those without a box don't count. If none has a size, the
// scrim keeps the one it had.
void MenuDialog::CoverOpenPanel() {
    const Ref<ui::Box> scrim = dialog->GetComponent<ui::Box>();
    const Ref<SceneObject> parent = dialog->Parent();
    if (!scrim || !parent) return;
    Vec2 largest;
    for (const Ref<SceneObject>& sibling : parent->Children()) {
        const Ref<ui::Box> box = sibling->GetComponent<ui::Box>();
        if (sibling == dialog || !sibling->ActiveSelf() || !box) continue;
        if (const Vec2 size = box->Size(); size.x * size.y > largest.x * largest.y) largest = size;
    }
    if (largest.x <= 0 || largest.y <= 0) return;
    scrim->anchor = ui::Anchor::Center;
    scrim->width = largest.x;
    scrim->height = largest.y;
}

void MenuDialog::AskConfirm(std::string titleText, std::string descriptionText, std::string cancelText,
                            std::string confirmText, Delegate<void()> onOK, Delegate<void()> cancelled,
                            Consequence consequence) {
    Open(std::move(titleText), std::move(descriptionText), std::move(cancelText), std::move(confirmText));
    // Comes after Open, which sets the plate back to confirmColor.
    if (confirmPlate && consequence == Consequence::Destructive) confirmPlate->color = destructiveColor;
    onConfirm = [onOK] { onOK(); };
    // Only this kind of question sets onCancel; for the others it stays null from Open, and
    // cancelling just closes the dialog.
    onCancel = [cancelled] { cancelled(); };
}

void MenuDialog::AskToggle(std::string titleText, std::string toggleText, bool toggleDefault, std::string cancelText,
                           std::string confirmText, Delegate<void(bool)> onOK) {
    Open(std::move(titleText), "", std::move(cancelText), std::move(confirmText));
    if (description) description->Owner().SetActive(false);
    toggle->Owner().SetActive(true);
    toggle->SetIsOnWithoutNotify(toggleDefault);
    if (toggleLabel) toggleLabel->SetPhrase(Localized(std::move(toggleText)));
    // The switch is read when the user confirms, not now, so the callback gets the final state.
    onConfirm = [this, onOK] { onOK(toggle->IsOn()); };
}

void MenuDialog::AskChoice(std::string titleText, const std::vector<std::string>& options, int selected,
                           std::string cancelText, std::string confirmText, Delegate<void(int)> onOK) {
    Open(std::move(titleText), "", std::move(cancelText), std::move(confirmText));
    if (description) description->Owner().SetActive(false);
    dropdown->Owner().SetActive(true);
    dropdown->ClearOptions();
    // The options are passed on as literals and don't go through Localized, unlike the title and
    // the button texts.
    for (const std::string& option : options) dropdown->AddOption({.text = ui::Literal(option)});
    dropdown->SetValueWithoutNotify(selected);
    onConfirm = [this, onOK] { onOK(dropdown->Value()); };
}

void MenuDialog::AskText(std::string placeholder, std::string text, bool allowCancel,
                         Delegate<void(const std::string&)> onOK, Answer answer) {
    // Resolved to plain text first, so that the dots are cut from the translated wording.
    // "Name..." gives the title "Name", while the field keeps "Name..." as its placeholder.
    placeholder = Localized(std::move(placeholder)).Resolve();
    std::string title = placeholder;
    while (title.ends_with('.')) title.pop_back();
    Open(std::move(title), "", "Abbrechen", "OK");
    if (description) description->Owner().SetActive(false);
    // Hiding the button also makes Cancel do nothing, so the question can then only be confirmed.
    if (cancelButton) cancelButton->SetActive(allowCancel);
    field->Owner().SetActive(true);
    field->SetPlaceholder(std::move(placeholder));
    field->SetTextWithoutNotify(std::move(text));
    // Set after Open, which clears it, and after the text is in the field, because UpdateConfirm
    // judges both: a required answer that starts empty has "OK" off from the beginning.
    answerRequired = answer == Answer::Required;
    UpdateConfirm();
    field->Select();
    // A headset has no keys to type with: the keyboard in the world opens at once.
    if (Xr::IsActive()) {
        if (const auto keyboard = FindFirst<ui::VirtualKeyboard>(Inactive::Include)) keyboard->Edit(*field);
    }
    onConfirm = [this, onOK] { onOK(field->GetText()); };
}

void MenuDialog::Confirm() {
    if (!MayConfirm()) return;  // Enter in an empty field that needs an answer.
    CloseKeyboard();
    // Emptying the member first means that a second press finds nothing to call, and that a
    // question asked from within the callback keeps the callbacks it sets.
    const auto call = std::exchange(onConfirm, nullptr);
    onCancel = nullptr;
    dialog->SetActive(false);
    if (call) call();
}

void MenuDialog::Cancel() {
    if (cancelButton && !cancelButton->ActiveSelf()) return;
    const auto call = std::exchange(onCancel, nullptr);
    onConfirm = nullptr;
    CloseKeyboard();
    dialog->SetActive(false);
    if (call) call();
}

// The keyboard in the world goes with the question, however it was answered.
void MenuDialog::CloseKeyboard() {
    // The field's own active flag tells that the last question was one for text; Open turns it off
    // for the others.
    if (!field || !field->Owner().ActiveSelf()) return;
    const auto keyboard = FindFirst<ui::VirtualKeyboard>(Inactive::Include);
    if (keyboard && keyboard->IsShown() && keyboard->IsEditingField()) keyboard->Hide();
}

}  // namespace Orvane
