/*
 * Asks the user for one line of text, through a desktop panel or, when XR is active and a keyboard
 * is assigned, through the virtual keyboard. Opening stores the callbacks, switches the hotkeys
 * off and picks one of the two. The answer comes back by button, by key or by keyboard event, and
 * each route closes the prompt before it hands over the text, so a callback may open the next
 * prompt at once. Typed text reaches the log only as asterisks.
 */
#include "shell/dialogs/ModalInputDialog.h"

#include "engine/input/Input.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"
#include "engine/ui/widgets/TextField.h"
#include "engine/xr/Xr.h"
#include "shell/input/HotkeyManager.h"

namespace Orvane {

// One asterisk per character, not per byte: "né" takes three bytes in UTF-8 but gives "**". The
// length of the text remains visible.
std::string MaskedText(std::string_view text) {
    return std::string(Utf8::Length(text), '*');
}

void ModalInputDialog::Describe(Type<ModalInputDialog>& type) {
    type.Field("desktopDialog", &ModalInputDialog::desktopDialog).Required();
    type.Field("cancelButton", &ModalInputDialog::cancelButton);
    type.Field("inputField", &ModalInputDialog::inputField).Required();
    type.Field("xrKeyboard", &ModalInputDialog::xrKeyboard);
    type.Field("titleText", &ModalInputDialog::titleText);
    type.Operation("OnOK", &ModalInputDialog::OnOK);
    // OnCancel is overloaded, so the lambda picks the version without arguments.
    type.Operation("OnCancel", +[](ModalInputDialog& self) { self.OnCancel(); });
    type.Operation("OnEndEdit", &ModalInputDialog::OnEndEdit);
}

void ModalInputDialog::OnStart() {
    if (xrKeyboard) xrKeyboard->Hide();
    desktopDialog->SetActive(false);
}

bool ModalInputDialog::IsOpen() const {
    return desktopDialog->ActiveSelf() || (xrKeyboard && xrKeyboard->IsShown() && inVR);
}

void ModalInputDialog::OpenInputDialog(std::string placeholderText, Callback callbackOnOK, Callback callbackOnCancel,
                                       std::string currentText, bool allowCancel) {
    this->callbackOnOK = std::move(callbackOnOK);
    this->callbackOnCancel = std::move(callbackOnCancel);
    this->allowCancel = allowCancel;
    if (const auto hotkeys = HotkeyManager::Instance()) hotkeys->DisableHotkeysAndRig();
    if (cancelButton) cancelButton->SetActive(allowCancel);

    // Decided once per opening and kept, so that CloseDialog takes down what was shown even if XR
    // starts or stops in between.
    inVR = Xr::IsActive() && xrKeyboard;
    if (!inVR) {
        desktopDialog->SetActive(true);
        inputField->SetTextWithoutNotify(currentText);
        inputField->SetPlaceholder(placeholderText);
        if (titleText) titleText->SetText(placeholderText);
        StartRoutine(SelectFieldSoon());
        return;
    }
    xrKeyboard->Show();
    xrKeyboard->SetPlaceholder(placeholderText);
    if (!currentText.empty()) xrKeyboard->SetText(currentText);
    xrKeyboard->Restart();
    // Removed before subscribing again, so that reopening an unanswered prompt does not deliver
    // one confirmation twice.
    xrKeyboard->OnConfirm.Unsubscribe(confirmSubscription);
    confirmSubscription = xrKeyboard->OnConfirm.Subscribe(this, &ModalInputDialog::OnConfirm);
    // Dropped even when cancelling is not allowed. Otherwise a subscription from an earlier prompt
    // could still cancel this one.
    xrKeyboard->OnCancel.Unsubscribe(cancelSubscription);
    cancelSubscription = 0;
    if (allowCancel) {
        cancelSubscription = xrKeyboard->OnCancel.Subscribe(this, [this](const std::string& text) { OnCancel(text); });
    }
}

Routine ModalInputDialog::SelectFieldSoon() {
    co_await Seconds(0.02);
    // The caret is moved behind any prefilled text, so typing continues it.
    inputField->MoveCaretToEnd();
    inputField->Select();
}

// Affects the desktop field only, and stays in force for later prompts until it is set again.
void ModalInputDialog::SetInputType(ui::ContentType contentType) {
    inputField->contentType = contentType;
}

void ModalInputDialog::CloseDialog() {
    if (const auto hotkeys = HotkeyManager::Instance()) hotkeys->EnableHotkeysAndRig();
    if (!inVR) {
        desktopDialog->SetActive(false);
        return;
    }
    xrKeyboard->OnConfirm.Unsubscribe(confirmSubscription);
    xrKeyboard->OnCancel.Unsubscribe(cancelSubscription);
    // Zeroed so that the next opening does not try to remove ids that are already gone.
    confirmSubscription = cancelSubscription = 0;
    xrKeyboard->Hide();
}

// Called after CloseDialog. In the other order, a prompt opened by the callback would be closed
// right away. An empty callback is skipped.
void ModalInputDialog::Finish(const Callback& callback, const std::string& text) {
    // A copy, because the call may open the prompt again.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const Callback call = callback;
    if (call) call(text);
}

void ModalInputDialog::OnOK() {
    // Read before closing and before the callback, which may open the prompt again and replace the
    // field's text.
    const std::string text = inputField->GetText();
    Log::Info("OnOK, text is: {}", MaskedText(text));
    CloseDialog();
    Finish(callbackOnOK, text);
}

void ModalInputDialog::OnCancel() {
    const std::string text = inputField->GetText();
    Log::Info("OnCancel");
    CloseDialog();
    Finish(callbackOnCancel, text);
}

void ModalInputDialog::OnEndEdit(const std::string& /*text*/) {
    // Hiding the panel can itself end the edit. By then the prompt has been answered, and this
    // check stops a second answer.
    if (!desktopDialog->ActiveSelf()) return;
    const std::string text = inputField->GetText();
    // Editing also ends when the field merely loses focus, so the key decides: Enter confirms,
    // Escape cancels if allowed, and anything else leaves the prompt open.
    if (Input::KeyDown(Key::Return) || Input::KeyDown(Key::KeypadEnter)) {
        CloseDialog();
        Log::Info("OnEndEdit Enter, text: {}", MaskedText(text));
        Finish(callbackOnOK, text);
    } else if (Input::KeyDown(Key::Escape) && allowCancel) {
        CloseDialog();
        Log::Info("OnEndEdit Escape, text: {}", MaskedText(text));
        Finish(callbackOnCancel, text);
    } else if (Input::KeyDown(Key::Escape)) {
        // A prompt that must be answered keeps the focus, so that Enter still reaches it.
        inputField->Select();
    }
}

void ModalInputDialog::OnConfirm(const std::string& text) {
    CloseDialog();
    Log::Info("OnConfirm, text: {}", MaskedText(text));
    Finish(callbackOnOK, text);
}

// The virtual keyboard's route, which brings its own text; the version without arguments reads the
// desktop field.
void ModalInputDialog::OnCancel(const std::string& text) {
    Log::Info("OnCancel, text: {}", MaskedText(text));
    CloseDialog();
    Finish(callbackOnCancel, text);
}

}  // namespace Orvane
