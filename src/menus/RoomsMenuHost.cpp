#include "menus/RoomsMenuHost.h"

#include "rooms/lifecycle/RoomController.h"
#include "rooms/players/LocalPlayer.h"

namespace Orvane {

void RoomsMenuHost::Describe(Type<RoomsMenuHost>& type) {
    type.Base<MenuHost>();
}

void RoomsMenuHost::OnStart() {
    OnUserReplaced().Subscribe(this, [](const AppUser& record) {
        if (const auto player = LocalPlayer::Instance()) player->SetLocalAppUser(record);
    });
}

RoomController& RoomsMenuHost::Rooms() {
    const auto controller = RoomController::instance();
    if (!controller) throw Error("There is no room controller in scene 0");
    return *controller;
}

bool RoomsMenuHost::IsLoading() const {
    const auto controller = RoomController::instance();
    return controller && controller->IsLoading();
}

bool RoomsMenuHost::InStartroom() const {
    return RoomController::InStartroom();
}

void RoomsMenuHost::EnterRoom(const std::string& networkRoomName, const std::string& assetBundleName, LoadMode mode,
                              bool multiUser, const std::string& spawnLocation) {
    Rooms().EnterRoom(networkRoomName, assetBundleName, mode, multiUser, spawnLocation);
}

void RoomsMenuHost::EnterWorkspace(const std::string& identifier, std::optional<std::string> bundle, bool multiUser) {
    Rooms().EnterWorkspace(identifier, std::move(bundle), multiUser);
}

void RoomsMenuHost::EnterCampus(const std::string& spawnLocation) {
    Rooms().EnterCampus(spawnLocation);
}

void RoomsMenuHost::EnterSeminar(const std::string& seminarCode, const std::string& sessionRoomName,
                                 const std::string& bundle, LoadMode mode) {
    Rooms().EnterSeminar(seminarCode, sessionRoomName, bundle, mode);
}

void RoomsMenuHost::Logout(bool allDevices) {
    MenuHost::Logout(allDevices);
    if (const auto player = LocalPlayer::Instance()) player->localAppUser = AppUser{};
    LocalPlayer::SetHasLoggedIn(false);
}

void RoomsMenuHost::GotoStartroom(bool keepTargetRoom) {
    Rooms().GotoStartroom(keepTargetRoom);
}

}  // namespace Orvane
