/*
 * Keeps small indicator widgets in step with state held elsewhere: the chat's visibility, the
 * session connection, a shared flag and the offline setting. The first three subscribe to an event
 * and, when it fires, repaint icons, colours or labels; the offline setting is read a single time
 * at start. Only the chat button also writes back, passing a press to ChatController and then
 * redrawing from what the controller reports. Scene references are tested before use, so a widget
 * with some of them unset still updates the rest.
 */
#include "social/chat/ChatDisplays.h"

#include "engine/scene/Search.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "rooms/OrvaneConfig.h"
#include "rooms/lifecycle/SessionConnectionManager.h"
#include "shell/input/HotkeyManager.h"
#include "social/chat/ChatController.h"

namespace Orvane {

// The label is not registered here; OnStart looks it up among the children, inactive ones
// included.
void ChatNotificationDisplay::Describe(Type<ChatNotificationDisplay>& type) {
    type.Field("toggleButton", &ChatNotificationDisplay::toggleButton);
    type.Field("activeIcon", &ChatNotificationDisplay::activeIcon);
    type.Field("inactiveIcon", &ChatNotificationDisplay::inactiveIcon);
    type.Field("activeText", &ChatNotificationDisplay::activeText);
    type.Field("inactiveText", &ChatNotificationDisplay::inactiveText);
    type.Operation("OnToggleButton", &ChatNotificationDisplay::OnToggleButton);
    type.Operation("UpdateDisplayExternal", &ChatNotificationDisplay::UpdateDisplayExternal);
}

void ChatNotificationDisplay::OnStart() {
    label = GetComponentInChildren<ui::Text>(Inactive::Include);
    Init();
    // This subscription must last while the object is inactive, because the same event switches
    // the object back on when the chat connects.
    if (const auto chat = ChatController::Instance())
        chat->ChatConnected.Subscribe(this, &ChatNotificationDisplay::OnChatConnected);
    if (const auto hotkeys = HotkeyManager::Instance())
        hotkeys->OnToggleChatDown.Subscribe(this, &ChatNotificationDisplay::UpdateDisplayExternal);
    if (toggleButton) toggleButton->OnValueChanged.Subscribe(this, &ChatNotificationDisplay::OnToggleButton);
    // It starts shown so that it can subscribe; until the chat connects there is nothing to open.
    if (const auto chat = ChatController::Instance(); !chat || !chat->IsConnected()) Owner().SetActive(false);
}

void ChatNotificationDisplay::OnDestroy() {
    if (const auto hotkeys = HotkeyManager::Instance()) hotkeys->OnToggleChatDown.UnsubscribeAll(this);
    if (toggleButton) toggleButton->OnValueChanged.UnsubscribeAll(this);
}

void ChatNotificationDisplay::Init() {
    if (label) label->SetPhrase(activeText);
    UpdateDisplay();
}

// A missing controller counts as a closed chat. With the chat open, activeIcon shows, inactiveIcon
// hides and the label reads inactiveText; the label is thus the reverse of the icons, since it
// names the next press.
void ChatNotificationDisplay::UpdateDisplay() {
    const auto chat = ChatController::Instance();
    const bool visible = chat && chat->ChatVisible();
    if (activeIcon) activeIcon->Owner().SetActive(visible);
    if (inactiveIcon) inactiveIcon->Owner().SetActive(!visible);
    if (label) label->SetPhrase(visible ? inactiveText : activeText);
}

// The display is redrawn from ChatVisible() rather than from the toggle's state, so it shows what
// the controller actually holds after the request.
void ChatNotificationDisplay::OnToggleButton(bool state) {
    if (const auto chat = ChatController::Instance()) chat->ChatVisible(state);
    UpdateDisplay();
}

void ChatNotificationDisplay::UpdateDisplayExternal() {
    const auto chat = ChatController::Instance();
    // Setting the toggle without notification keeps this sync from firing OnValueChanged, which
    // would run OnToggleButton and send the value back to the controller as if the user had
    // pressed.
    if (const auto toggle = GetComponent<ui::Toggle>(); toggle && chat)
        toggle->SetIsOnWithoutNotify(chat->ChatVisible());
    UpdateDisplay();
}

void ChatNotificationDisplay::OnChatConnected(bool isConnected) {
    Owner().SetActive(isConnected);
}

void ConnectionStateDisplay::Describe(Type<ConnectionStateDisplay>& type) {
    type.Field("onlineParent", &ConnectionStateDisplay::onlineParent);
    type.Field("offlineParent", &ConnectionStateDisplay::offlineParent);
    type.Operation("ToggleImage", &ConnectionStateDisplay::ToggleImage);
}

void ConnectionStateDisplay::OnStart() {
    if (const auto connector = FindFirst<SessionConnectionManager>(Inactive::Include))
        connector->OnConnectionStatusChanged.Subscribe(this, &ConnectionStateDisplay::UpdateDisplay);
    UpdateDisplay();
}

void ConnectionStateDisplay::OnDestroy() {
    if (const auto connector = FindFirst<SessionConnectionManager>(Inactive::Include))
        connector->OnConnectionStatusChanged.UnsubscribeAll(this);
}

// Reads the current connection state on each call, so start, enabling and the change event can
// share this path.
void ConnectionStateDisplay::UpdateDisplay() {
    ToggleImage(SessionConnectionManager::IsConnectedToServer());
}

void ConnectionStateDisplay::ToggleImage(bool isOnline) {
    // Without a shared session, alpha 0 makes both icons invisible while the object itself stays
    // active. The group is added on first use if the object has none.
    Owner().GetOrAddComponent<ui::Group>()->alpha = SessionConnectionManager::HasSharedSession() ? 1.f : 0.f;
    if (onlineParent) onlineParent->SetActive(isOnline);
    if (offlineParent) offlineParent->SetActive(!isOnline);
}

void BoolVarToggleDisplay::Describe(Type<BoolVarToggleDisplay>& type) {
    type.Field("boolVar", &BoolVarToggleDisplay::boolVar);
    type.Field("icon", &BoolVarToggleDisplay::icon);
    type.Field("activeColor", &BoolVarToggleDisplay::activeColor);
    type.Field("inActiveColor", &BoolVarToggleDisplay::inActiveColor);
    type.Operation("UpdateDisplay", &BoolVarToggleDisplay::UpdateDisplay);
}

void BoolVarToggleDisplay::OnStart() {
    if (icon)
        if (const auto first = icon->GetComponentInChildren<ui::Image>(Inactive::Include))
            first->SetColor(inActiveColor);
    // An unset flag is drawn as false, giving inActiveColor.
    UpdateDisplay(boolVar && boolVar->Value());
}

// Paired with OnDisable, so the flag's changes reach this object only while it is enabled.
void BoolVarToggleDisplay::OnEnable() {
    if (boolVar) boolVar->onValueChanged.Subscribe(this, &BoolVarToggleDisplay::OnValueChanged);
}

void BoolVarToggleDisplay::OnDisable() {
    if (boolVar) boolVar->onValueChanged.UnsubscribeAll(this);
}

void BoolVarToggleDisplay::UpdateDisplay(bool isActive) {
    if (icon) icon->SetColor(isActive ? activeColor : inActiveColor);
}

void SetOnlineOfflineToggleGroup::Describe(Type<SetOnlineOfflineToggleGroup>& type) {
    type.Field("toggleOffline", &SetOnlineOfflineToggleGroup::toggleOffline);
    type.Field("toggleOnline", &SetOnlineOfflineToggleGroup::toggleOnline);
    type.Field("seminarButton", &SetOnlineOfflineToggleGroup::seminarButton);
    type.Field("sessionList", &SetOnlineOfflineToggleGroup::sessionList);
}

// In offline mode toggleOffline is on, toggleOnline is off, and both the seminar button and the
// session list are hidden; online reverses all four. The toggles are set without notification, so
// showing the configured mode does not count as choosing it.
void SetOnlineOfflineToggleGroup::OnStart() {
    const bool offline = OrvaneConfig::OfflineMode();
    if (toggleOffline) toggleOffline->SetIsOnWithoutNotify(offline);
    if (toggleOnline) toggleOnline->SetIsOnWithoutNotify(!offline);
    if (seminarButton) seminarButton->SetActive(!offline);
    if (sessionList) sessionList->SetActive(!offline);
}

}  // namespace Orvane
