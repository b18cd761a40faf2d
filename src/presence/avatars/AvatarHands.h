#pragma once

#include "common/Prelude.h"
#include "engine/scene/content/Asset.h"

namespace engine {
class SkinnedMeshRenderer;
class Material;
}  // namespace engine

namespace Orvane {

/// Pairs of bones, by name, whose rotations carry from one hand model to another, each with the turn between them.
class JointOffsets : public Asset {
public:
    struct JointOffset {
        static void Describe(Type<JointOffset>& type);

        std::string sourceBone, targetBone;
        Quat offsetRotation;
        bool operator==(const JointOffset&) const = default;
    };

    static void Describe(Type<JointOffsets>& type);

    void Clear() { jointOffsets.clear(); }
    void Add(std::string source, std::string target, Quat rotation);

    std::vector<JointOffset> jointOffsets;
};

/// Copies the finger rotations of a tracked hand model onto an avatar's fingers, every frame.
class TransferJointRotation : public Component {
public:
    struct RuntimeJointOffset {
        Ref<SceneObject> sourceBone, targetBone;
        Quat offset;
    };

    static void Describe(Type<TransferJointRotation>& type);

    /// The object itself first, then each child's subtree in order; the first of that name.
    static Ref<SceneObject> FindObjectInHierarchy(const Ref<SceneObject>& parent, std::string_view name);

    Shared<JointOffsets> jointOffsets;
    Ref<SceneObject> source, target;
    /// The pairs found when it started; bones that come later are not picked up.
    std::vector<RuntimeJointOffset> runtimeJointOffsets;

private:
    void OnStart() override;
    void OnFrame() override;
};

/// A second way to copy fingers: a fixed map from the tracked hand model's bones to the avatar's, with the offsets
/// measured in the rest pose. Its owner calls `AssignBones` and then `CalculateWorldOffset`.
class AvatarHandAnimationTransfer : public Component {
public:
    enum class HAND : std::int32_t { Left = 0, Right = 1 };
    struct BoneTether {
        std::string sourceBoneName, targetBoneName;
        Ref<SceneObject> Source;
        Quat sourceStartRot;
        Ref<SceneObject> Target;
        Quat targetStartRot;
        Quat Offset;
    };

    static void Describe(Type<AvatarHandAnimationTransfer>& type);

    AvatarHandAnimationTransfer();

    void AssignBones(const Ref<SceneObject>& avatar, const Ref<SceneObject>& vrHand);
    void CalculateWorldOffset();
    static void TransferRotation(std::vector<BoneTether>& tethers);
    /// From one handedness of Euler angles to the other.
    static Quat ConvertRotationSpace(Quat rotation);

    HAND hand = HAND::Left;
    std::vector<BoneTether> LeftHandBoneTethers, RightHandBoneTethers;
    bool isSetup = false;

private:
    void OnFrame() override;
    std::vector<BoneTether>& Tethers() { return hand == HAND::Left ? LeftHandBoneTethers : RightHandBoneTethers; }
};

/// Shows the tracked hand model only as the avatar's hand drifts away from it: hidden within `minHideDistance`,
/// fully shown from `maxVisibleDistance` on.
class ChangeVisibilityOnDistance : public Component {
public:
    static void Describe(Type<ChangeVisibilityOnDistance>& type);

    void Setup();
    void UpdateVisibility();

    Ref<SceneObject> vrHand, avatarHand;
    Ref<SkinnedMeshRenderer> vrHandRenderer;
    Shared<Material> fadeMaterialVRHand;
    float minHideDistance = 0.15f, maxVisibleDistance = 0.5f;  ///< Metres.
    float currentDistance = 0;                                 ///< Metres.

private:
    void OnStart() override { Setup(); }
    void OnFrame() override { UpdateVisibility(); }
};

}  // namespace Orvane
