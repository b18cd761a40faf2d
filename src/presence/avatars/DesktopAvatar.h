#pragma once

#include <optional>

#include "engine/net/NetworkComponent.h"
#include "presence/avatars/AvatarLoader.h"

namespace engine {
class Animator;
class AnimationController;
class ArmIK;
class CharacterController;
class Material;
class RotationLimitSpline;
class SkinnedMeshRenderer;
class SphereCollider;
}  // namespace engine

namespace Orvane {

class IKLimitEnforcer;
class InteractionBeam;
class OrvaneDesktopPlayerController;

/// Animates the full-body avatar of a desktop player: walking, running, crouching, jumping and falling from the
/// player's movement, the right arm reaching for what the mouse touches or holds, with a beam to it, and a floating
/// head while the player flies. The player's own peer works it all out and sends it; the others replay it.
class AvatarDesktopAnimationController : public NetworkComponent {
public:
    struct PlayerAnimationNetworkStruct {
        bool IsIdle = false, IsWalking = false, IsCrouching = false, IsRunning = false, IsJumping = false,
             IsFalling = false;
        float Horizontal = 0, Vertical = 0;  ///< -1 to 1.
    };
    struct PlayerIkNetworkStruct {
        bool IsPointing = false, IsGrabbing = false;
    };
    struct PlayerIkVectorsNetworkStruct {
        Vec3 TargetPosition;  ///< Metres, in the world.
        Quat TargetRotation{0, 0, 0, 0};
    };
    /// What the movement is worked out from, once a frame.
    struct Movement {
        bool defaultMode = true;                     ///< Not editing or drawing.
        float speed = 0;                             ///< Of the character, m/s.
        float verticalSpeed = 0;                     ///< Metres per second.
        float horizontalAxis = 0, verticalAxis = 0;  ///< -1 to 1.
        bool shiftHeld = false, crouching = false;
    };

    static constexpr const char* ISIDLE = "IsIdle";
    static constexpr const char* ISWALKING = "IsWalking";
    static constexpr const char* ISCROUCHING = "IsCrouching";
    static constexpr const char* ISRUNNING = "IsRunning";
    static constexpr const char* ISJUMPING = "IsJumping";
    static constexpr const char* ISFALLING = "IsFalling";
    static constexpr const char* HORIZONTAL = "Horizontal";
    static constexpr const char* VERTICAL = "Vertical";

    static void Describe(Type<AvatarDesktopAnimationController>& type);

    /// The flags for this frame; `Horizontal` and `Vertical` keep the last values while idle.
    static PlayerAnimationNetworkStruct EvaluateMovement(const Movement& movement,
                                                         const PlayerAnimationNetworkStruct& last);

    void SetupDesktopAnimationControl(const AvatarLoadResult& record);
    /// First or third person, as the local camera is now.
    void SetAvatarMode();
    void SwitchFlightMode(bool toFlight);
    void ResetIKTarget();
    void EnablePointIK();
    void EnableGrabIK();
    void SetLimitEnforecment(float strength);
    static void CopySplineLimitData(RotationLimitSpline& newLimit, const RotationLimitSpline& referenceLimit);
    void InitFlighMode();
    /// Takes the visuals and the trail back off the model before it goes.
    void ReleaseAvatar();

    Shared<AnimationController> animController_F, animController_M, animController_F_3P, animController_M_3P;
    Ref<SceneObject> rightShoulder;
    Ref<SphereCollider> ikProjectionSphere;
    Ref<SceneObject> interactionVisuals;
    Shared<Material> flightCamHeadMaterial;
    Ref<SceneObject> trail;

    Networked<bool> isFirstPerson, isFlightMode;
    Networked<PlayerAnimationNetworkStruct> PlayerAnimationRef;
    Networked<PlayerIkNetworkStruct> PlayerIkRef;
    Networked<PlayerIkVectorsNetworkStruct> PlayerIkVectorsRef;

    Ref<SceneObject> ikProjectionSphereInstance, interactionVisualsInstance, interactionParticles;
    Ref<Animator> animator;
    Ref<ArmIK> armIK;
    Ref<SceneObject> desktopIkTarget, handIkTarget, hand, leftHand;
    RoutineHandle switchTargetRoutine;
    Ref<CharacterController> localCharacterController;
    Ref<OrvaneDesktopPlayerController> orvaneDesktopPlayerController;
    /// The player's synchroniser, an `AvatarOwner`; found once.
    Ref<Component> orvaneAvatarSync;
    AvatarMetadata::OutfitGender gender = AvatarMetadata::OutfitGender::None;
    Ref<SceneObject> armature, head, neck;
    Ref<SkinnedMeshRenderer> renderer;
    Shared<Material> defaultMaterial;
    Ref<IKLimitEnforcer> shoulderLimitEnforcer, armLimitEnforcer, foreArmLimitEnforcer, handLimitEnforcer;
    Ref<InteractionBeam> beam;

private:
    void OnFrame() override;

    bool IsOwn() const;
    bool IsLocalPlayer();
    void MovementEvaluation();
    void PlaceRigHands();
    void FollowFlyingHead();
    void PutFlyingHeadAt(const Pose& eye);
    void SetAvatarModeProxies();
    void SwitchFlightModeProxies();
    void EnableFlightVisuals();
    void DisableFlightVisuals();
    void ApplyMovementToAnimation();
    void ApplyAnimation(const PlayerAnimationNetworkStruct& flags);
    void ApplyIkToAvatar();
    void UpdateIkVectors();
    void StartBlend(float position, float rotation, float limit, bool visuals, bool isGrabbed);
    Routine SwitchTargetRoutine(float startPos, float startRot, float endPos, float endRot, float limitStart,
                                float limitEnd, bool visuals, bool isGrabbed);
    void SetIkFlags(bool pointing, bool grabbing);
    void SetLimits(SceneObject& shoulder, SceneObject& upperArm, SceneObject& forearm, SceneObject& handBone);
    Shared<AnimationController> ControllerFor(bool firstPerson) const;

    void KeepRestingPlace();
    void BackToRestingPlace();

    Vec3 visualsLocalPosition;  ///< Metres, in the parent's space.
    Pose headRestPose;
    /// Where the avatar stands on the player before a flight carries it along with the head.
    std::optional<Pose> restingPlace;
    PlayerAnimationNetworkStruct lastAnimation;  ///< Kept while the object is not spawned.
};

}  // namespace Orvane
