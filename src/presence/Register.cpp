/*
 * Enters the presence layer's component types in the engine's registry, group by group, then
 * passes the same registry on to the network and avatar parts.
 */
#include "presence/Register.h"

#include "presence/avatars/Register.h"
#include "presence/desktop/PlayerViewChanger.h"
#include "presence/hands/AnimatedHandRepresentation.h"
#include "presence/locomotion/RigLocomotion.h"
#include "presence/network/Register.h"
#include "presence/players/OrvaneAvatarSync.h"
#include "presence/rig/RigInfo.h"
#include "presence/standalone/ConnectionManager.h"
#include "presence/standalone/MouseTeleport.h"
#include "presence/standalone/RigSelection.h"
#include "presence/touch/PresenceBehaviours.h"
#include "presence/touch/Touchable.h"
#include "rooms/players/LocalPlayer.h"

namespace Orvane {

void RegisterPresence(Registry& registry) {
    registry.Add<LocalPlayer, LocalPlayerHandsController>();
    registry.Add<OrvaneDesktopPlayerController, DesktopFlightController, DesktopMovementModeController>();
    registry.Add<PlayerViewChanger, OrvaneAvatarSync>();

    using namespace XR::Shared::Rig;
    // The using directive above lasts to the end of the function, and the later ones add to it. A
    // class of the same name in Orvane would still be found first and be registered instead, so
    // qualify a name that exists in both.
    registry.Add<HardwareHand, HardwareHeadset, HardwareRig, NetworkRig, NetworkHand, NetworkHeadset>();
    registry.Add<RigPartSynchronization, RigInfo, RigInfoRegister, UserInfo, LocalUserInfoLoader>();

    using namespace XR::Shared::Locomotion;
    // RayBeamer sits directly in XR::Shared, which a directive for a nested namespace does not
    // open, so it needs its full name.
    registry.Add<XR::Shared::RayBeamer, RigLocomotion, ChildrenBasedLocomotionValidation>();
    registry.Add<HardwareLocomotionValidation, NetworkLocomotionValidation, InvalidMoveCameraFader>();

    registry.Add<XR::Shared::SimpleHands::AnimatedHandRepresentation, XR::Shared::Touch::Touchable>();
    registry.Add<XR::Shared::Touch::Toucher, XR::Shared::ChangeVisibilityOnDistance>();
    registry.Add<Quendral::Orvane::BodyMovement, Tavorin::TavorinCurvedCanvasRay>();

    using namespace XR::Shared::Desktop;
    registry.Add<XR::Shared::ConnectionManager, XR::Shared::RigSelection>();
    registry.Add<DesktopController, LocomotionValidatedDesktopController, MouseCamera, MouseTeleport>();

    // These two add their own types, so a new network or avatar component belongs there rather
    // than in the lists above.
    RegisterNetworkPresence(registry);
    RegisterAvatars(registry);
}

}  // namespace Orvane
