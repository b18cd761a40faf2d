#pragma once

#include "engine/anim/ik/Limb.h"
#include "engine/scene/Component.h"

namespace engine {

/// Poses a humanoid from a tracked head and two tracked hands after the animation of each frame: the body turns and
/// walks under the head, the spine bends towards it, the arms reach the hands and the feet stay planted, stepping
/// when the body has moved away from them. It sits on the model's top object, which it moves and scales.
class FullBodyIK : public Component {
public:
    /// A side's bones, from the shoulder or thigh down.
    struct Side {
        Ref<SceneObject> shoulder, upperArm, forearm, hand, thigh, calf, foot, toes;
    };
    struct References {
        Ref<SceneObject> root, pelvis, spine, chest, neck, head;
        Side left, right;

        /// By the usual humanoid bone names below `root`, also with a prefix ending in ':'. False when a bone that
        /// solving needs is missing.
        bool Detect(SceneObject& root);
    };
    struct ArmSettings {
        Ref<SceneObject> target;
        Vec3 wristToPalmAxis{0, 1, 0}, palmToThumbAxis{1, 0, 0};  ///< In the hand bone's frame.
        float positionWeight = 1, rotationWeight = 1;             ///< Factors, 0..1.
        Curve stretchCurve;                                       ///< See `ik::Reach::stretch`.
    };
    struct LegSettings {
        Curve stretchCurve;
    };
    struct SpineSettings {
        Ref<SceneObject> headTarget;
        float headClampWeight = 0.6f;         ///< How far the chest turns along when the head turns from it, 0..1.
        float maintainPelvisPosition = 0.1f;  ///< How much the pelvis stays over the feet when the head leans.
        float bodyPosStiffness = 0.55f, bodyRotStiffness = 0.1f, neckStiffness = 0.2f;  ///< Factors, 0..1.
    };
    struct LocomotionSettings {
        Vec3 offset;                 ///< Of the body from below the head, in the body's frame.
        float footDistance = 0.3f;   ///< Between the feet, in metres of the unscaled model.
        float stepThreshold = 0.4f;  ///< How far a foot may lag behind where it belongs before it steps.
        float stepSpeed = 3;         ///< Steps a second.
    };
    /// Where the trackers are and how the model sits on them.
    struct Targets {
        Ref<SceneObject> head, leftHand, rightHand;
        Vec3 headPositionOffset, headRotationOffset;  ///< Of the head from the tracker; degrees.
        Vec3 handPositionOffset, handRotationOffset;
        /// With a size above 0 the model is scaled so that "HeadTop_End" stands that many metres above the root;
        /// with 0, so that its eyes are at the head tracker's height.
        float targetSize = 0;
        float scaleMultiplier = 1;  ///< Factor of the rig's measured size.
    };

    static void Describe(Type<FullBodyIK>& type);

    /// Finds the bones below this object. Logs and returns false when some are missing.
    bool DetectReferences();
    /// Scales the model, makes goals below the trackers and resets. The current pose becomes the rest pose.
    void Calibrate(const Targets& targets);
    /// Puts the body below the head at once and plants both feet, as after a teleport.
    void Reset();
    /// Runs after the animation of each frame while enabled.
    void Solve(float deltaTime);
    bool IsCalibrated() const { return calibrated; }

    References references;
    ArmSettings leftArm, rightArm;
    LegSettings leftLeg, rightLeg;
    SpineSettings spine;
    LocomotionSettings locomotion;
    /// The feet stay on the floor when the head rises out of the legs' reach; otherwise they lift with it.
    bool plantFeet = true;
    float IKPositionWeight = 1;  ///< Factor, 0..1.
    Event<> OnPostSolve;

private:
    struct Foot {
        Vec3 planted, from;
        float progress = 1;  ///< Of the step under way; 1 when standing.
    };

    void OnLateFrame() override;
    void OnDestroy() override;

    void RestorePose();
    void PlaceBody(float deltaTime);
    void BendSpine();
    void Reach(const Side& side, const ArmSettings& settings, bool right);
    void Step(Foot& foot, Vec3 home, float deltaTime, bool mayStep);
    void KeepFeetDown();
    void Stand(const Side& side, const Foot& foot, const LegSettings& settings);
    Vec3 FootHome(const Side& side) const;
    Quat HeadYaw() const;

    std::vector<std::pair<Ref<SceneObject>, Pose>> rest;
    Vec3 headFromRoot, leftFootFromRoot, rightFootFromRoot;  ///< In the root's frame, scaled.
    Quat headInRoot;
    Ref<SceneObject> headGoal, leftHandGoal, rightHandGoal;
    Quat body;
    Foot feet[2];
    bool calibrated = false;
};

}  // namespace engine
