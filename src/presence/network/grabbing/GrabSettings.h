#pragma once

#include "presence/network/Prelude.h"

namespace XR::Shared::Grabbing {

/// The settings that a grabbable and a hand-collider grabbable describe alike: the body's flag outside a hold, the
/// throw on release and the local grabber's event before authority.
template <class T>
void DescribeGrabSettings(Type<T>& type) {
    type.Field("expectedIsKinematic", &T::expectedIsKinematic);
    type.Field("applyVelocityOnRelease", &T::applyVelocityOnRelease)
        .Tooltip("For object with a rigidbody, if true, apply hand velocity on ungrab");
    type.Field("onWillGrab", &T::onWillGrab)
        .Tooltip(
            "Called only for the local grabber, when they may wait for authority before grabbing. onDidGrab will be "
            "called on all "
            "users");
}

}  // namespace XR::Shared::Grabbing
