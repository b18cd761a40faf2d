/*
 * Puts the SDK's own types into an engine registry, in groups by area: identity and synced values,
 * transforms and interactable adapters, resetting, spawning, helpers, media and quiz. The type
 * names resolve here without a prefix because the SDK prelude opens Quendral::Orvane inside
 * Orvane, and the engine namespace with it.
 */
#include "sdk/Register.h"

#include "sdk/adapters/InteractableAdapters.h"
#include "sdk/adapters/OrvaneNetworkPhysicsObject.h"
#include "sdk/adapters/SnapAdapters.h"
#include "sdk/bridge/Markers.h"
#include "sdk/identity/Companions.h"
#include "sdk/identity/OrvaneNetworkActiveState.h"
#include "sdk/quiz/OrvaneNetworkQuiz.h"
#include "sdk/reset/Resetters.h"
#include "sdk/spawning/RuntimeSpawning.h"
#include "sdk/tour/Orvane360ViewPoint.h"

namespace Orvane {

// A new SDK type needs both its header included above and an entry in one of these lists.
void RegisterSdk(Registry& types) {
    types.Add<OrvaneNetworkIdentity, OrvaneNetworkActiveState, AuthorityVisualizer, Logger>();
    types.Add<OrvaneNetworkBool, OrvaneNetworkInt, OrvaneNetworkFloat, OrvaneNetworkString>();
    // OrvaneNetworkGrabbable and OrvaneNetworkPhysicsObject both name OrvaneNetworkTransform as
    // required in their Describe.
    types.Add<OrvaneNetworkTransform, OrvaneNetworkPhysicsObject, OrvaneNetworkGrabbable, OrvaneNetworkFlipSwitch,
              OrvaneNetworkPressable, OrvaneNetworkRotatable, OrvaneNetworkKinematicPullable, OrvaneNetworkSnapfield,
              OrvaneNetworkSnappable>();
    types.Add<OrvaneNetworkResettable, OrvaneNetworkChildrenResetter, OrvaneNetworkListResetter>();
    types.Add<OrvaneNetworkSpawnable, OrvaneNetworkPrefabTable, OrvaneNetworkRuntimeSpawnController,
              OrvaneNetworkRuntimeSpawner, OrvaneNetworkDespawner>();
    types.Add<OrvaneInputReceiver, OrvaneHelper, TeleportHelper>();
    types
        .Add<AudioZone, LinkButton, MediaWall, Portal, OrvaneAudioSource, OrvaneTeleportMap, OrvaneTeleportMapButton>();
    types.Add<QuizManager, OrvaneNetworkQuiz, Orvane360ViewPoint, OrvaneScaleAnimation>();
}

}  // namespace Orvane
