/*
 * Runs a room's text chat for two interfaces, the desktop overlay and the page in the VR menu,
 * over one chat client. A loaded room leads to InitChat, which creates the client; OnFrame then
 * services it, and results come back through callbacks such as OnConnected and OnGetMessages.
 * Typed text passes through OnChatMessageChanged into currentChat, where a leading address can
 * pick a private receiver, and SubmitChat sends it. isDesktopInitialized and isVRInitialized
 * decide which panel is live, chatVisible holds what the user asked for, and isConnected lets the
 * client be serviced.
 */
#include "social/chat/ChatController.h"

#include "backend/RoomLoadingHelper.h"
#include "engine/audio/AudioSource.h"
#include "engine/chat/ChatAccess.h"
#include "engine/input/Input.h"
#include "engine/scene/Search.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/keyboard/VirtualKeyboard.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/TextField.h"
#include "presence/players/OrvaneAvatarSync.h"
#include "rooms/InfoPopup.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/players/LocalPlayer.h"
#include "rooms/rigs/XRDesktopSwitching.h"
#include "shell/input/HotkeyManager.h"
#include "shell/menu/PlayerMenu.h"
#include "social/chat/ChatDisplays.h"

namespace Orvane {
namespace {

using MovementOptions = HotkeyManager::MovementOptions;

/// The system's own German text in the user's language, where the messages table has it.
std::string Localized(const char* text) {
    return ::Orvane::Common::InfoPopup::Localized(text).Resolve();
}

/// A line of the history, from a pattern of the messages table.
template <class... Args>
std::string Line(const char* pattern, const Args&... args) {
    // The pattern is known only at run time, so the compiler cannot check it. A translation with
    // more placeholders than there are arguments makes fmt throw; one with fewer silently drops
    // the rest.
    return fmt::format(fmt::runtime(Localized(pattern)), args...);
}

std::string WithoutLineBreaks(std::string text) {
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    return text;
}

std::string EraseAll(std::string text, const std::string& part) {
    // An empty part would be found at every position without anything being erased, and the loop
    // would not end.
    if (part.empty()) return text;
    // The search goes on from the cut, not from the beginning, so a match formed by the cut itself
    // stays: "aabb" without "ab" becomes "ab".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

std::string Lower(std::string text) {
    // The parameter is unsigned because std::tolower is undefined for negative values, which plain
    // char can yield for bytes above 127.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string Rgb(Color color) {
    // Keeps the first six digits, the form that the colour tags in the history patterns take.
    return color.ToHex().substr(0, 6);
}

std::string TimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{:02}:{:02}", local.tm_hour, local.tm_min);
}

Ref<OrvaneAvatarSync> SyncOf(const Ref<OrvanePlayer>& player) {
    // Gives an empty reference both for no player and for a player without the component, so
    // callers need one check.
    return player ? player->GetComponent<OrvaneAvatarSync>() : Ref<OrvaneAvatarSync>();
}

void Show(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void ChatController::Describe(Type<ChatController>& type) {
    type.Field("maxSuggestionCount", &ChatController::maxSuggestionCount);
    type.Field("AllowSelfMessage", &ChatController::AllowSelfMessage);
    type.Field("privateChatSentColor", &ChatController::privateChatSentColor);
    type.Field("privateChatReceivedColor", &ChatController::privateChatReceivedColor);
    type.Field("publicChatReceivedSound", &ChatController::publicChatReceivedSound);
    type.Field("privateChatReceivedSound", &ChatController::privateChatReceivedSound);
    type.Field("userSuggestionPrefab", &ChatController::userSuggestionPrefab);
    type.Field("chatRegion", &ChatController::chatRegion);
    type.Field("chatAppVersion", &ChatController::chatAppVersion);
    type.Field("chatCanvasDesktop", &ChatController::chatCanvasDesktop);
    type.Field("showChatPageVRButton", &ChatController::showChatPageVRButton);
    // Registers one panel's fields under names with the mode at the end, such as
    // "chatWindowDesktop" and "chatWindowVR". `which` picks the panel in the controller and
    // `member` the field in the panel. The accessors capture both by value, since they are used
    // after this function has returned.
    const auto panel = [&](ChatPanel ChatController::* which, const std::string& mode) {
        const auto field = [&](const std::string& name, auto member) {
            type.Property(
                name + mode, [which, member](ChatController& self) { return (self.*which).*member; },
                [which, member](ChatController& self, const auto& value) { (self.*which).*member = value; });
        };
        field("chatWindow", &ChatPanel::window);
        field("closeButton", &ChatPanel::closeButton);
        field("submitButton", &ChatPanel::submitButton);
        field("messageTargetText", &ChatPanel::messageTargetText);
        field("newMessageField", &ChatPanel::newMessageField);
        field("chatHistory", &ChatPanel::chatHistory);
        field("chatContent", &ChatPanel::chatContent);
        field("disablePrivateChatButton", &ChatPanel::disablePrivateChatButton);
        field("newMessageBlob", &ChatPanel::newMessageBlob);
        field("userSuggestionDropdownHolder", &ChatPanel::userSuggestionDropdownHolder);
    };
    panel(&ChatController::desktop, "Desktop");
    panel(&ChatController::vr, "VR");
    type.Operation("OnToggleChatDown", &ChatController::OnToggleChatDown);
    type.Operation("OpenChatPanel", &ChatController::OpenChatPanel);
    type.Operation("CloseChatPanel", &ChatController::CloseChatPanel);
    type.Operation("SubmitChat", &ChatController::SubmitChat);
    type.Operation("OnDisablePrivateChatButton", &ChatController::OnDisablePrivateChatButton);
    type.Operation("OnSwitchToDesktop", &ChatController::OnSwitchToDesktop);
    type.Operation("OnSwitchToVR", &ChatController::OnSwitchToVR);
}

// Creation and start

void ChatController::OnCreate() {
    Singleton::OnCreate();
    // A surplus instance stops here, before it looks anything up or subscribes to the mode switch.
    if (!IsInstance()) return;
    keyboard = FindFirst<ui::VirtualKeyboard>(Inactive::Include);
    playerMenu = FindFirst<PlayerMenu>(Inactive::Include);
    chatNotificationDisplay = FindFirst<ChatNotificationDisplay>(Inactive::Include);
    if (const auto switching = FindFirst<XRDesktopSwitching>(Inactive::Include)) {
        switching->OnSwitchToDesktop.Subscribe(this, &ChatController::OnSwitchToDesktop);
        switching->OnSwitchToVR.Subscribe(this, &ChatController::OnSwitchToVR);
    }
}

void ChatController::OnStart() {
    RoomEvents::OnRoomLoaded().Subscribe(this, &ChatController::InitChat);
    RoomEvents::OnRoomLeft().Subscribe(this, &ChatController::CloseChat);
    if (const auto sounds = FindByName("Message", Inactive::Include)) audioSource = sounds->GetComponent<AudioSource>();
    // The mark for unread messages starts hidden in both modes; the mode chosen next decides which
    // panel gets its listeners.
    SetNewMessageBlob(false);
    if (LocalPlayer::IsVRUSer())
        InitializeVR();
    else
        InitializeDesktop();
}

void ChatController::OnDestroy() {
    if (!IsInstance()) return;
    RoomEvents::OnRoomLoaded().UnsubscribeAll(this);
    RoomEvents::OnRoomLeft().UnsubscribeAll(this);
    if (LocalPlayer::IsVRUSer())
        RemoveListenerVR();
    else
        RemoveListenerDesktop();
}

void ChatController::InitializeDesktop() {
    Log::Info("Initialize Desktop Chat");
    AddListenerDesktop();
    // Two objects decide whether the desktop chat is seen: the canvas follows the user's wish and
    // starts closed, the window inside follows the connection. OnConnected shows the window if the
    // service is not ready yet.
    Show(chatCanvasDesktop, false);
    Show(desktop.window, IsServiceConnected());
    // From here on LivePanels includes the desktop, so lines, placeholders and suggestions reach
    // it.
    isDesktopInitialized = true;
}

void ChatController::InitializeVR() {
    Log::Info("Initialize VR Chat");
    AddListenerVR();
    // A switch after connecting finds the window of the other mode still closed.
    Show(vr.window, IsServiceConnected());
    isVRInitialized = true;
}

void ChatController::AddListenerDesktop() {
    Log::Info("AddListenerDesktop");
    // Deselecting matters on the desktop because it gives back the hotkeys and movement that
    // selecting the field took away.
    if (const auto& field = desktop.newMessageField) {
        field->OnSelected.Subscribe(this, &ChatController::OnSelectMessageField);
        field->OnDeselected.Subscribe(this, &ChatController::OnDeselectMessageField);
        field->OnValueChanged.Subscribe(this, &ChatController::OnChatMessageChanged);
    }
    if (desktop.closeButton) desktop.closeButton->OnClick.Subscribe(this, &ChatController::CloseChatPanel);
    if (desktop.submitButton) desktop.submitButton->OnClick.Subscribe(this, &ChatController::SubmitChat);
    if (desktop.disablePrivateChatButton)
        desktop.disablePrivateChatButton->OnClick.Subscribe(this, &ChatController::OnDisablePrivateChatButton);
    if (const auto hotkeys = HotkeyManager::Instance())
        hotkeys->OnToggleChatDown.Subscribe(this, &ChatController::OnToggleChatDown);
}

void ChatController::AddListenerVR() {
    Log::Info("AddListener VR");
    // No OnDeselected here: in VR the in-world keyboard ends the input, through its confirm and
    // cancel events.
    if (const auto& field = vr.newMessageField) {
        field->OnSelected.Subscribe(this, &ChatController::OnSelectMessageField);
        field->OnValueChanged.Subscribe(this, &ChatController::OnChatMessageChanged);
    }
    if (showChatPageVRButton) showChatPageVRButton->OnClick.Subscribe(this, &ChatController::OpenChatPanel);
    if (vr.submitButton) vr.submitButton->OnClick.Subscribe(this, &ChatController::SubmitChat);
    if (vr.disablePrivateChatButton)
        vr.disablePrivateChatButton->OnClick.Subscribe(this, &ChatController::OnDisablePrivateChatButton);
}

void ChatController::RemoveListenerDesktop() {
    Log::Info("Remove Listener Desktop");
    // Has to mirror AddListenerDesktop. A subscription left behind would act a second time once
    // the user has switched away and back.
    if (const auto& field = desktop.newMessageField) {
        field->OnSelected.UnsubscribeAll(this);
        field->OnDeselected.UnsubscribeAll(this);
        field->OnValueChanged.UnsubscribeAll(this);
    }
    for (const auto& button : {desktop.closeButton, desktop.submitButton, desktop.disablePrivateChatButton})
        if (button) button->OnClick.UnsubscribeAll(this);
    if (const auto hotkeys = HotkeyManager::Instance()) hotkeys->OnToggleChatDown.UnsubscribeAll(this);
}

void ChatController::RemoveListenerVR() {
    Log::Info("Remove Listener VR");
    if (const auto& field = vr.newMessageField) {
        field->OnSelected.UnsubscribeAll(this);
        field->OnValueChanged.UnsubscribeAll(this);
    }
    for (const auto& button : {showChatPageVRButton, vr.submitButton, vr.disablePrivateChatButton})
        if (button) button->OnClick.UnsubscribeAll(this);
}

// The switch also announces the mode that the start chose; listening twice would toggle the chat twice a key press.
void ChatController::OnSwitchToDesktop() {
    if (isDesktopInitialized) return;
    // The old mode is taken down and its flag cleared before the new one is set up, so just one
    // panel is live afterwards. OnSwitchToVR does the same in the other direction.
    RemoveListenerVR();
    isVRInitialized = false;
    InitializeDesktop();
}

void ChatController::OnSwitchToVR() {
    if (isVRInitialized) return;
    RemoveListenerDesktop();
    isDesktopInitialized = false;
    InitializeVR();
}

// Connection

void ChatController::InitChat(const std::string& roomName) {
    Log::Info("Creating Chat client...");
    // Kept for OnConnected, which falls back on it if there is no room controller to ask.
    loadedRoomName = roomName;
    ChatAccess& access = Service<ChatAccess>();
    if (!access.dialer) return Log::Error("The chat has no service to reach");
    // Destroys the previous client first. The assignment below would otherwise build the new one
    // while the old one still existed, both with this object as their listener.
    chatClient.reset();
    chatClient = std::make_unique<ChatClient>(*this, *access.dialer);
    chatClient->SetRegion(chatRegion);
    appIDChat = access.appId;
    const std::string token = access.token ? access.token() : "";
    chatClient->Connect(appIDChat, chatAppVersion,
                        {.userId = localUniqueName(), .token = token, .guestId = access.guestId});
    // Means that an attempt is under way, not that it succeeded: OnFrame services the client only
    // while this is set, so it cannot wait for OnConnected. IsServiceConnected is the check for a
    // finished connection.
    isConnected = true;
}

bool ChatController::IsServiceConnected() const {
    return isConnected && chatClient && chatClient->State() == ChatState::ConnectedToFrontEnd;
}

void ChatController::OnFrame() {
    if (isConnected && chatClient) chatClient->Service();
    // What follows concerns the physical keyboard and the overlay, which exist for the desktop
    // only.
    if (!isDesktopInitialized) return;
    SubmitWithKeyboard();
    MakeWayForTheMenu();
}

// On the desktop the player menu opens over the lower left where the overlay sits, and would be out of reach beneath
// it: the open chat steps aside while the menu is open and comes back when it closes.
void ChatController::MakeWayForTheMenu() {
    const bool menuOpen = playerMenu && playerMenu->MenuIsOpen();
    // The two being equal means the canvas is in the wrong state: shown under an open menu, or
    // hidden with the menu closed. chatVisible itself stays untouched, which is how the chat finds
    // its way back afterwards.
    if (chatVisible && chatCanvasDesktop && chatCanvasDesktop->ActiveSelf() == menuOpen)
        Show(chatCanvasDesktop, !menuOpen);
}

void ChatController::OnConnected() {
    Log::Info("Connected to Chat Server!");
    isConnected = true;
    const auto room = RoomController::instance();
    // The session's name comes first. The loaded room's name serves only if there is no
    // controller; a controller with an empty name leads to the bundle identifier below instead.
    localRoomChannelName = room ? room->GetSessionNetworkRoomName() : loadedRoomName;
    if (localRoomChannelName.empty()) {
        Log::Error("The room chat has no session name; it uses the room's bundle identifier instead");
        if (const auto helper = RoomLoadingHelper::Instance())
            localRoomChannelName = helper->asset_bundle_identifier.value_or("");
    }
    // SubmitChat publishes to this same name, so it has to be settled before subscribing.
    chatClient->Subscribe(localRoomChannelName, 0, -1);
    if (isDesktopInitialized) Show(desktop.window, true);
    if (isVRInitialized) Show(vr.window, true);
    ChatConnected.Raise(true);
}

void ChatController::OnSubscribed(const std::vector<std::string>&, const std::vector<bool>&) {
    Show(desktop.chatHistory, true);
    Show(vr.chatHistory, true);
}

void ChatController::OnDisconnected() {
    Log::Info("Disconnected from Chat Server!");
    // Stops the servicing in OnFrame and makes the toggle, open and close calls return early.
    // chatVisible keeps its value.
    isConnected = false;
    if (isDesktopInitialized) Show(desktop.window, false);
    if (isVRInitialized) Show(vr.window, false);
    ChatConnected.Raise(false);
}

void ChatController::CloseChat() {
    if (!chatClient) return;
    Log::Info("Closing Chat client...");
    chatClient->Disconnect(ChatDisconnectCause::DisconnectByClientLogic);
    isConnected = false;
    // Both histories are emptied, not just the live one, so that no line from this room shows up
    // in the next, whichever mode is used there.
    for (ChatPanel* panel : {&desktop, &vr})
        if (panel->chatContent) panel->chatContent->SetText("");
}

// Showing and hiding

void ChatController::OnToggleChatDown() {
    if (!isConnected) return;
    chatVisible = !chatVisible;
    // The flag is set first because StartMessaging takes no argument and brings the interface in
    // line with chatVisible, for closing as well as for opening.
    StartMessaging();
}

void ChatController::OpenChatPanel() {
    if (!isConnected) return;
    chatVisible = true;
    StartMessaging();
}

void ChatController::CloseChatPanel() {
    if (!isConnected) return;
    chatVisible = false;
    StartMessaging();
    if (chatNotificationDisplay) chatNotificationDisplay->UpdateDisplayExternal();
}

void ChatController::OnOpenPrivateChat(Ref<OrvaneAvatarSync> player) {
    if (isConnected) {
        chatVisible = true;
        StartMessaging();
    }
    // The receiver is chosen even without a connection; only the opening of the chat depends on
    // it.
    SetMessagePrivate(true, player);
}

void ChatController::ChatVisible(bool value) {
    chatVisible = value;
    StartMessaging();
}

void ChatController::StartMessaging() {
    // Opening and closing both count as having seen the messages, so the unread mark goes either
    // way.
    SetNewMessageBlob(false);
    if (isDesktopInitialized) {
        // Asked for while the menu is open, as from a player's row, the chat comes first.
        if (chatVisible && playerMenu && playerMenu->MenuIsOpen()) playerMenu->Close();
        OpenChatOverlay(chatVisible);
        if (chatVisible && desktop.newMessageField) desktop.newMessageField->Select();
    }
    // In VR the chat is a page of the player menu. Opening goes through the menu, while closing
    // changes no more than the flag and the mark here.
    if (isVRInitialized && chatVisible && playerMenu) playerMenu->OpenChatPanel();
}

void ChatController::OpenChatOverlay(bool state) {
    Show(chatCanvasDesktop, state);
    if (!state) SetNewMessageBlob(false);
}

void ChatController::SetNewMessageBlob(bool state) {
    Show(desktop.newMessageBlob, state);
    Show(vr.newMessageBlob, state);
}

// Composing

void ChatController::OnChatMessageChanged(const std::string& content) {
    // A line break alone is no change. When Return turns "hallo" into "hallo" with a break, this
    // returns early, so currentChat and the suggestions are still there when SubmitWithKeyboard
    // handles the key.
    if (WithoutLineBreaks(content) == WithoutLineBreaks(currentChat)) return;
    currentChat = content;
    if (content != newMessageContent) {
        newMessageContent = content;
        // Sending is possible only with something in the field. The button of the mode not in use
        // is kept in step.
        for (const auto& button : {desktop.submitButton, vr.submitButton})
            if (button) button->SetInteractable(!content.empty());
    }
    CheckInputForPlayerName(content);
    if (content.empty()) ClearSuggestions();
}

void ChatController::CheckInputForPlayerName(const std::string& content) {
    if (!content.starts_with("/p") && !content.starts_with("@")) return;
    // Asked for before the direct match, so an incomplete name still offers rows to choose from.
    RequestSuggestions(content);
    for (const auto& player : playerList()) {
        const auto sync = SyncOf(player);
        // An empty name would be found in any text and would make its player the receiver.
        if (!sync || sync->GetUniqueUsername().empty()) continue;
        // Unlike the suggestions, the direct match takes the own name too, whatever AllowSelfMessage says.
        if (content.find(sync->GetUniqueUsername()) == std::string::npos) continue;
        SetMessagePrivate(true, sync);
        // With a player named anna7, "@anna7 hello" selects that player and leaves " hello" in the
        // field; SubmitChat trims the space. The first match in the list ends the search.
        SetFieldsText(StripAddressing(content, sync->GetUniqueUsername()));
        return;
    }
}

std::string ChatController::StripAddressing(const std::string& content, const std::string& uniqueName) {
    // Applies only if the text begins with the prefix and name together, but then removes every
    // repetition of that pair. A name that stands elsewhere leaves the content as it is.
    for (const std::string prefix : {"@", "/p "})
        if (content.starts_with(prefix + uniqueName)) return EraseAll(content, prefix + uniqueName);
    return content;
}

void ChatController::RequestSuggestions(const std::string& typed) {
    // Each change of the text builds the rows anew, so the old ones go first.
    ClearSuggestions();
    // Names are compared in lower case: "@An" searches for "an". A lone "@" leaves an empty
    // search, which every name contains, so all permitted players are offered.
    const std::string search = Lower(typed.starts_with("@") ? EraseAll(typed, "@") : EraseAll(typed, "/p"));
    std::vector<Ref<OrvaneAvatarSync>> candidates;
    const auto consider = [&](auto name) {
        for (const auto& player : playerList()) {
            const auto sync = SyncOf(player);
            if (!sync || std::ranges::find(candidates, sync) != candidates.end()) continue;
            if (!AllowSelfMessage && player->IsLocalPlayer()) continue;
            if (Lower(name(*sync)).find(search) != std::string::npos) candidates.push_back(sync);
        }
    };
    // Two passes put matches on the unique name ahead of those on the display name, and the
    // candidate check keeps a player who matches both from appearing twice. The order counts
    // because the list is cut next: with a limit of 5, eight candidates lose the last three.
    consider([](const OrvaneAvatarSync& sync) { return sync.GetUniqueUsername(); });
    consider([](const OrvaneAvatarSync& sync) { return sync.GetPlayerName(); });
    if (candidates.size() > size_t(maxSuggestionCount)) candidates.resize(size_t(std::max(maxSuggestionCount, 0)));
    if (!userSuggestionPrefab) return;

    for (ChatPanel* panel : LivePanels()) {
        if (!panel->userSuggestionDropdownHolder) continue;
        const auto row = [&](const std::string& name, const std::string& unique) {
            const auto made = Instantiate(userSuggestionPrefab, {.parent = panel->userSuggestionDropdownHolder});
            // The prefab's texts are told apart by order alone: the first shows the display name,
            // the second the unique name.
            const auto labels = made->GetComponentsInChildren<ui::Text>(Inactive::Include);
            if (labels.size() > 0) labels[0]->SetText(ui::Literal(name));
            if (labels.size() > 1) labels[1]->SetText(ui::Literal(unique));
            userSuggestions.push_back(made);
            return made->GetComponentInChildren<ui::Button>(Inactive::Include);
        };
        for (const auto& sync : candidates) {
            // The row is clicked much later, so the handler keeps its own copies of the player and
            // the typed text.
            if (const auto button = row(sync->GetPlayerName(), sync->GetUniqueUsername()))
                button->OnClick.Subscribe(this, [this, sync, typed] { AddUserFromDropdown(sync, typed); });
        }
        // A row that says nothing was found. It has no handler, but it counts as a row in
        // SubmitWithKeyboard, so Return does not send an unfinished address to the room.
        if (candidates.empty())
            if (const auto button = row("Keine Treffer", "")) button->SetInteractable(false);
    }
}

void ChatController::ClearSuggestions() {
    for (const auto& row : userSuggestions)
        if (row) row->Destroy();
    userSuggestions.clear();
}

void ChatController::AddUserFromDropdown(Ref<OrvaneAvatarSync> player, const std::string& searchString) {
    SetMessagePrivate(true, player);
    if (!searchString.empty() && player) {
        const std::string unique = player->GetUniqueUsername();
        // If the whole unique name was typed, whatever followed it is message text and is kept.
        // Otherwise the field held only a search such as "@an" and is emptied.
        const bool complete = searchString.find(unique) != std::string::npos;
        SetFieldsText(complete ? StripAddressing(searchString, unique) : "");
    }
    // Comes after the last use of searchString, which lives in the clicked row's handler and may
    // go with the row.
    ClearSuggestions();
    StartMessaging();
}

void ChatController::SubmitWithKeyboard() {
    const auto& field = desktop.newMessageField;
    if (!field || TrimMessage(field->GetText()).empty()) return;
    if (!Input::KeyUp(Key::Return) && !Input::KeyUp(Key::KeypadEnter)) return;
    // Rows that were cleared this frame are still there, switched off.
    std::vector<Ref<SceneObject>> rows;
    if (desktop.userSuggestionDropdownHolder)
        for (const auto& row : desktop.userSuggestionDropdownHolder->Children())
            if (row->ActiveSelf()) rows.push_back(row);
    // With suggestions open, Return picks the first one; without any, it sends the message.
    if (rows.empty()) return SubmitChat();
    if (const auto button = rows.front()->GetComponentInChildren<ui::Button>(Inactive::Include)) button->Click();
}

void ChatController::SetMessagePrivate(bool state, Ref<OrvaneAvatarSync> player) {
    if (!state) {
        Log::Info("Disabled private messaging");
        for (ChatPanel* panel : LivePanels()) {
            if (panel->newMessageField) panel->newMessageField->SetPlaceholder(Localized(publicPlaceholderText));
            if (panel->messageTargetText) panel->messageTargetText->SetText(Localized(publicPlaceholderText));
        }
        privateReceiver = {};
        // Kept apart from privateReceiver, because that reference becomes empty when the player
        // leaves. The flag still tells SubmitChat that the text was meant privately.
        privateAddressing = false;
    } else if (player) {
        const std::string target = Localized(privatePlaceholderText) + player->GetPlayerName();
        Log::Info("Enabled private messaging to {}", player->GetPlayerName());
        for (ChatPanel* panel : LivePanels()) {
            if (panel->newMessageField) panel->newMessageField->SetPlaceholder(target);
            if (panel->messageTargetText) panel->messageTargetText->SetText(ui::Literal(target));
        }
        privateReceiver = player;
        privateAddressing = true;
    }
    // Runs over both modes, not just the live one, so the button that ends private addressing is
    // right after a switch as well.
    for (const auto& button : {desktop.disablePrivateChatButton, vr.disablePrivateChatButton})
        if (button) button->Owner().SetActive(state);
    // A public message's addressee is the field's placeholder already.
    for (const auto& label : {desktop.messageTargetText, vr.messageTargetText})
        if (label) label->Owner().SetActive(state);
}

// Sending and receiving

void ChatController::SubmitChat() {
    Log::Info("SubmitChat");
    for (ChatPanel* panel : LivePanels())
        if (panel->newMessageField && panel->newMessageField->GetText().empty()) return;
    // What is sent comes from currentChat, not from the field. Line breaks are removed before
    // trimming, so a text of nothing but blanks and breaks ends up empty and is dropped.
    const std::string text = TrimMessage(WithoutLineBreaks(currentChat));
    if (text.empty() || !chatClient) return;
    if (privateAddressing) {
        // A text meant for one person never goes to the whole room: it waits until the user ends private addressing.
        if (!privateReceiver) return Log::Warning("The addressee has left; the private text is not sent");
        // The colour tag belongs to the pattern, while the name and the text, which users write,
        // go through ui::Literal.
        const std::string line = Line("<color=#{}>An {} (privat), {} Uhr:</color> {}", Rgb(privateChatSentColor),
                                      ui::Literal(privateReceiver->GetPlayerName()), TimeOfDay(), ui::Literal(text));
        chatClient->SendPrivateMessage(privateReceiver->GetUniqueUsername(), text);
        ClearFields();
        // The sender's own line is added here because OnPrivateMessage drops messages under the
        // own name unless AllowSelfMessage is set.
        AppendLine(line);
        return;
    }
    // Nothing is appended to the history here: a public text gets there through OnGetMessages, for
    // the sender too.
    chatClient->PublishMessage(localRoomChannelName, text);
    ClearFields();
}

void ChatController::OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                                   const std::vector<std::string>& messages) {
    // Also protects the calls to front() in the log line. Both lists run in parallel, senders[i]
    // having written messages[i], so they must be equally long.
    if (messages.empty()) return;
    Log::Info("Received {} messages in channel {} from {}: {}", messages.size(), channelName, senders.front(),
              messages.front());
    for (size_t i = 0; i < messages.size(); ++i) {
        if (messages[i].empty()) continue;
        std::string name;
        // The service reports unique names; the history shows the display name that the player has
        // at this moment.
        for (const auto& player : playerList())
            if (const auto sync = SyncOf(player); sync && sync->GetUniqueUsername() == senders[i]) {
                name = sync->GetPlayerName();
                break;
            }
        AppendLine(Line("{}, {} Uhr: {}", ui::Literal(name), TimeOfDay(), ui::Literal(messages[i])));
    }
    // Once per delivery, not per message: three messages together add three lines but play one
    // sound.
    PlayOnce(publicChatReceivedSound);
    if (!chatVisible) SetNewMessageBlob(true);
}

void ChatController::OnPrivateMessage(const std::string& sender, const std::string& message, const std::string&) {
    // Checked before anything else, so an own message that comes back leaves no line, sound or
    // unread mark.
    if (sender == localUniqueName() && !AllowSelfMessage) return;
    // The body stays out of the log: it is meant for one person.
    Log::Info("Received a private message in channel from {}", sender);
    AppendLine(Line("<color=#{}>{} (privat), {} Uhr:</color> {}", Rgb(privateChatReceivedColor), ui::Literal(sender),
                    TimeOfDay(), ui::Literal(message)));
    PlayOnce(privateChatReceivedSound);
    // The mark is set only while the chat is closed; StartMessaging removes it when the user opens
    // the chat.
    if (!chatVisible) SetNewMessageBlob(true);
}

void ChatController::DebugReturn(ChatDebugLevel level, const std::string& message) {
    if (level == ChatDebugLevel::Error)
        Log::Error("{}", message);
    else if (level == ChatDebugLevel::Warning)
        Log::Warning("{}", message);
    else
        Log::Info("{}", message);
}

void ChatController::OnChatStateChange(ChatState state) {
    // Only logged. Code that needs the state asks the client for it in IsServiceConnected.
    Log::Info("Chat State changed to {}", int(state));
}

void ChatController::OnUnsubscribed(const std::vector<std::string>& channels) {
    Log::Info("Unsubscribed from {}", fmt::join(channels, ", "));
}

void ChatController::OnStatusUpdate(const std::string&, int, bool, const std::string&) {
    Log::Info("Status Update");
}

void ChatController::OnUserSubscribed(const std::string& channel, const std::string& user) {
    Log::Info("User {} subscribed to {}", user, channel);
}

void ChatController::OnUserUnsubscribed(const std::string& channel, const std::string& user) {
    Log::Info("User {} unsubscribed from {}", user, channel);
}

// Focus and the in-world keyboard

void ChatController::OnSelectMessageField() {
    if (isVRInitialized) return ToggleXRKeyboard(true);
    const auto hotkeys = HotkeyManager::Instance();
    if (!hotkeys) return;
    // While the field has the focus, typed letters must not open menus or move the player.
    // OnDeselectMessageField has to give back exactly what is taken here.
    hotkeys->DisableMenuHotkey();
    hotkeys->DisablePlayerMovement(MovementOptions::All);
    hotkeys->DisableHotkeysAndRig();
}

void ChatController::OnDeselectMessageField() {
    if (isVRInitialized) return ToggleXRKeyboard(false);
    const auto hotkeys = HotkeyManager::Instance();
    if (!hotkeys) return;
    hotkeys->EnableMenuHotkey();
    hotkeys->EnablePlayerMovement(MovementOptions::All);
    hotkeys->EnableHotkeysAndRig();
}

void ChatController::ToggleXRKeyboard(bool state) {
    Log::Info("### Toggle VR keyboard: {}", state);
    if (!keyboard) return;
    if (state) {
        isChatting = true;
        keyboard->Show();
        keyboard->SetPlaceholder(publicPlaceholderText);
        // Carries a draft already in the field over to the keyboard, so opening it again does not
        // mean starting over.
        if (vr.newMessageField && !vr.newMessageField->GetText().empty())
            keyboard->SetText(vr.newMessageField->GetText());
        keyboard->Restart();
        keyboard->OnConfirm.Subscribe(this, &ChatController::SetMessageFieldText);
        keyboard->OnCancel.Subscribe(this, &ChatController::CancelMessageVR);
    } else {
        // The handlers go before the keyboard is hidden, so nothing raised while hiding comes back
        // here.
        keyboard->OnConfirm.UnsubscribeAll(this);
        keyboard->OnCancel.UnsubscribeAll(this);
        keyboard->Hide();
        isChatting = false;
    }
}

void ChatController::SetMessageFieldText(const std::string& text) {
    // Ignores a confirmation when the keyboard was not opened for the chat. Confirming only fills
    // the field; sending still takes the submit button.
    if (!isChatting) return;
    if (vr.newMessageField) vr.newMessageField->SetText(text);
    ToggleXRKeyboard(false);
}

void ChatController::CancelMessageVR(const std::string&) {
    if (keyboard) keyboard->Hide();
}

// Helpers

std::string ChatController::TrimMessage(std::string_view text) {
    // The cast is needed because std::isspace is undefined for negative values, as bytes of
    // umlauts can be where char is signed.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

void ChatController::CreatePrivateChannel(const std::string& name) {
    Log::Info("Created new channel {}", name);
}

std::string ChatController::localUniqueName() {
    return LocalPlayer::GetLocalUniqueUserName();
}

std::vector<Ref<OrvanePlayer>> ChatController::playerList() {
    std::vector<Ref<OrvanePlayer>> players;
    // Empty references are left out, so callers can use each player without a check of their own.
    for (const auto& player : OrvanePlayer::allPlayers())
        if (player) players.push_back(player);
    return players;
}

std::vector<std::string> ChatController::playerUniqueNames() {
    std::vector<std::string> names;
    // Players without a sync component are skipped, so positions here need not match those in
    // playerList.
    for (const auto& player : playerList())
        if (const auto sync = SyncOf(player)) names.push_back(sync->GetUniqueUsername());
    return names;
}

std::string ChatController::History() const {
    const ChatPanel& live = isVRInitialized ? vr : desktop;
    return live.chatContent ? live.chatContent->GetText() : "";
}

std::vector<ChatPanel*> ChatController::LivePanels() {
    // The pointers lead to members of this controller and stay valid as long as it does. Before
    // the start no mode is set up and the list is empty, so loops over it do nothing.
    std::vector<ChatPanel*> live;
    if (isDesktopInitialized) live.push_back(&desktop);
    if (isVRInitialized) live.push_back(&vr);
    return live;
}

void ChatController::AppendLine(const std::string& line) {
    // Rewrites the whole text with the new line at its end. The history has no limit here and
    // grows until CloseChat empties it.
    for (ChatPanel* panel : LivePanels())
        if (panel->chatContent) panel->chatContent->SetText(panel->chatContent->GetText() + "\n" + line);
}

void ChatController::SetFieldsText(const std::string& text) {
    for (ChatPanel* panel : LivePanels())
        if (panel->newMessageField) panel->newMessageField->SetText(text);
}

void ChatController::ClearFields() {
    // Cleared before the fields, so a change event raised by emptying them finds nothing new in
    // OnChatMessageChanged and ends there.
    currentChat.clear();
    for (ChatPanel* panel : {&desktop, &vr})
        if (panel->newMessageField) panel->newMessageField->SetText("");
}

void ChatController::PlayOnce(const Shared<AudioClip>& clip) {
    // Without the "Message" object found at the start, or without a clip assigned, the chat simply
    // stays silent.
    if (audioSource && clip) audioSource->PlayOnce(clip);
}

}  // namespace Orvane
