/*
 * Copies a device's pose onto its object when `Xr` raises its tracked event, a subscription that
 * lasts while the component is enabled, and again before rendering.
 */
#include "engine/xr/TrackedPose.h"

#include "engine/xr/Xr.h"

namespace engine {

void TrackedPose::Describe(Type<TrackedPose>& type) {
    // Before whatever hangs something on a hand in its own before-render step.
    type.Order(-1000);
    type.Field("source", &TrackedPose::source);
    type.Field("tracking", &TrackedPose::tracking);
    type.Field("model", &TrackedPose::model);
}

InputDevice TrackedPose::Device() const {
    if (source == Source::Head) return Xr::Head();
    return Xr::Hand(source == Source::LeftHand ? HandSide::Left : HandSide::Right);
}

void TrackedPose::OnEnable() {
    Xr::OnTracked().Subscribe(this, &TrackedPose::Follow);
    Follow();
}

void TrackedPose::OnDisable() {
    Xr::OnTracked().UnsubscribeAll(this);
}

void TrackedPose::Follow() {
    // Runs ahead of the check for tracking, so a controller that is connected but hidden for a
    // moment keeps its model, at the last pose.
    if (model) model->SetActive(Device().IsValid());
    const DeviceState state = Device().State();
    if (!state.tracked) return;
    if (tracking == Tracking::RotationOnly) return Owner().SetLocalRotation(state.pose.rotation);
    Owner().SetLocalPose(state.pose);
}

}  // namespace engine
