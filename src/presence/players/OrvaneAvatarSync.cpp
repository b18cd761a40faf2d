#include "presence/players/OrvaneAvatarSync.h"

#include "rooms/players/LocalPlayer.h"

namespace Orvane {

void OrvaneAvatarSync::Describe(Type<OrvaneAvatarSync>& type) {
    type.Field("PlayerName", &OrvaneAvatarSync::PlayerName).OnChange(&OrvaneAvatarSync::Changed);
    type.Field("UniqueUsername", &OrvaneAvatarSync::UniqueUsername).OnChange(&OrvaneAvatarSync::Changed);
    type.Field("PlayerIsGuest", &OrvaneAvatarSync::PlayerIsGuest).OnChange(&OrvaneAvatarSync::Changed);
    type.Field("PlayerIsMuted", &OrvaneAvatarSync::PlayerIsMuted).OnChange(&OrvaneAvatarSync::Changed);
    type.Field("PlayerIsInGlobalChat", &OrvaneAvatarSync::PlayerIsInGlobalChat).OnChange(&OrvaneAvatarSync::Changed);
    type.Operation("SetPlayerIsMuted", &OrvaneAvatarSync::SetPlayerIsMuted);
    type.Operation("SetPlayerIsInGlobalChat", &OrvaneAvatarSync::SetPlayerIsInGlobalChat);
}

std::string OrvaneAvatarSync::GetPlayerName() const {
    if (!IsSpawned()) return "";
    return PlayerName.Get() + (PlayerIsGuest.Get() ? GuestSuffix : "");
}

std::string OrvaneAvatarSync::GetUniqueUsername() const {
    return IsSpawned() ? UniqueUsername.Get() : "";
}

void OrvaneAvatarSync::SetPlayerIsMuted(bool value) {
    if (isLocalPlayer()) PlayerIsMuted = value;
}

void OrvaneAvatarSync::SetPlayerIsInGlobalChat(bool value) {
    Log::Info("SetPlayerIsInGlobalChat: {}", value);
    if (isLocalPlayer()) PlayerIsInGlobalChat = value;
}

void OrvaneAvatarSync::OnSpawned() {
    if (!HasInputAuthority()) return Changed();
    WriteLocalUser();
    LocalPlayer::OnLocalDisplayNameChanged().Subscribe(this, &OrvaneAvatarSync::WriteLocalUser);
    LocalPlayer::OnLocalUniqueNameChanged().Subscribe(this, &OrvaneAvatarSync::WriteLocalUser);
}

void OrvaneAvatarSync::WriteLocalUser() {
    PlayerName = LocalPlayer::GetLocalPlayerName();
    UniqueUsername = LocalPlayer::GetLocalUniqueUserName();
    PlayerIsGuest = LocalPlayer::IsGuest();
    Changed();
}

}  // namespace Orvane
