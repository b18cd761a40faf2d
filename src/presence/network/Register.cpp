/*
 * Adds the component types for grabbing, gaze and scaling to the registry in one call, so that
 * whoever sets up the registry needs this one function and none of the component headers.
 */
#include "presence/network/Register.h"

#include "presence/network/gaze/Gaze.h"
#include "presence/network/grabbing/NetworkHandColliderGrabbing.h"
#include "presence/network/grabbing/SharedPhysicsAuthorityTransfer.h"
#include "presence/network/scaling/VRScalable.h"

namespace Orvane {

void RegisterNetworkPresence(engine::Registry& registry) {
    using namespace XR::Shared::Grabbing;
    registry.Add<Grabbable, Grabber, NetworkGrabbable, NetworkGrabber, SharedPhysicsAuthorityTransfer>();
    registry.Add<NetworkHandColliderBased::NetworkHandColliderGrabbable,
                 NetworkHandColliderBased::NetworkHandColliderGrabber>();
    registry.Add<XR::GazeInfo, XR::GazeTarget, XR::Gazer, VRScalable>();
}

}  // namespace Orvane
