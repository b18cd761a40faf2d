#include "engine/net/Register.h"

#include "engine/net/NetworkRigidBody.h"
#include "engine/net/NetworkRunner.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/samples/SceneSession.h"
#include "engine/net/samples/TossOnClick.h"
#include "engine/scene/Registry.h"

namespace engine {

void RegisterNet(Registry& registry) {
    registry.Add<NetworkRunner, NetworkObject, NetworkTransform, NetworkRigidBody, SceneSession, TossOnClick>();
}

}  // namespace engine
