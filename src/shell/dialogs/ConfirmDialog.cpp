/*
 * Shows one shared dialog in four variants: player, object, dropdown and toggle. Each public
 * opening function first drops the previous request's callbacks, stores its own and then calls
 * Open, which saves the surrounding state, sets up the widgets and switches the hotkeys off where
 * needed. The buttons lead to OnOK or OnCancel, which run the callback while the dialog is still
 * open and then close it. A counter of openings tells them whether the callback has asked a new
 * question, in which case the dialog stays up. Close restores the menus and hotkeys from the state
 * saved at the first opening.
 */
#include "shell/dialogs/ConfirmDialog.h"

#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Toggle.h"
#include "rooms/InfoPopup.h"
#include "shell/input/HotkeyManager.h"
#include "shell/menu/PlayerMenu.h"

namespace Quendral::Orvane {

using ::Orvane::HotkeyManager;

namespace {

// The texts are the system's own, and are shown in the user's language where the messages table has them.
ui::Phrase Localized(const std::string& text) {
    return ::Orvane::Common::InfoPopup::Localized(text);
}

// Searches inactive children too, so the label is set even while the dialog is hidden. A button
// without a text child keeps its look.
void SetLabel(ui::Button* button, const std::string& text) {
    if (!button) return;
    if (const auto label = button->GetComponentInChildren<ui::Text>(Inactive::Include))
        label->SetPhrase(Localized(text));
}

}  // namespace

void ConfirmDialog::Describe(Type<ConfirmDialog>& type) {
    type.Field("confirmDialogUI", &ConfirmDialog::confirmDialogUI).Required();
    type.Field("titleObject", &ConfirmDialog::titleObject);
    type.Field("textObject", &ConfirmDialog::textObject);
    type.Field("blockingPanel", &ConfirmDialog::blockingPanel);
    type.Field("cancelButton", &ConfirmDialog::cancelButton);
    type.Field("confirmButton", &ConfirmDialog::confirmButton);
    type.Field("blockingColor", &ConfirmDialog::blockingColor);
    type.Field("backgroundAlpha", &ConfirmDialog::backgroundAlpha);
    type.Field("dropdown", &ConfirmDialog::dropdown);
    type.Field("toggleOption", &ConfirmDialog::toggleOption);
    type.Field("toggleText", &ConfirmDialog::toggleText);
    type.Operation("OnOK", &ConfirmDialog::OnOK);
    type.Operation("OnCancel", &ConfirmDialog::OnCancel);
}

void ConfirmDialog::OnCreate() {
    // A start menu above the dialog in the hierarchy is preferred; the search of the whole scene
    // is the fallback.
    startMenuUI = GetComponentInParent<::Orvane::IStartMenuPage>(Inactive::Include);
    if (!startMenuUI) startMenuUI = ::Orvane::FindCollaborator<::Orvane::IStartMenuPage>();
    playerMenu = FindFirst<::Orvane::PlayerMenu>(Inactive::Include);
    if (confirmButton) okSubscription = confirmButton->OnClick.Subscribe(this, &ConfirmDialog::OnOK);
    if (cancelButton) cancelSubscription = cancelButton->OnClick.Subscribe(this, &ConfirmDialog::OnCancel);
}

// The buttons may outlive the dialog, so their subscriptions to it are removed by the ids kept
// from OnCreate.
void ConfirmDialog::OnDestroy() {
    if (confirmButton) confirmButton->OnClick.Unsubscribe(okSubscription);
    if (cancelButton) cancelButton->OnClick.Unsubscribe(cancelSubscription);
}

void ConfirmDialog::OpenPlayerConfirmDialog(std::string descriptionText, std::string cancelButtonLabel,
                                            std::string confirmButtonLabel, Callback callbackOnOK,
                                            Callback callbackOnCancel, bool hasBackground, std::string titleText) {
    // Clearing comes first because the variants store different callbacks. Without it, the index
    // callbacks of a replaced dropdown request would still fire when this request is answered.
    ClearCallbacks();
    this->callbackOnOK = std::move(callbackOnOK);
    this->callbackOnCancel = std::move(callbackOnCancel);
    Open(Variant::Player, descriptionText, cancelButtonLabel, confirmButtonLabel, titleText, hasBackground, true);
}

void ConfirmDialog::OpenObjectConfirmDialog(std::string descriptionText, std::string cancelButtonLabel,
                                            std::string confirmButtonLabel, Callback callbackOnOK,
                                            Callback callbackOnCancel, bool hasBackground, std::string titleText,
                                            bool lockMovement) {
    ClearCallbacks();
    this->callbackOnOK = std::move(callbackOnOK);
    this->callbackOnCancel = std::move(callbackOnCancel);
    // The only variant that passes the caller's lockMovement on; the others always ask for the
    // lock.
    Open(Variant::Object, descriptionText, cancelButtonLabel, confirmButtonLabel, titleText, hasBackground,
         lockMovement);
}

void ConfirmDialog::OpenDropdownDialog(std::string descriptionText, std::string cancelButtonLabel,
                                       std::string confirmButtonLabel, IndexCallback callbackBoolOnOK,
                                       IndexCallback callbackBoolOnCancel, const std::vector<std::string>& options,
                                       int selected, bool hasBackground, std::string titleText) {
    ClearCallbacks();
    dropdownCallbackOnOK = std::move(callbackBoolOnOK);
    dropdownCallbackOnCancel = std::move(callbackBoolOnCancel);
    if (dropdown) {
        // Emptied first so that the choices of an earlier request do not remain in front of the
        // new ones. The value is set last, when the options it refers to exist, and without
        // raising a change event.
        dropdown->SetOptions({});
        dropdown->AddOptions(options);
        dropdown->SetValueWithoutNotify(selected);
    }
    Open(Variant::Dropdown, descriptionText, cancelButtonLabel, confirmButtonLabel, titleText, hasBackground, true);
}

void ConfirmDialog::OpenToggleConfirmDialog(FlagCallback callbackBoolOnOK, Callback callbackOnCancel,
                                            bool hasBackground, bool toggleDefault, std::string titleText,
                                            std::string descriptionText, std::string toggleText,
                                            std::string confirmButtonLabel, std::string cancelButtonLabel) {
    ClearCallbacks();
    // Wraps the flag callback as a plain one, so OnOK needs no case for the toggle. The check box
    // is read when OK is pressed, not now, and a missing check box counts as false.
    callbackOnOK = {this, [this, onOK = std::move(callbackBoolOnOK)] {
                        if (onOK) onOK(toggleOption && toggleOption->IsOn());
                    }};
    this->callbackOnCancel = std::move(callbackOnCancel);
    if (toggleOption) toggleOption->SetIsOnWithoutNotify(toggleDefault);
    if (this->toggleText) this->toggleText->SetText(toggleText);
    Open(Variant::Toggle, descriptionText, cancelButtonLabel, confirmButtonLabel, titleText, hasBackground, true);
}

void ConfirmDialog::Open(Variant variant, const std::string& description, const std::string& cancelLabel,
                         const std::string& confirmLabel, const std::string& title, bool hasBackground,
                         bool lockMovement) {
    // Counted on every opening, also while open, since OnOK and OnCancel compare it to notice a
    // request made from inside a callback.
    ++openings;
    // Opened again while open, it keeps what the first opening saved; else the second would save the state that
    // the first one made, and closing would leave keys and walking off.
    const bool alreadyOpen = IsOpen();
    // Looked up again because the menus may not have existed yet when the dialog was created.
    if (!playerMenu) playerMenu = FindFirst<::Orvane::PlayerMenu>(Inactive::Include);
    if (!startMenuUI) startMenuUI = ::Orvane::FindCollaborator<::Orvane::IStartMenuPage>();
    if (!alreadyOpen) {
        // Only the player variant closes menus, so for the others both flags stay false and Close
        // reopens nothing.
        wasStartMenuOpen = wasPlayerMenuOpen = false;
        if (variant == Variant::Player) {
            wasStartMenuOpen = startMenuUI && startMenuUI->IsMainMenuOpen();
            wasPlayerMenuOpen = playerMenu && playerMenu->MenuIsOpen();
        }
    }
    if (variant == Variant::Player) {
        if (startMenuUI) startMenuUI->CloseMainMenu();
        if (playerMenu) playerMenu->Close();
    }

    SetLabel(cancelButton.Get(), cancelLabel);
    SetLabel(confirmButton.Get(), confirmLabel);
    if (titleObject) titleObject->SetPhrase(Localized(title.empty() ? " " : title));
    if (textObject) {
        textObject->SetPhrase(Localized(description.empty() ? " " : description));
        // The dropdown takes the place of the description. The widgets of the other variants are
        // switched off here as well, since an earlier request may have left them on.
        textObject->Owner().SetActive(variant != Variant::Dropdown);
    }
    if (dropdown) dropdown->Owner().SetActive(variant == Variant::Dropdown);
    if (toggleOption) toggleOption->Owner().SetActive(variant == Variant::Toggle);
    confirmDialogUI->SetActive(true);
    // Nearly clear still catches the pointer, so nothing behind the dialog can be clicked.
    if (blockingPanel) blockingPanel->SetColor(blockingColor.WithAlpha(hasBackground ? backgroundAlpha : 1.f / 256));

    const auto hotkeys = HotkeyManager::Instance();
    if (alreadyOpen || !hotkeys) return;
    // Remembered so that Close does not switch on hotkeys that were already off before the dialog
    // appeared.
    hotkeysEnabled = hotkeys->enableHotkeys;
    if (hotkeysEnabled && (variant != Variant::Object || lockMovement)) hotkeys->DisableHotkeysAndRig();
}

// The callbacks are copied to locals because they may open the dialog again, which clears the
// members while the call is still running. For example, with openings at 3, a callback that asks a
// follow-up question raises it to 4. The values differ, so the new request keeps its callbacks and
// stays on screen.
void ConfirmDialog::OnOK() {
    const unsigned opening = openings;
    const auto onOK = callbackOnOK;
    const auto onIndex = dropdownCallbackOnOK;
    // Runs before Close on purpose: a follow-up question then finds the dialog open and keeps the
    // menu and hotkey state saved by the first.
    if (onOK) onOK();
    if (onIndex) onIndex(SelectedIndex());
    if (opening != openings) return;  // A callback asked something new.
    ClearCallbacks();
    Close();
}

void ConfirmDialog::OnCancel() {
    Log::Info("OnCancel");
    const unsigned opening = openings;
    // Same pattern as in OnOK: copy, call, compare the counter, and close only if nothing new was
    // asked.
    const auto onCancel = callbackOnCancel;
    const auto onIndex = dropdownCallbackOnCancel;
    if (onCancel) onCancel();
    if (onIndex) onIndex(SelectedIndex());
    if (opening != openings) return;
    ClearCallbacks();
    Close();
}

// The index falls back to 0 when no dropdown is assigned, so the callback is still called.
int ConfirmDialog::SelectedIndex() const {
    return dropdown ? dropdown->Value() : 0;
}

void ConfirmDialog::ClearCallbacks() {
    callbackOnOK = callbackOnCancel = {};
    dropdownCallbackOnOK = dropdownCallbackOnCancel = {};
}

// Callers clear the callbacks first, so a second press of a button after closing finds none to
// run.
void ConfirmDialog::Close() {
    confirmDialogUI->SetActive(false);
    if (hotkeysEnabled) {
        if (const auto hotkeys = HotkeyManager::Instance()) hotkeys->EnableHotkeysAndRig();
    }
    if (wasStartMenuOpen && startMenuUI) startMenuUI->OpenMainMenu();
    if (wasPlayerMenuOpen && playerMenu) playerMenu->Open();
    // Reset so that the menus are reopened once per request.
    wasStartMenuOpen = wasPlayerMenuOpen = false;
}

}  // namespace Quendral::Orvane
