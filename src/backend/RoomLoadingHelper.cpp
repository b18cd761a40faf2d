#include "backend/RoomLoadingHelper.h"

namespace Orvane {

void RoomLoadingHelper::Describe(Type<RoomLoadingHelper>& type) {
    type.Field("loadRoomOnStartup", &RoomLoadingHelper::loadRoomOnStartup);
    type.Field("workspaceIdentifierToLoad", &RoomLoadingHelper::workspaceIdentifierToLoad);
    type.Field("assetBundleName", &RoomLoadingHelper::assetBundleName);
    type.Field("asset_bundle_identifier", &RoomLoadingHelper::asset_bundle_identifier);
    type.Field("networkRoomName", &RoomLoadingHelper::networkRoomName);
    type.Field("assetBundleLoadMode", &RoomLoadingHelper::assetBundleLoadMode);
    type.Field("spawnLocation", &RoomLoadingHelper::spawnLocation);
    type.Field("isMultiUser", &RoomLoadingHelper::isMultiUser);
}

}  // namespace Orvane
