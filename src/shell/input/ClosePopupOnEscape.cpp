/*
 * While its object is enabled, the menu key is off and the close-popup event hides the object;
 * hiding it runs OnDisable, which ends the subscription and switches the menu key on again.
 */
#include "shell/input/ClosePopupOnEscape.h"

#include "shell/input/HotkeyManager.h"

namespace Orvane {

void ClosePopupOnEscape::OnEnable() {
    const auto hotkeys = HotkeyManager::Instance();
    if (!hotkeys) return;
    hotkeys->DisableMenuHotkey();
    hotkeys->DisableClosePopupHotkey();
    hotkeys->OnClosePopup.Subscribe(this, [this] { Owner().SetActive(false); });
}

void ClosePopupOnEscape::OnDisable() {
    const auto hotkeys = HotkeyManager::Instance();
    if (!hotkeys) return;
    hotkeys->OnClosePopup.UnsubscribeAll(this);
    hotkeys->EnableMenuHotkey();
    hotkeys->EnableClosePopupHotkey();
}

}  // namespace Orvane
