#include "presence/Register.h"

#include "presence/desktop/PlayerViewChanger.h"
#include "presence/locomotion/RigLocomotion.h"
#include "presence/rig/RigInfo.h"
#include "rooms/players/LocalPlayer.h"

namespace Orvane {

void RegisterPresence(Registry& registry) {
    registry.Add<LocalPlayer, LocalPlayerHandsController>();
    registry.Add<OrvaneDesktopPlayerController, DesktopFlightController, DesktopMovementModeController>();
    registry.Add<PlayerViewChanger>();

    using namespace XR::Shared::Rig;
    registry.Add<HardwareHand, HardwareHeadset, HardwareRig, NetworkRig, NetworkHand, NetworkHeadset>();
    registry.Add<RigPartSynchronization, RigInfo, RigInfoRegister, UserInfo, LocalUserInfoLoader>();

    using namespace XR::Shared::Locomotion;
    registry.Add<XR::Shared::RayBeamer, RigLocomotion, ChildrenBasedLocomotionValidation>();
    registry.Add<HardwareLocomotionValidation, NetworkLocomotionValidation, InvalidMoveCameraFader>();
}

}  // namespace Orvane
