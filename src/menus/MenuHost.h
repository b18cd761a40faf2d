#pragma once

#include "common/LoadMode.h"
#include "common/Singleton.h"
#include "engine/ui/graphics/Text.h"
#include "menus/MenuDialog.h"

namespace Orvane {

/// The rest of the application as the menus reach it: the user of this device, the way into rooms, the timed
/// message and the dialog. The user and the run's flags outlive the scene. Entering a room is virtual: scene 0 binds it
/// to the room lifecycle, and a scene of the menus alone only records and announces the target.
class MenuHost : public Singleton<MenuHost> {
public:
    static void Describe(Type<MenuHost>& type);

    static constexpr const char* PPREF_CUSTOM_AVATAR_ID = "CustomAvatarID";
    static constexpr const char* PPREF_OFFLINE_MODE = "Orvane.OfflineMode";

    // The local user. A text that the record lacks reads as empty.
    static const AppUser& User() { return user(); }
    /// Nobody is signed in on this device: no e-mail address is stored.
    static bool IsGuest();
    static std::string UserEmail();
    static std::string UserUuid() { return User().uuid.value_or(""); }
    static std::string AvatarID() { return User().avatar_model_id.value_or(""); }
    /// The display name, and " (Gast)" after it for a guest when asked.
    static std::string PlayerName(bool withGuestSuffix);
    static std::string OrgName();
    /// Metres.
    static float BodyHeight();
    static void SetBodyHeight(float metres);
    static bool HasLoggedIn() { return hasLoggedIn(); }
    /// Raises `OnLogin` when it turns true.
    static void SetHasLoggedIn(bool value);

    /// Raises the events of what differs, unless the old or the new record is absent.
    static void SetUser(std::optional<AppUser> record);
    /// A guest's name is kept here; a signed-in user's goes to the back end, and counts once it has answered.
    void SetPlayerName(std::string name);
    void SetAvatarID(std::string avatarID);
    /// `then` runs once the record has been taken.
    void FetchUser(Delegate<void()> then = {});
    virtual void Logout(bool allDevices);

    static inline const Static<Event<>> OnLogin;
    static inline const Static<Event<const std::string&>> OnDisplayNameChanged, OnUniqueNameChanged, OnAvatarIDChanged;
    /// Every new record, whether or not anything in it differs.
    static inline const Static<Event<const AppUser&>> OnUserReplaced;
    /// The start parameters lead to a place once in a run.
    static inline const Static<bool> HasFollowedURLParameters;

    // Rooms.
    virtual bool IsLoading() const { return false; }
    virtual bool InStartroom() const { return true; }
    virtual void EnterRoom(const std::string& networkRoomName, const std::string& assetBundleName, LoadMode mode,
                           bool multiUser, const std::string& spawnLocation = {});
    virtual void EnterWorkspace(const std::string& identifier, std::optional<std::string> bundle, bool multiUser);
    virtual void EnterCampus(const std::string& spawnLocation = {});
    virtual void EnterSeminar(const std::string& seminarCode, const std::string& sessionRoomName,
                              const std::string& bundle, LoadMode mode);
    /// Here that is starting the start menu over.
    virtual void GotoStartroom(bool keepTargetRoom);
    virtual void Quit();
    /// Http and https only.
    void OpenInBrowser(const std::string& address);

    /// The last place entered, as "kind:target"; empty before any.
    std::string lastEntered;

    /// Shows a message for some seconds; an empty text or no time hides it.
    void ShowText(std::string text, float seconds);
    MenuDialog& Dialog() const { return *dialog; }

    Ref<MenuDialog> dialog;
    Ref<SceneObject> infoPopup;
    Ref<ui::Text> infoText;

protected:
    void Announce(std::string kind, const std::string& target, const std::string& text);

private:
    static inline const Static<AppUser> user;
    static inline const Static<bool> hasLoggedIn;

    void OnCreate() override;
    Routine HideInfoLater(float seconds);

    RoutineHandle infoHiding;
};

}  // namespace Orvane
