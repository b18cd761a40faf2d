/*
 * Keeps the player-list page in step with the session and fills each row from its player's
 * OrvaneAvatarSync. SessionPlayerList compares its rows with the current players when someone
 * joins or leaves and when the page opens or closes, then adds and removes rows to match. Each
 * PlayerInfo row looks after itself once connected, redrawing from the sync object on its change
 * event and when enabled.
 */
#include "social/players/SessionPlayerList.h"

#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "presence/players/OrvaneAvatarSync.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatDisplays.h"

namespace Orvane {

using Common::GlobalEvents;
using Common::OrvanePlayer;

void PlayerInfo::Describe(Type<PlayerInfo>& type) {
    type.Field("nameObject", &PlayerInfo::nameObject);
    type.Field("audioSpriteMuted", &PlayerInfo::audioSpriteMuted);
    type.Field("audioSpriteUnmuted", &PlayerInfo::audioSpriteUnmuted);
    type.Field("localMicInfo", &PlayerInfo::localMicInfo);
    type.Field("globalVoiceChatBoolVarDisplay", &PlayerInfo::globalVoiceChatBoolVarDisplay);
    type.Field("globalVoiceChatToggle", &PlayerInfo::globalVoiceChatToggle);
    type.Field("openPrivateTextChatButton", &PlayerInfo::openPrivateTextChatButton);
    type.Operation("SetPlayerIsInGlobalChat", &PlayerInfo::SetPlayerIsInGlobalChat);
    type.Operation("OnOpenChat", &PlayerInfo::OnOpenChat);
}

// Called once per row, right after it is made. With no sync the row stays unbound, and its later
// updates and global-chat changes do nothing.
void PlayerInfo::ConnectToPlayer(Ref<OrvaneAvatarSync> sync) {
    orvaneAvatarSync = sync;
    if (!sync) return;
    if (sync->isLocalPlayer()) {
        const auto chat = ChatController::Instance();
        ShowPrivateChatButton(chat && chat->AllowSelfMessage);
        const auto muteBool = localMicInfo ? localMicInfo->muteBool : nullptr;
        // Shows a local mute at once instead of waiting for the delayed update.
        if (muteBool && muteBool->Value() && audioSpriteMuted) audioSpriteMuted->SetActive(true);
    } else {
        // Another player's row shows that player's state, not this device's switches.
        if (localMicInfo)
            if (const auto toggle = localMicInfo->GetComponent<ui::Toggle>()) toggle->SetInteractable(false);
        if (localMicInfo) localMicInfo->DontUpdateFromMuteBoolVar();
        if (globalVoiceChatToggle) globalVoiceChatToggle->SetEnabled(false);
        if (globalVoiceChatBoolVarDisplay) globalVoiceChatBoolVarDisplay->SetEnabled(false);
        ShowPrivateChatButton(true);
    }
    sync->OnPlayerInfoChanged.Subscribe(this, &PlayerInfo::UpdatePlayerInfo);
    // A row made while the list is closed cannot wait; it fills itself when the list opens.
    if (IsActiveAndEnabled()) StartRoutine(UpdateSoon());
}

void PlayerInfo::OnEnable() {
    UpdatePlayerInfo();
}

void PlayerInfo::ShowPrivateChatButton(bool shown) {
    if (!openPrivateTextChatButton) return;
    openPrivateTextChatButton->Owner().SetActive(shown);
    if (shown) openPrivateTextChatButton->OnClick.Subscribe(this, &PlayerInfo::OnOpenChat);
}

Routine PlayerInfo::UpdateSoon() {
    co_await Seconds(0.1);
    UpdatePlayerInfo();
}

void PlayerInfo::UpdatePlayerInfo() {
    // A row can be enabled before ConnectToPlayer has given it a player.
    if (!orvaneAvatarSync) return;
    const bool muted = orvaneAvatarSync->GetPlayerIsMuted();
    if (audioSpriteMuted) audioSpriteMuted->SetActive(muted);
    if (audioSpriteUnmuted) audioSpriteUnmuted->SetActive(!muted);
    if (nameObject) nameObject->SetText(ui::Literal(orvaneAvatarSync->GetPlayerName()));
    if (globalVoiceChatBoolVarDisplay)
        globalVoiceChatBoolVarDisplay->UpdateDisplay(orvaneAvatarSync->GetPlayerIsInGlobalChat());
}

// Writes only to the sync object; this row's display follows with the next UpdatePlayerInfo.
void PlayerInfo::SetPlayerIsInGlobalChat(bool value) {
    if (orvaneAvatarSync) orvaneAvatarSync->SetPlayerIsInGlobalChat(value);
}

void PlayerInfo::OnOpenChat() {
    if (const auto chat = ChatController::Instance()) chat->OnOpenPrivateChat(orvaneAvatarSync);
}

void SessionPlayerList::Describe(Type<SessionPlayerList>& type) {
    type.Field("playerInfoPrefab", &SessionPlayerList::playerInfoPrefab).Required();
    type.Field("parent", &SessionPlayerList::parent).Required();
}

// The subscriptions last from creation to destruction, not just while the page is enabled, so rows
// are also made and removed while it is closed.
void SessionPlayerList::OnCreate() {
    GlobalEvents::OnPlayerJoined().Subscribe(this, &SessionPlayerList::UpdatePlayerList);
    GlobalEvents::OnPlayerLeft().Subscribe(this, &SessionPlayerList::UpdatePlayerList);
}

void SessionPlayerList::OnDestroy() {
    GlobalEvents::OnPlayerJoined().UnsubscribeAll(this);
    GlobalEvents::OnPlayerLeft().UnsubscribeAll(this);
}

// The argument matters only when it is the local player; an empty one, as from OnEnable, just
// compares. With rows A, B, C and players A, C, D, where A is local, D is appended and then B
// removed, leaving A, C, D.
void SessionPlayerList::UpdatePlayerList(Ref<OrvanePlayer> player) {
    const auto local = OrvanePlayer::LocalPlayer();
    const auto hasRow = [&](const Ref<OrvanePlayer>& someone) {
        return std::ranges::any_of(playerInfoDict, [&](const auto& entry) { return entry.first == someone; });
    };
    if (player && player == local) {
        // The local player joining starts a fresh list with its own row first.
        for (const auto& [_, row] : playerInfoDict)
            if (row) row->Owner().Destroy();
        playerInfoDict.clear();
        AddPlayerToList(local);
    }
    // Checked before the others so that a list without rows begins with the local player.
    if (local && !hasRow(local)) AddPlayerToList(local);
    for (const auto& someone : GetPlayers())
        if (!hasRow(someone)) AddPlayerToList(someone);
    const auto players = GetPlayers();
    std::vector<Ref<OrvanePlayer>> gone;
    // Leavers are collected first because RemovePlayerFromList erases from the vector this loop
    // walks. A row whose player reads as empty counts as gone too, since GetPlayers leaves empty
    // entries out.
    for (const auto& [someone, _] : playerInfoDict)
        if (std::ranges::find(players, someone) == players.end()) gone.push_back(someone);
    for (const auto& someone : gone) RemovePlayerFromList(someone);
}

// Does not look for an existing row; UpdatePlayerList does that before calling.
void SessionPlayerList::AddPlayerToList(Ref<OrvanePlayer> player) {
    if (!playerInfoPrefab || !player) return;
    const auto row = Instantiate(playerInfoPrefab, {.parent = parent})->GetComponent<PlayerInfo>();
    if (!row) return;
    row->ConnectToPlayer(player->GetComponent<OrvaneAvatarSync>());
    playerInfoDict.emplace_back(player, row);
}

void SessionPlayerList::RemovePlayerFromList(Ref<OrvanePlayer> player) {
    const auto found = std::ranges::find_if(playerInfoDict, [&](const auto& entry) { return entry.first == player; });
    if (found == playerInfoDict.end()) return;
    // The row object may already be gone, yet its entry still has to be erased.
    if (found->second) found->second->Owner().Destroy();
    playerInfoDict.erase(found);
}

// Returns a copy, so callers walk a snapshot that stays the same if the session's own list changes
// meanwhile.
std::vector<Ref<OrvanePlayer>> SessionPlayerList::GetPlayers() {
    std::vector<Ref<OrvanePlayer>> players;
    for (const auto& player : OrvanePlayer::allPlayers())
        if (player) players.push_back(player);
    return players;
}

}  // namespace Orvane
