/*
 * Fills a player's networked identity and shows it. On the peer with input authority, Initialize
 * copies the local user's avatar id, names and flags into AvatarIdentifierSync and PlayerInfoRef,
 * then subscribes the same setters to later local changes. The change handlers registered in
 * Describe turn those two values into the avatar model, the name label, the visible hands and the
 * blend of the voice. OnDespawned ends the local player subscriptions, and OnDestroy ends the mute
 * one and removes the avatar's objects.
 */
#include "presence/players/OrvaneAvatarSync.h"

#include "engine/audio/AudioSource.h"
#include "engine/net/NetworkObject.h"
#include "engine/ui/graphics/Text.h"
#include "engine/xr/Xr.h"
#include "presence/avatars/AvatarRig.h"
#include "rooms/players/LocalPlayer.h"
#include "rooms/players/OrvanePlayer.h"

namespace Orvane {

using Common::GlobalEvents;
using Common::OrvanePlayer;

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void OrvaneAvatarSync::Describe(Type<OrvaneAvatarSync>& type) {
    type.Field("LeftHandAnchor", &OrvaneAvatarSync::LeftHandAnchor);
    type.Field("RightHandAnchor", &OrvaneAvatarSync::RightHandAnchor);
    type.Field("playerNameText", &OrvaneAvatarSync::playerNameText);
    type.Field("MuteBoolVar", &OrvaneAvatarSync::MuteBoolVar);
    type.Field("playerVoiceAudioSource", &OrvaneAvatarSync::playerVoiceAudioSource);
    type.Field("orvaneAvatar", &OrvaneAvatarSync::orvaneAvatar);
    // The two networked values and their handlers form the route from a setter to the scene: the
    // setters write here and touch no scene object themselves.
    type.Field("AvatarIdentifierSync", &OrvaneAvatarSync::AvatarIdentifierSync)
        .OnChange(&OrvaneAvatarSync::AvatarIdentifierChanged);
    type.Field("PlayerInfoRef", &OrvaneAvatarSync::PlayerInfoRef).OnChange(&OrvaneAvatarSync::PlayerInfoChanged);
    type.Operation("SetPlayerIsInGlobalChat", &OrvaneAvatarSync::SetPlayerIsInGlobalChat);
}

// The spawn test comes first, so authority is not asked of an object that is not on the network
// yet; until then the answer is false.
bool OrvaneAvatarSync::isLocalPlayer() const {
    return IsSpawned() && HasInputAuthority();
}

// The suffix is added on reading and never stored, so a guest saved as "Anna" reads "Anna (Gast)"
// here while PlayerName stays "Anna".
std::string OrvaneAvatarSync::GetPlayerName() const {
    Log::Info("GetPlayerName()");
    const PlayerInfoNetworkStruct& info = PlayerInfoRef;
    return info.IsGuest ? info.PlayerName.Text() + " (Gast)" : info.PlayerName.Text();
}

std::string OrvaneAvatarSync::GetUniqueUsername() const {
    Log::Info("GetUniqueUsername()");
    return PlayerInfoRef->UniqueUsername;
}

// The voice does not change in this call: PlayerInfoChanged picks the flag up and lets
// ManageAudioSource apply it.
void OrvaneAvatarSync::SetPlayerIsInGlobalChat(bool value) {
    Log::Info("SetPlayerIsInGlobalChat: {}", TrueFalse(value));
    EditPlayerInfo([&](PlayerInfoNetworkStruct& info) { info.IsInGlobalChat = value; });
}

void OrvaneAvatarSync::SetAvatarIdentifier(const std::string& avatar_identifier) {
    Log::Info("SetAvatarIdentifier {}", avatar_identifier);
    AvatarIdentifierSync = avatar_identifier;
}

void OrvaneAvatarSync::SetPlayerName(const std::string& playerName) {
    Log::Info("SetPlayerName: {}", playerName);
    EditPlayerInfo([&](PlayerInfoNetworkStruct& info) { info.PlayerName = playerName; });
}

void OrvaneAvatarSync::SetUniqueUsername(const std::string& uniqueUsername) {
    Log::Info("SetUniqueUsername: {}", uniqueUsername);
    EditPlayerInfo([&](PlayerInfoNetworkStruct& info) { info.UniqueUsername = uniqueUsername; });
}

void OrvaneAvatarSync::SetHideHands(bool hideHands) {
    Log::Info("SetHideHands {}", TrueFalse(hideHands));
    EditPlayerInfo([&](PlayerInfoNetworkStruct& info) { info.HideHands = hideHands; });
}

void OrvaneAvatarSync::OnMuteBoolVarChanged(bool newValue) {
    EditPlayerInfo([&](PlayerInfoNetworkStruct& info) { info.IsMuted = newValue; });
}

// Changes the struct in place, so a setter that touches one field keeps the rest: a rename does
// not lose the mute or guest flag.
void OrvaneAvatarSync::EditPlayerInfo(const std::function<void(PlayerInfoNetworkStruct&)>& change) {
    PlayerInfoRef.Edit(change);
}

// Initialize runs before the event, so on the owning peer those who hear of the join find the id
// and names already written. Other peers raise the event too, although Initialize leaves early
// there.
void OrvaneAvatarSync::OnSpawned() {
    Initialize();
    GlobalEvents::SendPlayerJoinedEvent(Player());
}

void OrvaneAvatarSync::Initialize() {
    Log::Info("OrvaneAvatarSync: initialising {}", Owner().Name());
    const Ref<LocalPlayer> local = LocalPlayer::Instance();
    Log::Info("My local player is {}", local ? local->Owner().Name() : std::string("nobody"));
    // Without this test a remote peer would go on to write its own user's id and name into
    // somebody else's player.
    if (!HasInputAuthority()) return;

    if (MuteBoolVar) {
        Log::Info("Subscribe to MuteBoolVar changes");
        MuteBoolVar->onValueChanged.Subscribe(this, &OrvaneAvatarSync::OnMuteBoolVarChanged);
        // Copies the present value as well, so a user who was muted before the spawn starts out
        // muted.
        OnMuteBoolVarChanged(MuteBoolVar->Value());
    }

    const std::string id = local ? local->LocalAvatarIdentifier() : "";
    Log::Info("OrvaneAvatar: Setting Avatar Identifier to {}", id);
    SetAvatarIdentifier(id);
    // Neither flag has a setter, so both keep their state from the spawn; GetPlayerName relies on
    // IsGuest for its suffix.
    EditPlayerInfo([](PlayerInfoNetworkStruct& info) {
        info.IsGuest = LocalPlayer::IsGuest();
        info.UsesVR = Xr::IsActive();
    });
    const std::string name = LocalPlayer::GetLocalPlayerName(false);
    Log::Info("OrvaneAvatar: Setting Player Name to {}", name);
    SetPlayerName(name);
    const std::string unique = LocalPlayer::GetLocalUniqueUserName(false);
    Log::Info("OrvaneAvatar: Setting UniqueUsername to {}", unique);
    SetUniqueUsername(unique);
    const Ref<LocalPlayerHandsController> hands = LocalPlayerHandsController::Instance();
    // Without a hands controller the hands count as shown.
    const bool hide = hands && hands->hideAvatarHands;
    Log::Info("OrvaneAvatar: Setting Hide Hands to {}", TrueFalse(hide));
    SetHideHands(hide);

    // The events call the setters directly, so a later rename or avatar change takes the same path
    // as the first value.
    LocalPlayer::OnLocalDisplayNameChanged().Subscribe(this, &OrvaneAvatarSync::SetPlayerName);
    LocalPlayer::OnLocalAvatarIDChanged().Subscribe(this, &OrvaneAvatarSync::SetAvatarIdentifier);
    LocalPlayer::OnLocalUniqueNameChanged().Subscribe(this, &OrvaneAvatarSync::SetUniqueUsername);
    subscribedToLocalPlayer = true;
    ManageAudioSource();
}

void OrvaneAvatarSync::OnDespawned() {
    // The flag decides, not the authority, so the handlers come off even if authority has moved
    // since the spawn, and peers that never subscribed skip this.
    if (subscribedToLocalPlayer) {
        LocalPlayer::OnLocalDisplayNameChanged().Unsubscribe(this, &OrvaneAvatarSync::SetPlayerName);
        LocalPlayer::OnLocalAvatarIDChanged().Unsubscribe(this, &OrvaneAvatarSync::SetAvatarIdentifier);
        LocalPlayer::OnLocalUniqueNameChanged().Unsubscribe(this, &OrvaneAvatarSync::SetUniqueUsername);
        subscribedToLocalPlayer = false;
    }
    GlobalEvents::SendPlayerLeftEvent(Player());
}

// The head and hand models are destroyed besides the avatar's own object, so they go even where
// they are parented elsewhere. They come first because they are reached through orvaneAvatar.
void OrvaneAvatarSync::OnDestroy() {
    if (orvaneAvatar) {
        for (const Ref<SceneObject>& part :
             {orvaneAvatar->headModel, orvaneAvatar->leftHandModel, orvaneAvatar->rightHandModel})
            if (part) part->Destroy();
        orvaneAvatar->Owner().Destroy();
    }
    if (MuteBoolVar) MuteBoolVar->onValueChanged.Unsubscribe(this, &OrvaneAvatarSync::OnMuteBoolVarChanged);
}

void OrvaneAvatarSync::AvatarIdentifierChanged() {
    const std::string id = AvatarIdentifierSync;
    Log::Info("New Avatar Identifier: {}", id);
    UpdateAvatarModel(id);
}

void OrvaneAvatarSync::UpdateAvatarModel(const std::string& avatar_identifier) {
    Log::Info("AvatarSync UpdateAvatarModel: {}", avatar_identifier);
    // The search includes inactive children, so a manager that is switched off still gets the id.
    // Without a manager no model is loaded, but the step below still runs.
    if (const Ref<AvatarManager> manager = GetComponentInChildren<AvatarManager>(Inactive::Include))
        manager->LoadAvatar(avatar_identifier);
    if (const Ref<LocalPlayerHandsController> hands = LocalPlayerHandsController::Instance())
        hands->HideLocalPlayerHands();
}

// The handler is not told which field changed, so it applies them all again; whatever is added
// here must bear being repeated with equal values.
void OrvaneAvatarSync::PlayerInfoChanged() {
    const PlayerInfoNetworkStruct info = PlayerInfoRef;
    Log::Info("PlayerInfo has change: ");
    Log::Info("  HideHands: {}", TrueFalse(info.HideHands));
    UpdateHandVisiblility(info.HideHands);
    Log::Info("  Player Name: {}", info.PlayerName.Text());
    Log::Info("  IsMuted: {}", TrueFalse(info.IsMuted));
    if (playerNameText) playerNameText->SetText(info.PlayerName);
    // Listeners run before the audio step, so a spatialBlend they set on the voice source is
    // overwritten right after.
    OnPlayerInfoChanged.Raise();
    ManageAudioSource();
}

// Switches the avatar's hand models and the two anchors together. Each part is tested because the
// avatar or one of its models may be absent when the flag arrives.
void OrvaneAvatarSync::UpdateHandVisiblility(bool hideHands) {
    const bool show = !hideHands;
    const auto apply = [show](const Ref<SceneObject>& part) {
        if (part) part->SetActive(show);
    };
    if (orvaneAvatar) {
        apply(orvaneAvatar->leftHandModel);
        apply(orvaneAvatar->rightHandModel);
    }
    apply(LeftHandAnchor);
    apply(RightHandAnchor);
}

// A blend of 0 plays the voice without a position, so global chat sounds equally loud at any
// distance; 1 makes it come from where the player stands.
void OrvaneAvatarSync::ManageAudioSource() {
    if (playerVoiceAudioSource) playerVoiceAudioSource->spatialBlend = PlayerInfoRef->IsInGlobalChat ? 0.0f : 1.0f;
}

Ref<OrvanePlayer> OrvaneAvatarSync::Player() const {
    return GetComponent<OrvanePlayer>();
}

}  // namespace Orvane
