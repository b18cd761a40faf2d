#pragma once

#include "menus/MenuHost.h"

namespace Orvane {

class RoomController;

/// The menus in scene 0: places are entered through the room lifecycle, and `LocalPlayer` keeps the user's record
/// as well. Once the room lifecycle is linked, register it as the stand-in for every `MenuHost`.
class RoomsMenuHost : public MenuHost {
public:
    static void Describe(Type<RoomsMenuHost>& type);

    bool IsLoading() const override;
    bool InStartroom() const override;
    void EnterRoom(const std::string& networkRoomName, const std::string& assetBundleName, LoadMode mode,
                   bool multiUser, const std::string& spawnLocation = {}) override;
    void EnterWorkspace(const std::string& identifier, std::optional<std::string> bundle, bool multiUser) override;
    void EnterCampus(const std::string& spawnLocation = {}) override;
    void EnterSeminar(const std::string& seminarCode, const std::string& sessionRoomName, const std::string& bundle,
                      LoadMode mode) override;
    void GotoStartroom(bool keepTargetRoom) override;
    void Logout(bool allDevices) override;

private:
    void OnStart() override;
    /// None in a scene of the menus alone, which then behaves as `MenuHost` does.
    static RoomController* Rooms();
};

}  // namespace Orvane
