/*
 * Holds who the local user is and tells others when that changes. The user record lives in the
 * single LocalPlayer instance, while email and body height live in the preferences; whether an
 * email is stored decides between guest and signed-in user. Guests' changes are written straight
 * to the record, those of signed-in users go to the back end and return through a fetch. Both ways
 * end in SetLocalAppUser, which compares old and new record and raises the change events. The
 * hands controller at the end hides the tracked hand models.
 */
#include "rooms/players/LocalPlayer.h"

#include "backend/OrvanePlatformClient.h"
#include "engine/core/math/Random.h"
#include "engine/core/storage/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/xr/Xr.h"

namespace Orvane {

namespace {

using Quendral::Orvane::Platform::ApiMessage;
using Quendral::Orvane::Platform::OptionalText;
using Quendral::Orvane::Platform::OrvanePlatformClient;

constexpr float defaultBodyHeight = 1.7f;

// Null if there is no client, so callers test it before each use.
OrvanePlatformClient* Client() {
    return OrvanePlatformClient::instance().Get();
}

}  // namespace

void LocalPlayer::Describe(Type<LocalPlayer>&) {}

void LocalPlayer::OnStart() {
    // A second LocalPlayer stops here; it is neither kept across scenes nor subscribed, so a
    // sign-in is handled once.
    if (!IsInstance()) return;
    Owner().KeepAcrossScenes();
    OrvanePlatformClient::OnSignedIn().Subscribe(this, [this](const AppUser& user) { SetLocalAppUser(user); });
}

std::string LocalPlayer::LocalUserUuid() {
    return Record().uuid.value_or("");
}

bool LocalPlayer::IsGuest() {
    // The presence of the key counts, not its content: storing an email through SetLocalUserEmail
    // is what ends guest status.
    return !Preferences::Has(PPREF_USER_EMAIL);
}

bool LocalPlayer::IsVRUSer() {
    return Xr::IsActive();
}

std::string LocalPlayer::LocalUserEmail() {
    return Preferences::GetString(PPREF_USER_EMAIL);
}

void LocalPlayer::SetLocalUserEmail(std::string email) {
    Preferences::SetString(PPREF_USER_EMAIL, std::move(email));
    Preferences::Save();
}

float LocalPlayer::LocalUserBodyHeight() {
    return Preferences::GetFloat(PPREF_USER_BODY_HEIGHT, defaultBodyHeight);
}

void LocalPlayer::SetLocalUserBodyHeight(float metres) {
    Preferences::SetFloat(PPREF_USER_BODY_HEIGHT, metres);
    Preferences::Save();
}

void LocalPlayer::SetHasLoggedIn(bool value) {
    // Setting the same value again does nothing, so OnLogin is raised only on the change from
    // false to true.
    if (hasLoggedIn() == value) return;
    hasLoggedIn() = value;
    if (value) OnLogin().Raise();
}

std::string LocalPlayer::GetLocalPlayerName(bool withGuestSuffix) {
    std::string name = Record().username.value_or("");
    if (withGuestSuffix && IsGuest()) name += " (Gast)";
    return name;
}

std::string LocalPlayer::GetLocalUniqueUserName(bool) {
    const Ref<LocalPlayer> player = Instance();
    if (!player || !player->localAppUser) return "";
    // A reference, so that a name made for a guest is stored in the record and later calls return
    // the same one. It is written directly, without the change event.
    OptionalText& unique = player->localAppUser->unique_username;
    if (IsGuest() && unique.value_or("").empty()) unique = CreateUniqueGuestUsername();
    return *unique;
}

std::string LocalPlayer::CreateUniqueGuestUsername() {
    Log::Info("Creating new uniqueUsername for Guest user");
    return "guest#" + std::to_string(Service<Random>().Range(10000000, 99999999));
}

std::string LocalPlayer::GetLocalPlayerOrgName() {
    if (IsGuest()) return OrvanePlatformClient::GetOrgName();
    return Record().org_name.value_or("");
}

void LocalPlayer::SetLocalPlayerName(std::string playerName) {
    if (IsGuest()) {
        // A guest's record is built anew, so what should survive has to be copied: here the
        // avatar. The unique name is made afresh with each rename, whereas
        // SetLocalAvatarIdentifier carries it over.
        AppUser renamed;
        renamed.username = std::move(playerName);
        renamed.avatar_model_id = LocalAppUser().avatar_model_id;
        renamed.unique_username = CreateUniqueGuestUsername();
        return SetLocalAppUser(renamed);
    }
    // The local name does not change yet. The callback fetches the record again, and
    // SetLocalAppUser then raises the event with what the back end returned.
    if (Client()) Client()->UpdateAppUser({this, &LocalPlayer::FetchAppUpserFromBackend}, {}, playerName, {}, {});
}

void LocalPlayer::SetLocalAvatarIdentifier(std::string avatarID) {
    if (IsGuest()) {
        AppUser changed;
        changed.username = LocalAppUser().username;
        changed.unique_username = LocalAppUser().unique_username;
        changed.avatar_model_id = std::move(avatarID);
        return SetLocalAppUser(changed);
    }
    if (Client()) Client()->UpdateAppUser({this, &LocalPlayer::FetchAppUpserFromBackend}, {}, {}, {}, avatarID);
}

void LocalPlayer::FetchAppUpserFromBackend() {
    if (!Client()) return;
    Client()->GetUserInfo({this, [this](const ApiMessage& reply) { SetLocalAppUser(reply.app_user); }}, {});
}

void LocalPlayer::SetLocalAppUser(std::optional<AppUser> newAppUser) {
    // The new record is stored before the events are raised, so a handler that asks LocalPlayer
    // already gets the new values.
    const std::optional<AppUser> old = std::exchange(localAppUser, std::move(newAppUser));
    // The first record and a cleared one raise nothing, as there are not two users to compare.
    // Going from no record to "Mia" is silent; going from "Mia" to "Tom" raises the name event
    // with "Tom".
    if (!old || !localAppUser) return;
    const AppUser& now = *localAppUser;
    if (old->username != now.username) {
        Log::Info("Displayname changed!");
        OnLocalDisplayNameChanged().Raise(now.username.value_or(""));
    }
    if (old->unique_username != now.unique_username) {
        Log::Info("Unique username changed!");
        OnLocalUniqueNameChanged().Raise(now.unique_username.value_or(""));
    }
    if (old->avatar_model_id != now.avatar_model_id) {
        Log::Info("Avatar ID changed! New ID: {}", now.avatar_model_id.value_or(""));
        OnLocalAvatarIDChanged().Raise(now.avatar_model_id.value_or(""));
    }
}

void LocalPlayer::Logout(bool allDevices) {
    // Emptied directly and not through SetLocalAppUser, so a logout raises no name or avatar
    // events.
    if (Instance()) Instance()->localAppUser = AppUser{};
    Preferences::Delete("Orvane.OfflineMode");
    Preferences::Delete("CustomAvatarID");
    // Without the stored value, LocalUserBodyHeight returns the default of 1.7 again for the next
    // user.
    Preferences::Delete(PPREF_USER_BODY_HEIGHT);
    Preferences::Save();
    if (Client()) Client()->Logout(allDevices);
    // Raised before the flag is cleared, so handlers still see hasLoggedIn as true.
    OnLoggedOut().Raise();
    SetHasLoggedIn(false);
}

void LocalPlayerHandsController::Describe(Type<LocalPlayerHandsController>& type) {
    type.Field("hideAvatarHands", &LocalPlayerHandsController::hideAvatarHands);
    constexpr const char* placeholder = "Will be disabled when the actual avatar is loaded.";
    type.Field("localPlayerHandModelLeft", &LocalPlayerHandsController::localPlayerHandModelLeft).Tooltip(placeholder);
    type.Field("localPlayerHandModelRight", &LocalPlayerHandsController::localPlayerHandModelRight)
        .Tooltip(placeholder);
    type.Operation("HideLocalPlayerHands", &LocalPlayerHandsController::HideLocalPlayerHands);
    type.Operation("SetHideHandsForLocalPlayer", &LocalPlayerHandsController::SetHideHandsForLocalPlayer);
}

// The tracked models step back for the avatar's own hands. Only what they draw goes: the fingertip that presses
// buttons and the poses that animate them stay.
void LocalPlayerHandsController::HideLocalPlayerHands() {
    for (const Ref<SceneObject>& model : {localPlayerHandModelLeft, localPlayerHandModelRight}) {
        // Either hand may be left unassigned; the other is still hidden.
        if (!model) continue;
        // Inactive parts are included, so that one switched on later does not show up beside the
        // avatar's hands.
        for (const Ref<Renderer>& drawn : model->GetComponentsInChildren<Renderer>(Inactive::Include))
            drawn->SetEnabled(false);
    }
}

}  // namespace Orvane
