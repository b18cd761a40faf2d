#pragma once

#include "engine/net/NetworkComponent.h"
#include "engine/net/Networked.h"
#include "presence/avatars/AvatarHost.h"
#include "sync/syncvars/GenericVar.h"

namespace engine {
class AudioSource;
}
namespace engine::ui {
class Text;
}

namespace Orvane {

namespace Common {
class OrvanePlayer;
struct OrvaneAvatar;
}  // namespace Common

/// Who a player is: the avatar id, from which every peer loads the model, and the player's name and flags. The
/// owning peer fills it from the local user and keeps it in step; every peer shows what it holds.
class OrvaneAvatarSync : public NetworkComponent, public AvatarOwner {
public:
    struct PlayerInfoNetworkStruct {
        FixedText<32> PlayerName;  ///< Without the guest suffix.
        bool HideHands = false;    ///< Kept from the spawn: true for a desktop user.
        bool IsGuest = false;
        bool IsMuted = false;
        bool UsesVR = false;  ///< Kept from the spawn.
        bool IsInGlobalChat = false;
        FixedText<32> UniqueUsername;
    };

    static void Describe(Type<OrvaneAvatarSync>& type);

    bool isLocalPlayer() const override;
    bool UsesVR() const override { return PlayerInfoRef->UsesVR; }

    /// With " (Gast)" for a guest.
    std::string GetPlayerName() const;
    std::string GetUniqueUsername() const;
    bool GetPlayerIsMuted() const { return PlayerInfoRef->IsMuted; }
    bool GetPlayerIsInGlobalChat() const { return PlayerInfoRef->IsInGlobalChat; }
    void SetPlayerIsInGlobalChat(bool value);

    // The owning peer only.
    void SetAvatarIdentifier(const std::string& avatar_identifier);
    void SetPlayerName(const std::string& playerName);
    void SetUniqueUsername(const std::string& uniqueUsername);
    void SetHideHands(bool hideHands);
    void OnMuteBoolVarChanged(bool newValue);

    Ref<SceneObject> LeftHandAnchor, RightHandAnchor;
    Ref<ui::Text> playerNameText;
    Shared<Common::SyncVars::BoolVar> MuteBoolVar;
    Ref<AudioSource> playerVoiceAudioSource;
    Ref<Common::OrvaneAvatar> orvaneAvatar;
    /// On every peer, after the player information changed.
    Event<> OnPlayerInfoChanged;

    Networked<FixedText<32>> AvatarIdentifierSync;
    Networked<PlayerInfoNetworkStruct> PlayerInfoRef;

private:
    void OnSpawned() override;
    void OnDespawned() override;
    void OnDestroy() override;

    void Initialize();
    void AvatarIdentifierChanged();
    void PlayerInfoChanged();
    void UpdateAvatarModel(const std::string& avatar_identifier);
    void UpdateHandVisiblility(bool hideHands);
    void ManageAudioSource();
    void EditPlayerInfo(const std::function<void(PlayerInfoNetworkStruct&)>& change);
    Ref<Common::OrvanePlayer> Player() const;

    bool subscribedToLocalPlayer = false;
};

}  // namespace Orvane
