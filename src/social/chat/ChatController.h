#pragma once

#include "common/Singleton.h"
#include "engine/chat/ChatClient.h"
#include "engine/scene/content/Template.h"
#include "rooms/players/OrvanePlayer.h"
#include "social/Prelude.h"

namespace engine {
class AudioClip;
class AudioSource;
namespace ui {
class VirtualKeyboard;
class Button;
class Image;
class Text;
class TextField;
}  // namespace ui
}  // namespace engine

namespace Orvane {

class ChatNotificationDisplay;
class OrvaneAvatarSync;
class PlayerMenu;
using Common::OrvanePlayer;

/// The widgets of one of the chat's two panels.
struct ChatPanel {
    Ref<SceneObject> window;
    Ref<ui::Button> closeButton, submitButton, disablePrivateChatButton;
    Ref<ui::Text> messageTargetText, chatContent;
    Ref<ui::TextField> newMessageField;
    Ref<SceneObject> chatHistory, newMessageBlob, userSuggestionDropdownHolder;
};

/// The room's text chat: one public channel per room and private messages to a player's unique user name, shown in
/// a desktop overlay or a page of the VR player menu, of which one is live at a time. Main thread only.
class ChatController : public Singleton<ChatController>, public ChatListener {
public:
    static void Describe(Type<ChatController>& type);

    static constexpr const char* publicPlaceholderText = "Nachricht an alle";
    static constexpr const char* privatePlaceholderText = "Nachricht an ";

    // Room events.
    void InitChat(const std::string& roomName);
    void CloseChat();
    void OnSwitchToDesktop();
    void OnSwitchToVR();

    // Requests of the interface; the first four do nothing until a room has been loaded.
    void OnToggleChatDown();
    void OpenChatPanel();
    void CloseChatPanel();
    void OnOpenPrivateChat(Ref<OrvaneAvatarSync> player);
    bool ChatVisible() const { return chatVisible; }
    void ChatVisible(bool value);
    void StartMessaging();
    void SetMessagePrivate(bool state, Ref<OrvaneAvatarSync> player);
    void OnDisablePrivateChatButton() { SetMessagePrivate(false, {}); }
    void SubmitChat();
    void SetNewMessageBlob(bool state);
    void OpenChatOverlay(bool state);
    void AddUserFromDropdown(Ref<OrvaneAvatarSync> player, const std::string& searchString);
    void OnChatMessageChanged(const std::string& content);
    void OnSelectMessageField();
    void OnDeselectMessageField();
    void ToggleXRKeyboard(bool state);
    void SetMessageFieldText(const std::string& text);
    void CancelMessageVR(const std::string& text);
    static std::string TrimMessage(std::string_view text);
    void CreatePrivateChannel(const std::string& name);

    static std::string localUniqueName();
    static std::vector<Ref<OrvanePlayer>> playerList();
    static std::vector<std::string> playerUniqueNames();

    bool IsConnected() const { return isConnected; }
    /// The text of the live panel's history, or empty.
    std::string History() const;
    bool IsPrivate() const { return bool(privateReceiver); }

    // The chat service's calls, from inside the pump.
    void DebugReturn(ChatDebugLevel level, const std::string& message) override;
    void OnConnected() override;
    void OnDisconnected() override;
    void OnChatStateChange(ChatState state) override;
    void OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                       const std::vector<std::string>& messages) override;
    void OnPrivateMessage(const std::string& sender, const std::string& message,
                          const std::string& channelName) override;
    void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override;
    void OnUnsubscribed(const std::vector<std::string>& channels) override;
    void OnStatusUpdate(const std::string& user, int status, bool gotMessage, const std::string& message) override;
    void OnUserSubscribed(const std::string& channel, const std::string& user) override;
    void OnUserUnsubscribed(const std::string& channel, const std::string& user) override;

    int maxSuggestionCount = 5;
    bool AllowSelfMessage = false;
    Color privateChatSentColor{0, 0.5f, 1, 1};
    Color privateChatReceivedColor{1, 0, 0, 1};
    Shared<AudioClip> publicChatReceivedSound, privateChatReceivedSound;
    Shared<Template> userSuggestionPrefab;  ///< A row with a `UserUIElement`-like label pair and a button.
    /// Presented to the chat service: the deployment's own, taken at every connect.
    std::string appIDChat;
    std::string chatRegion = "eu";
    std::string chatAppVersion = "0.1";

    Ref<SceneObject> chatCanvasDesktop;
    Ref<ui::Button> showChatPageVRButton;
    ChatPanel desktop, vr;

    /// True when the service connection is up, false when it drops.
    Event<bool> ChatConnected;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    void InitializeDesktop();
    void InitializeVR();
    void AddListenerDesktop();
    void AddListenerVR();
    void RemoveListenerDesktop();
    void RemoveListenerVR();
    std::vector<ChatPanel*> LivePanels();
    bool IsServiceConnected() const;
    void AppendLine(const std::string& line);
    void SetFieldsText(const std::string& text);
    void ClearFields();

    void CheckInputForPlayerName(const std::string& content);
    void RequestSuggestions(const std::string& typed);
    void ClearSuggestions();
    void SubmitWithKeyboard();
    void MakeWayForTheMenu();
    static std::string StripAddressing(const std::string& content, const std::string& uniqueName);
    void PlayOnce(const Shared<AudioClip>& clip);

    std::unique_ptr<ChatClient> chatClient;
    bool isConnected = false;
    std::string localRoomChannelName;
    std::string loadedRoomName;  ///< The session's name as the room event gave it, where no room controller runs.
    std::string currentChat;
    std::string newMessageContent;
    Ref<OrvaneAvatarSync> privateReceiver;
    /// Stays set when the addressee leaves, so that no private text goes to the room.
    bool privateAddressing = false;
    bool chatVisible = false;
    bool isChatting = false;
    bool isDesktopInitialized = false, isVRInitialized = false;
    std::vector<Ref<SceneObject>> userSuggestions;
    Ref<ui::VirtualKeyboard> keyboard;
    Ref<PlayerMenu> playerMenu;
    Ref<ChatNotificationDisplay> chatNotificationDisplay;
    Ref<AudioSource> audioSource;
};

}  // namespace Orvane
