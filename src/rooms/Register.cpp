/*
 * Hands the component types of the rooms to the engine's registry in a single call, grouped
 * roughly by concern: lifecycle, rigs, spawn locations, messages and players, faders, the room
 * list, portals and audio, and last the cullers and link buttons.
 */
#include "rooms/Register.h"

#include "rooms/InfoPopup.h"
#include "rooms/OrvaneConfig.h"
#include "rooms/lifecycle/AssetBundleLoader.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/lifecycle/SessionConnectionManager.h"
#include "rooms/list/RoomList.h"
#include "rooms/players/OrvanePlayer.h"
#include "rooms/rigs/Fader.h"
#include "rooms/rigs/PlayerSpawner.h"
#include "rooms/rigs/TeleportController.h"
#include "rooms/rigs/XRDesktopSwitching.h"
#include "rooms/spawners/Cullers.h"
#include "rooms/spawners/RoomSpawners.h"

namespace Orvane {

void RegisterRooms(engine::Registry& types) {
    types.Add<RoomController, AssetBundleLoader, SessionConnectionManager>();
    types.Add<XRDesktopSwitching, PlayerSpawner, TeleportController>();
    types.Add<PlayerSpawnLocation, PlayerCircleSpawnLocation, PlayerFixedSpawnLocation>();
    types.Add<InfoPopup, OrvaneConfig, OrvanePlayer, GlobalEvents, OrvaneAvatar>();
    // Types from outside Orvane and Orvane::Common need their qualified names here. A new type
    // also needs its header among the includes above.
    types.Add<XR::Fader, Tavorin::TOV_Oculus_ScreenFader>();
    types.Add<RoomListManager, RoomButton, SessionButton, RoomSelectionTitle>();
    types.Add<Quendral::Orvane::PortalSpawner, Quendral::Orvane::PortalHandler, AudioChannelManager>();
    types.Add<CanvasCuller, MediaWallCuller, UILinkButtonCuller, InfoBeam, LinkButtonSpawner>();
}

}  // namespace Orvane
