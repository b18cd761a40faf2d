#pragma once

#include "backend/Records.h"
#include "common/Singleton.h"
#include "rooms/Prelude.h"

namespace Orvane {

/// The user of this device. It outlives the reloads of scene 0. A text that the record lacks reads as empty.
class LocalPlayer : public Singleton<LocalPlayer> {
public:
    using AppUser = Quendral::Orvane::Platform::AppUser;

    static void Describe(Type<LocalPlayer>& type);

    static constexpr const char* PPREF_USER_EMAIL = "Orvane.User.Email";
    static constexpr const char* PPREF_USER_BODY_HEIGHT = "Orvane.User.BodyHeight";

    /// `HasLoggedIn` has turned true.
    static inline const Static<Event<>> OnLogin;
    static inline const Static<Event<const std::string&>> OnLocalDisplayNameChanged;
    static inline const Static<Event<const std::string&>> OnLocalUniqueNameChanged;
    static inline const Static<Event<const std::string&>> OnLocalAvatarIDChanged;
    /// A step of `Logout`, once the user is a guest: the content list is to be fetched again.
    static inline const Static<Event<>> OnLoggedOut;
    /// The start parameters lead to a place once in a run.
    static inline const Static<bool> HasFollowedURLParameters;

    /// An empty record while there is none.
    AppUser LocalAppUser() const { return localAppUser.value_or(AppUser{}); }
    std::string LocalUserName() const { return LocalAppUser().username.value_or(""); }
    std::string LocalUniqueUserName() const { return LocalAppUser().unique_username.value_or(""); }
    std::string LocalAvatarIdentifier() const { return LocalAppUser().avatar_model_id.value_or(""); }
    static std::string LocalUserUuid();

    /// Nobody is signed in on this device.
    static bool IsGuest();
    static bool IsVRUSer();
    static std::string LocalUserEmail();
    static void SetLocalUserEmail(std::string email);
    /// Metres.
    static float LocalUserBodyHeight();
    static void SetLocalUserBodyHeight(float metres);
    /// The main menu has been reached.
    static bool HasLoggedIn() { return hasLoggedIn(); }
    static void SetHasLoggedIn(bool value);

    static std::string GetLocalPlayerName(bool withGuestSuffix = false);
    /// Gives a guest who has none a name first.
    static std::string GetLocalUniqueUserName(bool withGuestSuffix = false);
    static std::string CreateUniqueGuestUsername();
    static std::string GetLocalPlayerOrgName();

    // For a signed-in user these take effect when the back end has answered, and not at all if it refuses.
    void SetLocalPlayerName(std::string playerName);
    void SetLocalAvatarIdentifier(std::string avatarID);
    void FetchAppUpserFromBackend();

    /// Raises the events of what differs, unless the old or the new record is absent.
    void SetLocalAppUser(std::optional<AppUser> newAppUser);
    static void Logout(bool allDevices);

    std::optional<AppUser> localAppUser = AppUser{};

private:
    static inline const Static<bool> hasLoggedIn;

    void OnStart() override;
    static AppUser Record() { return Instance() ? Instance()->LocalAppUser() : AppUser{}; }
};

/// The placeholder hands of the local rig.
class LocalPlayerHandsController : public Singleton<LocalPlayerHandsController> {
public:
    static void Describe(Type<LocalPlayerHandsController>& type);

    void HideLocalPlayerHands();
    void SetHideHandsForLocalPlayer(bool hide) { hideAvatarHands = hide; }

    bool hideAvatarHands = true;  ///< True while the desktop rig is in use, as it is at the start.
    /// Will be disabled when the actual avatar is loaded.
    Ref<SceneObject> localPlayerHandModelLeft, localPlayerHandModelRight;
};

}  // namespace Orvane
