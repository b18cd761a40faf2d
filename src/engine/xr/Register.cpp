/*
 * Adds the XR types and the Xr service to the registry that the caller passes in.
 */
#include "engine/xr/Register.h"

#include "engine/scene/Registry.h"
#include "engine/xr/Feedback.h"
#include "engine/xr/TrackedPose.h"
#include "engine/xr/Xr.h"

namespace engine {

void RegisterXr(Registry& registry) {
    registry.Add<TrackedPose, Feedback, SoundTable>();
    registry.AddService<Xr>();
}

}  // namespace engine
