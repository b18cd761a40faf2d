#pragma once

namespace engine {
class Registry;
}

namespace Orvane {

/// Shared grabbing, gaze and two-handed scaling.
void RegisterNetworkPresence(engine::Registry& registry);

}  // namespace Orvane
