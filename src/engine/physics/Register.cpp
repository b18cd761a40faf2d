/*
 * Adds the component types for bodies, colliders, characters, joints and navigation to the
 * registry it is given, in one call, so that the scene system knows them.
 */
#include "engine/physics/Register.h"

#include "engine/physics/BlockingSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Joint.h"
#include "engine/physics/navigation/Navigation.h"
#include "engine/scene/Registry.h"

namespace engine {

void RegisterPhysics(Registry& registry) {
    registry.Add<RigidBody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, CharacterController>();
    registry.Add<FixedJoint, HingeJoint, SliderJoint, SixAxisJoint>();
    registry.Add<NavigationMesh, NavigationAgent, BlockingSurface>();
}

}  // namespace engine
