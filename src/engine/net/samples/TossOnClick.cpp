/*
 * A click requests the state authority, waits for the answer and sets the velocity only if it was
 * granted.
 */
#include "engine/net/samples/TossOnClick.h"

#include "engine/net/Authority.h"
#include "engine/net/NetworkRigidBody.h"
#include "engine/render/Camera.h"

namespace engine {

void TossOnClick::Describe(Type<TossOnClick>& type) {
    type.Base<NetworkComponent>();
    type.Requires<NetworkRigidBody>();
    type.Field("velocity", &TossOnClick::velocity).Unit("m/s");
}

void TossOnClick::OnMouseDown() {
    // The facing is taken at the click, before the wait, and only about the vertical axis.
    if (IsSpawned()) StartRoutine(Toss(Quat::Euler(0, Camera::Main()->Owner().EulerAngles().y, 0)));
}

Routine TossOnClick::Toss(Quat facing) {
    if (co_await AcquireStateAuthority(NetObject())) GetComponent<RigidBody>()->SetVelocity(facing * velocity);
}

}  // namespace engine
