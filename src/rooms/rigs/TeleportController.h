#pragma once

#include "rooms/Prelude.h"

namespace Orvane {

/// Moves the local player, whichever rig is live; for content too, through `TeleportHelper`.
class TeleportController : public Component {
public:
    static void TeleportPlayerTo(Ref<SceneObject> target);
    /// Stands the rig's user on that pose: in VR the head comes to lie over it, on the desktop the view follows it.
    static void PlaceRig(SceneObject& rig, const Pose& pose);

private:
    void OnStart() override;
};

}  // namespace Orvane
