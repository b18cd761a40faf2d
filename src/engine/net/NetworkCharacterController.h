#pragma once

#include "engine/net/NetworkComponent.h"
#include "engine/physics/CharacterController.h"

namespace engine {

/// A walking character that its object's holder moves: there `Move` walks the `CharacterController` of the same
/// object and gravity pulls it down each tick, and the object's `NetworkTransform` shows the result to the others.
/// Elsewhere a move does nothing, so a host moves its clients' characters from their input.
class NetworkCharacterController : public NetworkComponent {
public:
    static void Describe(Type<NetworkCharacterController>& type);

    /// Metres, in the world. Only on the holder.
    void Move(Vec3 motion);

    Ref<CharacterController> controller;  ///< On the same object unless set.
    float gravity = -9.81f;               ///< Metres per second squared; 0 for none.

private:
    void OnCreate() override;
    void OnNetworkTick() override;

    float fallSpeed = 0;  ///< Metres per second, downwards negative.
};

}  // namespace engine
