/*
 * Passes the menus' requests to enter a place on to the RoomController, and falls back to the
 * plain MenuHost behaviour when there is none. It also copies each new user record to the
 * LocalPlayer, and clears that copy on logout.
 */
#include "menus/RoomsMenuHost.h"

#include "rooms/lifecycle/RoomController.h"
#include "rooms/players/LocalPlayer.h"

namespace Orvane {

void RoomsMenuHost::Describe(Type<RoomsMenuHost>& type) {
    type.Base<MenuHost>();
}

void RoomsMenuHost::OnStart() {
    // Raised for every record that SetUser takes, even an unchanged one. Without a LocalPlayer at
    // that moment the record is not passed on.
    OnUserReplaced().Subscribe(this, [](const AppUser& record) {
        if (const auto player = LocalPlayer::Instance()) player->SetLocalAppUser(record);
    });
}

// Looked up on each call and not stored, so a controller that appears or goes away later is taken
// into account. The callers test for null.
RoomController* RoomsMenuHost::Rooms() {
    return RoomController::instance().Get();
}

// Without a controller nothing counts as loading, so the start menu's wait before it follows the
// start parameters ends at once.
bool RoomsMenuHost::IsLoading() const {
    return Rooms() && Rooms()->IsLoading();
}

bool RoomsMenuHost::InStartroom() const {
    return RoomController::InStartroom();
}

void RoomsMenuHost::EnterRoom(const std::string& networkRoomName, const std::string& assetBundleName, LoadMode mode,
                              bool multiUser, const std::string& spawnLocation) {
    if (!Rooms()) return MenuHost::EnterRoom(networkRoomName, assetBundleName, mode, multiUser, spawnLocation);
    Rooms()->EnterRoom(networkRoomName, assetBundleName, mode, multiUser, spawnLocation);
}

void RoomsMenuHost::EnterWorkspace(const std::string& identifier, std::optional<std::string> bundle, bool multiUser) {
    if (!Rooms()) return MenuHost::EnterWorkspace(identifier, std::move(bundle), multiUser);
    Rooms()->EnterWorkspace(identifier, std::move(bundle), multiUser);
}

void RoomsMenuHost::EnterCampus(const std::string& spawnLocation) {
    if (!Rooms()) return MenuHost::EnterCampus(spawnLocation);
    Rooms()->EnterCampus(spawnLocation);
}

void RoomsMenuHost::EnterSeminar(const std::string& seminarCode, const std::string& sessionRoomName,
                                 const std::string& bundle, LoadMode mode) {
    if (!Rooms()) return MenuHost::EnterSeminar(seminarCode, sessionRoomName, bundle, mode);
    Rooms()->EnterSeminar(seminarCode, sessionRoomName, bundle, mode);
}

void RoomsMenuHost::Logout(bool allDevices) {
    // The base empties its record without raising OnUserReplaced, so the subscription from OnStart
    // does not run and the player's copy and log-in flag are reset by hand below.
    MenuHost::Logout(allDevices);
    if (const auto player = LocalPlayer::Instance()) player->localAppUser = AppUser{};
    LocalPlayer::SetHasLoggedIn(false);
}

void RoomsMenuHost::GotoStartroom(bool keepTargetRoom) {
    if (!Rooms()) return MenuHost::GotoStartroom(keepTargetRoom);
    Rooms()->GotoStartroom(keepTargetRoom);
}

}  // namespace Orvane
