#pragma once

#include "engine/net/NetworkComponent.h"
#include "presence/avatars/AvatarLoader.h"

namespace Orvane {

class AvatarOwner;
class AvatarToPlayerRig;
class ChangeVisibilityOnDistance;
class JointOffsets;
class LoadServiceAvatarIK;
class TransferJointRotation;

/// Finds a loaded model's hand, head and toe bones once, by name.
class AvatarRigReferences : public Component {
public:
    static void Describe(Type<AvatarRigReferences>& type);

    Ref<SceneObject> GetHead() { return Lookup(head, headName); }
    Ref<SceneObject> GetLeftHand() { return Lookup(leftHand, leftHandName); }
    Ref<SceneObject> GetRightHand() { return Lookup(rightHand, rightHandName); }
    Ref<SceneObject> GetRightToe() { return Lookup(rightToe, rightToeName); }
    Ref<SceneObject> GetLeftToe() { return Lookup(leftToe, leftToeName); }

    std::string leftHandName = "LeftHand", rightHandName = "RightHand", headName = "Head";
    std::string rightToeName = "RightToeBase", leftToeName = "LeftToeBase";

private:
    struct Cached {
        Ref<SceneObject> bone;
        bool looked = false;
    };
    Ref<SceneObject> Lookup(Cached& cached, const std::string& name);

    Cached head, leftHand, rightHand, rightToe, leftToe;
};

/// The avatar of one player: loads the model that the player's avatar id names and has it fitted.
class AvatarManager : public Component {
public:
    static void Describe(Type<AvatarManager>& type);

    /// Replaces the model. Of loads that overlap, only the newest id's model stays.
    Task<> LoadAvatar(std::string avatarID);
    /// Enables or disables the model's skinned meshes.
    void ShowAvatar(bool show);
    void RemoveCurrentAvatar();

    Ref<SceneObject> currentLoadedAvatar;
    Ref<AvatarToPlayerRig> avatarToPlayerRig;
    AvatarLoader avatarLoader;

private:
    void OnCreate() override;
    void OnDestroy() override { avatarLoader.cancelTokenSource.Cancel(); }

    std::uint64_t newestLoad = 0;
};

/// Fits a loaded model to its player: a half body on the head; a full body on the player's root, driven by the body
/// solver in VR or by the desktop animation otherwise, with the label, its collider, the voice visual and the speaker
/// on the head.
class AvatarToPlayerRig : public NetworkComponent {
public:
    static void Describe(Type<AvatarToPlayerRig>& type);

    void ChainAvatarToPlayerRig(const AvatarLoadResult& record);
    /// Applies the local user's body height again.
    void RescaleAvatar();
    void SetAvatarScale(Vec3 scale);
    /// Puts the label, its collider, the voice parts and the trail back on the player, before the model goes.
    void ReleaseAvatar();

    Ref<SceneObject> HeadTop_End();
    Ref<SceneObject> AvatarGO() const { return avatarGO; }
    Vec3 avatarInFoLableToHeadOffset() const { return avatarInfoLabelToHeadOffset; }

    /// Metres around the eyes in which the own body is not drawn in VR: the collar, and a sleeve brought to the face.
    static constexpr float ownBodyHiddenNear = 0.22f;

    Ref<SceneObject> head, leftNetworkHand, rightNetworkHand, prefabRoot;
    Ref<SceneObject> avatarInfoCollider, avatarInfoLabel, voiceVisualizer, speaker;
    Vec3 avatarInfoColliderToRigOffset, avatarInfoLabelToHeadOffset, voiceVisualizerToHeadOffset;
    Shared<JointOffsets> leftHandJointOffsets, rightHandJointOffsets;

    Networked<Quantised<Vec3, Thousandths::Decimal>> AvatarScale{Vec3::one};  ///< The value divided by 0.001.

    Ref<SceneObject> avatarGO;
    AvatarLoadResult args;
    Ref<TransferJointRotation> leftHandTransfer, rightHandTransfer;
    Ref<ChangeVisibilityOnDistance> leftVRHandVisibility, rightVRHandVisibility;
    Ref<LoadServiceAvatarIK> avatarIK;
    /// The player's synchroniser, an `AvatarOwner`; found once.
    Ref<Component> orvaneAvatarSync;

private:
    void OnAvatarScaleChanged() { SetAvatarScale(AvatarScale); }

    bool IsOwnPlayer() const;
    bool UsesVR();
    void SetupEyes();
    void SetupVR(const AvatarLoadResult& record);
    void SetupDesktop(const AvatarLoadResult& record);
    void SetupVoiceVisualizerAndAvatarInfo(SceneObject& model);
    void SetupBlendShapesController(SceneObject& model);
    void SetupJointRotationTransferForHands(SceneObject& model);
    void SetupHandVisibilityManagement();
    void PublishScale();
    Ref<TransferJointRotation> MakeTransfer(const char* name, Ref<SceneObject> hand, Shared<JointOffsets> offsets,
                                            SceneObject& model);

    Ref<SceneObject> headTopEnd;
};

}  // namespace Orvane
