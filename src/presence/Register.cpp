#include "presence/Register.h"

#include "presence/desktop/PlayerViewChanger.h"
#include "rooms/players/LocalPlayer.h"

namespace Orvane {

void RegisterPresence(Registry& registry) {
    registry.Add<LocalPlayer, LocalPlayerHandsController>();
    registry.Add<OrvaneDesktopPlayerController, DesktopFlightController, DesktopMovementModeController>();
    registry.Add<PlayerViewChanger>();
}

}  // namespace Orvane
