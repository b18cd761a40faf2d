#include "engine/net/samples/TossOnClick.h"

#include "engine/net/NetworkRigidBody.h"
#include "engine/render/Camera.h"

namespace engine {

constexpr double AuthorityTimeLimit = 8;

void TossOnClick::Describe(Type<TossOnClick>& type) {
    type.Base<NetworkComponent>();
    type.Requires<NetworkRigidBody>();
    type.Field("velocity", &TossOnClick::velocity);
}

void TossOnClick::OnMouseDown() {
    if (IsSpawned()) StartRoutine(Toss(Quat::Euler(0, Camera::Main()->Owner().EulerAngles().y, 0)));
}

Routine TossOnClick::Toss(Quat facing) {
    NetObject()->RequestStateAuthority();
    co_await Until([this] { return HasStateAuthority(); }, AuthorityTimeLimit);
    if (HasStateAuthority()) GetComponent<RigidBody>()->SetVelocity(facing * velocity);
}

}  // namespace engine
