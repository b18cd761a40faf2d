#pragma once

#include "common/Prelude.h"

namespace engine {
class ArmIK;
class RotationLimit;
class SphereCollider;
}  // namespace engine

namespace Tavorin {
class TOV_Controller;
}

namespace Orvane {

/// The point that a desktop avatar's right hand reaches for: it follows a target while the controller touches or
/// holds something, and tells when that begins, turns into a grab and ends.
class DesktopAvatarIKTarget : public Component {
public:
    static void Describe(Type<DesktopAvatarIKTarget>& type);

    Ref<SceneObject> targetToFollow;
    Ref<Tavorin::TOV_Controller> controller;
    float followSpeed = 1;  ///< Metres per second.
    Event<> targetLost, targetAcquired, targetGrabbed;
    bool isFollowing = false;
    int lost = 0;  ///< Frames left before an untouched target counts as lost.
    bool grabbed = false;

private:
    void OnFrame() override;
};

/// Puts the hand's goal on a sphere around the chest, in the direction of what the hand reaches for, so the arm
/// never overreaches.
class HandTargetPositioner : public Component {
public:
    static void Describe(Type<HandTargetPositioner>& type);

    Ref<SceneObject> target;
    Ref<SphereCollider> sphereCollider;

private:
    void OnFrame() override;
};

/// Holds one arm bone within its rotation limit after each solve of the arm, as strongly as asked.
class IKLimitEnforcer : public Component {
public:
    static void Describe(Type<IKLimitEnforcer>& type);

    void ApplyLimit();

    Ref<RotationLimit> rotationLimit;
    Ref<ArmIK> ik;
    float limitStrength = 1;  ///< 0..1.

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void Find();
};

}  // namespace Orvane
