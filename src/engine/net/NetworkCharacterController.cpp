/*
 * Moves a character only on the peer with state authority, both by the motion it is given and by a
 * fall that builds up tick by tick.
 */
#include "engine/net/NetworkCharacterController.h"

#include "engine/net/NetworkRunner.h"

namespace engine {

void NetworkCharacterController::Describe(Type<NetworkCharacterController>& type) {
    type.Base<NetworkComponent>();
    type.Field("controller", &NetworkCharacterController::controller);
    type.Field("gravity", &NetworkCharacterController::gravity).Unit("m/s²");
}

void NetworkCharacterController::OnCreate() {
    FindIfUnset(controller, LookIn::Object);
    if (!controller) Log::Error(this, "There is no CharacterController to move");
}

void NetworkCharacterController::Move(Vec3 motion) {
    if (controller && HasStateAuthority()) controller->Move(motion);
}

void NetworkCharacterController::OnNetworkTick() {
    if (!controller || !HasStateAuthority() || gravity == 0) return;
    fallSpeed += gravity * NetworkRunner::tickLength;
    // Landing clears the speed. Otherwise it would keep growing while the character stands, and
    // the next step off a ledge would start at that speed.
    if (controller->Move({0, fallSpeed * NetworkRunner::tickLength, 0}).below) fallSpeed = 0;
}

}  // namespace engine
