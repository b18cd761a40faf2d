#include "backend/Register.h"

#include "backend/CustomizationSetting.h"
#include "backend/OrvanePlatformClient.h"
#include "backend/RoomLoadingHelper.h"
#include "backend/lobby/ServerCommunication.h"

namespace Orvane {

void RegisterBackend(Registry& registry) {
    registry.Add<CustomizationSetting, CurrentCustomizationSetting, CustomizationLoader, RoomLoadingHelper>();
    registry.Add<Quendral::Orvane::Platform::OrvanePlatformClient, Quendral::Orvane::Lobby::ServerCommunication>();
}

}  // namespace Orvane
