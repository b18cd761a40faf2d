#pragma once

#include "common/LoadMode.h"
#include "common/Singleton.h"

namespace Orvane {

/// The room to enter next. It outlives the reload of the first scene that every change of room brings.
class RoomLoadingHelper : public Singleton<RoomLoadingHelper> {
public:
    static void Describe(Type<RoomLoadingHelper>& type);

    bool loadRoomOnStartup = false;
    std::string workspaceIdentifierToLoad;  ///< Empty enters the room named by the members below.
    std::string assetBundleName;
    /// The workspace's bundle. Absent has it fetched from the back end; "" does not.
    std::optional<std::string> asset_bundle_identifier = "";
    std::string networkRoomName;  ///< With its prefix.
    LoadMode assetBundleLoadMode = LoadMode::OnlineClassic;
    std::string spawnLocation;  ///< Empty for the default arrival point.
    bool isMultiUser = true;
    /// What the loading panel calls the place, as the menu showed it; empty where nobody named it.
    std::string placeName;

private:
    void OnStart() override { Owner().KeepAcrossScenes(); }
};

}  // namespace Orvane
