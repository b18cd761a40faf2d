/*
 * Reports poses that are set from outside, and derives velocities by comparing them with what the
 * caller's Tracking still holds from the previous call. The same Tracking must therefore be passed
 * each time.
 */
#include "engine/xr/SimulatedHeadset.h"

#include "engine/core/time/Time.h"

namespace engine {
namespace {

DeviceState WithVelocities(DeviceState now, const DeviceState& before) {
    const float seconds = Time::RealDelta();
    // Without an earlier pose or elapsed time there is nothing to divide: 0.02 m in 0.01 s gives 2
    // m/s.
    if (!before.tracked || seconds <= 0) return now;
    float degrees = 0;
    Vec3 axis;
    (now.pose.rotation * before.pose.rotation.Inverse()).ToAngleAxis(degrees, axis);
    now.velocity = (now.pose.position - before.pose.position) / seconds;
    now.angularVelocity = axis * (Radians(DeltaAngle(0, degrees)) / seconds);
    return now;
}

}  // namespace

void SimulatedHeadset::Start() {
    if (!pluggedIn) throw Error("the simulated headset is unplugged");
}

bool SimulatedHeadset::Track(Tracking& tracking) {
    tracking.refreshRate = refreshRate;
    tracking.head = WithVelocities(head, tracking.head);
    for (HandSide side : {HandSide::Left, HandSide::Right}) {
        const Controller& hand = Hand(side);
        auto& reported = tracking.hands[static_cast<std::size_t>(side)];
        // Copied before the reset below destroys the state that velocities are measured against.
        const DeviceState before = reported ? reported->state : DeviceState();
        reported.reset();
        if (hand.connected) reported = {hand.name, WithVelocities(hand, before)};
    }
    return pluggedIn;
}

}  // namespace engine
