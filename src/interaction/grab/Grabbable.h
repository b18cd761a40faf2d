#pragma once

#include <array>

#include "engine/core/math/Curve.h"
#include "interaction/grab/BaseGrabbable.h"

namespace engine {
class FixedJoint;
}

namespace Tavorin {

/// A free object that a hand picks up, carries and throws.
class Grabbable : public BaseGrabbable {
public:
    enum class GRAB_TYPE {
        INSTANTANEOUS,  ///< Placed on the hand, in every frame and physics step.
        KINEMATIC,      ///< Its kinematic body is moved to the hand in every physics step.
        FORCE,          ///< Velocity changes pull it towards the hand.
        NEWTON,         ///< Its velocities are steered towards the hand.
    };

    static void Describe(Type<Grabbable>& type);

    void OnGrab(TOV_Controller& controller) override;
    void OnRelease() override;
    void GrabbedUpdate() override;
    void GrabbedFixedUpdate() override;
    void GrabbedOnBeforeRender() override;

    /// The ease-in is over.
    bool ItemPositioned() const { return itemPositioned; }
    void SetItemPositioned(bool value) { itemPositioned = value; }
    /// False again at the latest once the object is released.
    bool IsEasingIn() const { return isEasingIn; }

    // Placement with an ease-in. Snap fields use it too, with themselves in place of a hand.
    virtual void GrabSettingsKinematic(SceneObject& interactorAttachTransform);
    virtual void GrabSettingsInstantaneous(SceneObject& interactorAttachTransform);
    virtual void KinematicSetPositionAndRotation(Vec3 worldPosition, Quat worldRotation);
    virtual void InstantaneousSetPositionAndRotation(Vec3 worldPosition, Quat worldRotation, bool useAttachTransform);
    void UpdateEaseInTimer();
    void OnReleaseSettingsKinematic();
    void OnReleaseSettingsInstantaneous() { OnReleaseSettingsKinematic(); }

    bool stayKinematicAfterGrab = true;  ///< After an `INSTANTANEOUS` or `KINEMATIC` grab.
    GRAB_TYPE grabType = GRAB_TYPE::INSTANTANEOUS;
    float MaxVelocityChange = 10;         ///< Per physics step.
    float MaxAngularVelocityChange = 20;  ///< Per physics step.
    float jointBreakForce = 5000;         ///< Newtons.
    Ref<RigidBody> rbToApplyForceOn;      ///< By default the object's own body.
    /// A `FORCE` grab pulls on a body at the hand that is joined to the object.
    bool useForceGrabReference = true;
    /// The object is held where the hand took it, without attach pose or ease-in.
    bool useDynamicAttachPoint = true;
    float attachEaseInTime = k_DefaultAttachEaseInTime;  ///< Seconds.
    SceneEvent<> OnFinalPositionReachedEvent;
    Ref<SceneObject> attachTransform;          ///< The point that goes into the hand; by default the origin.
    Ref<SceneObject> leftHandAttachTransform;  ///< Its local pose for a left hand.
    bool throwOnDetach = true;
    float throwSmoothingDuration = 0.2f;             ///< Seconds of hand motion that a throw averages.
    Curve throwSmoothingCurve = Curve::Constant(1);  ///< The weight of a frame, from oldest (0) to newest (1).
    float throwVelocityScale = 1.5f;                 ///< Factor of the hand's speed.
    float throwAngularVelocityScale = 1;             ///< Factor of the hand's turning speed.

protected:
    static constexpr int k_ThrowSmoothingFrameCount = 20;
    using VelocityFrames = std::array<Vec3, k_ThrowSmoothingFrameCount>;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnJointBreak(float breakForce) override;

    virtual void SmoothVelocityStart();
    virtual void SmoothVelocityUpdate();
    virtual void SetVelocityOnRelease();
    virtual Vec3 GetSmoothedVelocityValue(const VelocityFrames& velocityFrames) const;

private:
    /// Factors from the distance to the hand to a velocity.
    static constexpr float VelocityMagic = 6000, AngularVelocityMagic = 50;
    static constexpr float k_DefaultAttachEaseInTime = 0.5f;  ///< Seconds.

    bool IsPhysicsGrab() const { return grabType == GRAB_TYPE::FORCE || grabType == GRAB_TYPE::NEWTON; }
    bool UsesGrabPoint() const { return useForceGrabReference && grabType == GRAB_TYPE::FORCE; }
    bool UsesLeftHandPose() const { return interactor && leftHandAttachTransform && !interactor->isRight(); }
    Pose HandPose() const { return interactor->attachTransform->WorldPose(); }
    /// Where `body` has to go for the attach point to reach `goal`.
    Pose ForAttachPoint(const Pose& goal, const Pose& body) const;
    bool IsEaseTimeRunning() const { return attachEaseInTime > 0 && attachEaseInTime >= m_CurrentAttachEaseTime; }
    Pose EaseIn(const Pose& rawTarget);

    void GrabSettingsForceAndNewton();
    void SetupGrabPoint();
    void ForceFixedUpdateBehaviour(Quat deltaRotation, Vec3 positionDelta);
    void NewtonFixedUpdateBehaviour(Quat deltaRotation, Vec3 positionDelta);
    void OnReleaseSettingsForceAndNewton();
    void UngrabNewForcegrab();
    void OnTeleporterMove(bool moveStart);
    void SetCarried(bool carried);

    Quat grabBodyRotation, grabWandRotation;
    Vec3 deltaGrabPosition;                           ///< Metres, in the world.
    float grabbedBodyOriginalMaxAngularVelocity = 0;  ///< Radians per second.
    Ref<FixedJoint> fixedJoint;
    Ref<SceneObject> grabPoint;
    bool isCarried = false;   ///< It hangs under the controller while the player is moved.
    bool handJumped = false;  ///< The hand's latest movement was a teleport, not part of a throw.

    Pose defaultGrabPose, startEasePose;
    float m_CurrentAttachEaseTime = 0;  ///< Seconds.
    bool itemPositioned = false, isEasingIn = false;

    int m_ThrowSmoothingCurrentFrame = 0;
    std::array<double, k_ThrowSmoothingFrameCount> m_ThrowSmoothingFrameTimes{};  ///< 0 marks an empty slot.
    VelocityFrames m_ThrowSmoothingVelocityFrames, m_ThrowSmoothingAngularVelocityFrames;
    Pose lastHandPose;
};

}  // namespace Tavorin
