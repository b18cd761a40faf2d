/*
 * Keeps the local user's record and the log-in flag in statics, and offers the menus their ways
 * into rooms and a timed message. Records from the back end and a guest's own edits both pass
 * through SetUser, which stores them and then raises the change events; Logout empties the record
 * without raising any. Here the Enter methods only note the target and show a text, and subclasses
 * override them to go there.
 */
#include "menus/MenuHost.h"

#include "backend/OrvanePlatformClient.h"
#include "engine/core/math/Random.h"
#include "engine/core/storage/Preferences.h"
#include "engine/input/Computer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Search.h"
#include "menus/LanguageDropdown.h"
#include "menus/StartMenuUI.h"
#include "rooms/InfoPopup.h"
#include "rooms/players/LocalPlayer.h"

namespace Orvane {

using Platform::OrvanePlatformClient;

void MenuHost::Describe(Type<MenuHost>& type) {
    type.Field("dialog", &MenuHost::dialog).Required();
    type.Field("infoPopup", &MenuHost::infoPopup);
    type.Field("infoText", &MenuHost::infoText);
}

void MenuHost::OnCreate() {
    Singleton::OnCreate();
    // A host that did not become the instance stops here, so that sign-ins aren't handled twice.
    if (!IsInstance()) return;
    if (infoPopup) infoPopup->SetActive(false);
    LanguageDropdown::ApplySavedLanguage();
    OrvanePlatformClient::OnSignedIn().Subscribe(this, [](const AppUser& record) { SetUser(record); });
}

// The presence of the key decides, not its value.
bool MenuHost::IsGuest() {
    return !Preferences::Has(OrvanePlatformClient::PPREF_USER_EMAIL);
}

std::string MenuHost::UserEmail() {
    return Preferences::GetString(OrvanePlatformClient::PPREF_USER_EMAIL);
}

// A guest named "Anna" reads as "Anna (Gast)" with the suffix; without a stored name only "
// (Gast)" is left.
std::string MenuHost::PlayerName(bool withGuestSuffix) {
    std::string name = User().username.value_or("");
    if (withGuestSuffix && IsGuest()) name += " (Gast)";
    return name;
}

std::string MenuHost::OrgName() {
    return IsGuest() ? OrvanePlatformClient::GetOrgName() : User().org_name.value_or("");
}

// 1.7 metres until a height is stored, and again after Logout, which deletes the key.
float MenuHost::BodyHeight() {
    return Preferences::GetFloat("Orvane.User.BodyHeight", 1.7f);
}

void MenuHost::SetBodyHeight(float metres) {
    Preferences::SetFloat("Orvane.User.BodyHeight", metres);
    Preferences::Save();
}

void MenuHost::SetHasLoggedIn(bool value) {
    // Worked out before the flag is written, and the event is raised after it, so subscribers
    // already read true. Setting true twice raises it once; setting false raises nothing.
    const bool raise = value && !hasLoggedIn();
    hasLoggedIn() = value;
    if (raise) OnLogin().Raise();
}

void MenuHost::SetUser(std::optional<AppUser> record) {
    if (!record) return;
    // The new record is in place before any event goes out, so a handler that calls User() sees
    // the new values.
    const AppUser old = std::exchange(user(), *record);
    // An absent text and an empty one count as equal: going from absent to "" raises nothing,
    // while going from "Anna" to absent raises the event with "".
    const auto changed = [](const auto& before, const auto& after, const auto& event) {
        if (before.value_or("") != after.value_or("")) event.Raise(after.value_or(""));
    };
    changed(old.username, record->username, OnDisplayNameChanged());
    changed(old.unique_username, record->unique_username, OnUniqueNameChanged());
    changed(old.avatar_model_id, record->avatar_model_id, OnAvatarIDChanged());
    OnUserReplaced().Raise(*record);
}

void MenuHost::SetPlayerName(std::string name) {
    if (IsGuest()) {
        AppUser record = User();
        record.username = std::move(name);
        // A guest gets a unique name along with the first display name. The start menu sends a
        // user who lacks either of them to the welcome panel.
        if (record.unique_username.value_or("").empty()) {
            record.unique_username = LocalPlayer::CreateUniqueGuestUsername();
        }
        SetUser(record);
        return;
    }
    // The local record isn't touched here: it changes when FetchUser brings back what the server
    // has stored.
    OrvanePlatformClient::instance()->UpdateAppUser({this, [this] { FetchUser(); }}, {}, name, std::nullopt,
                                                    std::nullopt);
}

void MenuHost::SetAvatarID(std::string avatarID) {
    if (IsGuest()) {
        AppUser record = User();
        record.avatar_model_id = std::move(avatarID);
        SetUser(record);
        return;
    }
    OrvanePlatformClient::instance()->UpdateAppUser({this, [this] { FetchUser(); }}, {}, std::nullopt, std::nullopt,
                                                    avatarID);
}

void MenuHost::FetchUser(Delegate<void()> then) {
    OrvanePlatformClient::instance()->GetUserInfo({this,
                                                   [then](const ApiMessage& reply) {
                                                       // The record is taken before `then` runs, so `then`
                                                       // can read it through User(). A reply without a
                                                       // record leaves the old one in place, and `then`
                                                       // still runs.
                                                       SetUser(reply.app_user);
                                                       then();
                                                   }},
                                                  {});
}

void MenuHost::Logout(bool allDevices) {
    // Written directly and not through SetUser, so no change event is raised; whoever keeps a copy
    // has to clear it as well.
    user() = AppUser{};
    for (const char* key : {PPREF_OFFLINE_MODE, PPREF_CUSTOM_AVATAR_ID, "Orvane.User.BodyHeight"}) {
        Preferences::Delete(key);
    }
    Preferences::Save();
    OrvanePlatformClient::instance()->Logout(allDevices);
    // With the flag down, the next SetHasLoggedIn(true) raises OnLogin again.
    hasLoggedIn() = false;
}

void MenuHost::Announce(std::string kind, const std::string& target, const std::string& text) {
    // A single-user room "Lobby" gives "room-single:Lobby".
    lastEntered = kind + ":" + target;
    Log::Info("MenuHost: entering {}", lastEntered);
    ShowText(text, 3);
}

void MenuHost::EnterRoom(const std::string& networkRoomName, const std::string&, LoadMode, bool multiUser,
                         const std::string&) {
    Announce(multiUser ? "room" : "room-single", networkRoomName, "Betrete " + networkRoomName + "...");
}

void MenuHost::EnterWorkspace(const std::string& identifier, std::optional<std::string>, bool) {
    Announce("workspace", identifier, "Betrete Workspace...");
}

void MenuHost::EnterCampus(const std::string& spawnLocation) {
    Announce("campus", spawnLocation, "Betrete den Campus...");
}

void MenuHost::EnterSeminar(const std::string&, const std::string& sessionRoomName, const std::string&, LoadMode) {
    Announce("seminar", sessionRoomName, "Betrete das Seminar...");
}

void MenuHost::GotoStartroom(bool) {
    // The start menu may be inactive at this point, so the search includes inactive objects.
    if (const auto startMenu = FindFirst<StartMenuUI>(Inactive::Include)) startMenu->Restart();
}

void MenuHost::Quit() {
    Service<Engine>().Quit();
}

void MenuHost::OpenInBrowser(const std::string& address) {
    Service<Computer>().OpenInBrowser(address);
}

void MenuHost::ShowText(std::string text, float seconds) {
    if (!infoPopup || !infoText) return;
    // Without this the timer of the earlier message would hide the new one too soon: a 3 second
    // text followed after 2 seconds by a 5 second one would vanish 1 second later.
    infoHiding.Stop();
    if (text.empty() || seconds <= 0) {
        infoPopup->SetActive(false);
        return;
    }
    infoText->SetPhrase(Common::InfoPopup::Localized(std::move(text)));
    infoPopup->SetActive(true);
    infoHiding = StartRoutine(HideInfoLater(seconds));
}

Routine MenuHost::HideInfoLater(float seconds) {
    co_await Seconds(seconds);
    infoPopup->SetActive(false);
}

}  // namespace Orvane
