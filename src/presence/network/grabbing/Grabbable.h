#pragma once

#include "presence/network/grabbing/GrabMotion.h"
#include "presence/network/grabbing/GrabbingHands.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

namespace XR::Shared::Grabbing {

class Grabber;
class NetworkGrabber;
class NetworkGrabbable;

/// An object that a tracked hand of this device can pick up. With a `NetworkGrabbable` beside it the grab is shared;
/// without one the object only follows the hand here.
class Grabbable : public Component {
public:
    static void Describe(Type<Grabbable>& type);

    /// `grabPointTransform` is not used: the object is held where the hand took it.
    virtual void Grab(Grabber& newGrabber, Ref<SceneObject> grabPointTransform = {});
    virtual void Ungrab();
    /// The grab or release has taken effect, on every peer.
    virtual void DidGrab();
    virtual void DidUngrab();
    virtual void Follow(SceneObject& followingTransform, const SceneObject& followedTransform,
                        Vec3 localPositionOffsetToFollowed, Quat localRotationOffsetToFollowed);

    /// Over the last frames, in metres per second.
    Vec3 Velocity() const { return velocities.Velocity(); }
    /// Radians per second.
    Vec3 AngularVelocity() const { return velocities.AngularVelocity(); }

    Vec3 localPositionOffset;  ///< In the grabbing hand's space, taken at grab time.
    Quat localRotationOffset;
    Ref<Grabber> currentGrabber;
    bool expectedIsKinematic = true;  ///< What the body returns to when released.
    Ref<NetworkGrabbable> networkGrabbable;
    Ref<RigidBody> rb;
    /// For object with a rigidbody, if true, apply hand velocity on ungrab
    bool applyVelocityOnRelease = false;
    /// Called only for the local grabber, when they may wait for authority before grabbing. onDidGrab will be called
    /// on all users
    SceneEvent<Ref<Grabber>> onWillGrab;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    bool FollowsLocally() const;

    VelocityBuffer velocities;
};

/// Under a tracked hand of this device: grabs what its trigger volume touches while the hand closes, and lets go when
/// it opens.
class Grabber : public Component {
public:
    static void Describe(Type<Grabber>& type);

    void Grab(Grabbable& grabbable);
    /// Lets go of whatever it holds.
    void Ungrab(Ref<Grabbable> grabbable = {});

    Ref<IGrabbingHardwareHand> hand;  ///< Found among its parents.
    Ref<Grabbable> grabbedObject;
    /// Set by the hand of this device's player object once that has spawned, or looked for at a grab; without it grabs
    /// are not published.
    Ref<NetworkGrabber> networkGrabber;

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override { OnTriggerStay(other); }
    void OnTriggerStay(Collider& other) override;

    Ref<Grabbable> Resolve(Collider& collider);
    Ref<NetworkGrabber> FindNetworkGrabber() const;

    Ref<Collider> lastCheckedCollider;
    Ref<Grabbable> lastCheckColliderGrabbable;
};

}  // namespace XR::Shared::Grabbing
