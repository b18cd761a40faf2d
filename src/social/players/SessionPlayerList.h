#pragma once

#include "engine/scene/content/Template.h"
#include "rooms/players/OrvanePlayer.h"
#include "social/Prelude.h"
#include "social/voice/VoiceDisplays.h"

namespace engine::ui {
class Button;
class Text;
class Toggle;
}  // namespace engine::ui

namespace Orvane {

class BoolVarToggleDisplay;
class ChatController;
class OrvaneAvatarSync;

/// One row of the player list: name, mute and global-voice state, and a button for a private chat. The local
/// player's row carries the local controls; the others' only show their player's state.
class PlayerInfo : public Component {
public:
    static void Describe(Type<PlayerInfo>& type);

    /// Binds the row to its player; it fills itself 100 ms later, whenever it is shown, and on every change.
    void ConnectToPlayer(Ref<OrvaneAvatarSync> sync);
    void UpdatePlayerInfo();
    void SetPlayerIsInGlobalChat(bool value);
    void OnOpenChat();

    Ref<ui::Text> nameObject;
    Ref<SceneObject> audioSpriteMuted, audioSpriteUnmuted;
    /// The row's microphone display; its object carries a toggle.
    Ref<Voice::MicrophoneDisplay> localMicInfo;
    Ref<BoolVarToggleDisplay> globalVoiceChatBoolVarDisplay;
    Ref<ui::Toggle> globalVoiceChatToggle;
    Ref<ui::Button> openPrivateTextChatButton;
    Ref<OrvaneAvatarSync> orvaneAvatarSync;
    Ref<ChatController> chatController;

private:
    void OnEnable() override;
    Routine UpdateSoon();
    void ShowPrivateChatButton(bool shown);
};

/// The player-list page: one row per player of the session, the local player's first.
class SessionPlayerList : public Component {
public:
    static void Describe(Type<SessionPlayerList>& type);

    void UpdatePlayerList(Ref<Common::OrvanePlayer> player);
    void AddPlayerToList(Ref<Common::OrvanePlayer> player);
    void RemovePlayerFromList(Ref<Common::OrvanePlayer> player);
    static std::vector<Ref<Common::OrvanePlayer>> GetPlayers();

    Shared<Template> playerInfoPrefab;  ///< A row with a `PlayerInfo`.
    Ref<SceneObject> parent;

private:
    void OnCreate() override;
    void OnEnable() override { UpdatePlayerList({}); }
    void OnDisable() override { UpdatePlayerList({}); }
    void OnDestroy() override;

    /// In the order the rows were made. A player who has left reads as empty until the row is removed.
    std::vector<std::pair<Ref<Common::OrvanePlayer>, Ref<PlayerInfo>>> playerInfoDict;
};

}  // namespace Orvane
