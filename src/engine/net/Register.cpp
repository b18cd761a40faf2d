#include "engine/net/Register.h"

#include "engine/net/NetworkRigidBody.h"
#include "engine/net/NetworkRunner.h"
#include "engine/net/NetworkTransform.h"
#include "engine/scene/Registry.h"

namespace engine {

void RegisterNet(Registry& registry) {
    registry.Add<NetworkRunner, NetworkObject, NetworkTransform, NetworkRigidBody>();
}

}  // namespace engine
