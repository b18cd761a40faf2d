/*
 * Adds the networking components and two sample ones to the registry that the caller passes in,
 * all in a single call; a type missing from its list is not registered here.
 */
#include "engine/net/Register.h"

#include "engine/net/NetworkCharacterController.h"
#include "engine/net/NetworkInput.h"
#include "engine/net/NetworkRigidBody.h"
#include "engine/net/NetworkRunner.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/samples/SceneSession.h"
#include "engine/net/samples/TossOnClick.h"
#include "engine/scene/Registry.h"

namespace engine {

void RegisterNet(Registry& registry) {
    registry.Add<NetworkRunner, NetworkObject, NetworkTransform, NetworkRigidBody, NetworkInput,
                 NetworkCharacterController, SceneSession, TossOnClick>();
}

}  // namespace engine
