/*
 * Loads a player's avatar and ties it to the player's rig. AvatarManager::LoadAvatar removes the
 * old model, awaits the new one and passes it to ChainAvatarToPlayerRig, which hangs a half body
 * on the head, drives a full body by IK in VR, or animates it on the desktop. Within these paths
 * the own player and remote players are treated differently: the own player measures and publishes
 * AvatarScale, and remote copies apply it. A model must go through ReleaseAvatar before it is
 * destroyed, because parts of the player may hang on its bones.
 */
#include "presence/avatars/AvatarRig.h"

#include "engine/anim/ik/FullBodyIK.h"
#include "engine/core/storage/Preferences.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "engine/scene/Search.h"
#include "interaction/controllers/ControllerOffset.h"
#include "presence/avatars/AvatarFace.h"
#include "presence/avatars/AvatarHands.h"
#include "presence/avatars/AvatarHost.h"
#include "presence/avatars/DesktopAvatar.h"
#include "presence/avatars/LoadServiceAvatar.h"
#include "presence/hands/AnimatedHandRepresentation.h"
#include "presence/network/gaze/Gaze.h"
#include "rooms/players/LocalPlayer.h"

namespace Orvane {
void AvatarRigReferences::Describe(Type<AvatarRigReferences>& type) {
    type.Field("leftHandName", &AvatarRigReferences::leftHandName);
    type.Field("rightHandName", &AvatarRigReferences::rightHandName);
    type.Field("headName", &AvatarRigReferences::headName);
    type.Field("rightToeName", &AvatarRigReferences::rightToeName);
    type.Field("leftToeName", &AvatarRigReferences::leftToeName);
}

// The flag records that a search was made, so a missing bone is also remembered and the hierarchy
// is not walked again. A bone that is added or renamed after the first lookup is therefore not
// found.
Ref<SceneObject> AvatarRigReferences::Lookup(Cached& cached, const std::string& name) {
    if (!cached.looked) {
        cached.bone = TransferJointRotation::FindObjectInHierarchy(Owner(), name);
        cached.looked = true;
    }
    return cached.bone;
}

void AvatarManager::Describe(Type<AvatarManager>& type) {
    type.Operation("LoadAvatar", +[](AvatarManager& self, std::string id) { self.LoadAvatar(std::move(id)); });
    type.Operation("ShowAvatar", &AvatarManager::ShowAvatar);
    type.Operation("RemoveCurrentAvatar", &AvatarManager::RemoveCurrentAvatar);
}

void AvatarManager::OnCreate() {
    avatarToPlayerRig = GetComponent<AvatarToPlayerRig>();
}

Task<> AvatarManager::LoadAvatar(std::string avatarID) {
    // Each call takes a new number and compares it after the wait. If load 1 finishes after load 2
    // has begun, it sees newestLoad at 2 and discards its model, whichever download ends first.
    const std::uint64_t load = ++newestLoad;
    // The old avatar goes before the download starts, so the player has no model while waiting,
    // nor after a failed load.
    RemoveCurrentAvatar();
    const auto loaded =
        co_await avatarLoader.GetAvatar(avatarID, AvatarLevelOfDetail::Medium, AvatarTextureAtlas::Medium);
    // A newer id has arrived meanwhile, or the player has gone: this model is not wanted.
    if (load != newestLoad || IsDestroyed() || !Owner().ActiveInHierarchy()) {
        // The instance is already in the scene by now, so dropping the reference alone would leave
        // it standing there.
        if (loaded) loaded->avatar->Destroy();
        co_return;
    }
    if (!loaded) {
        Log::Error(this, "Failed to load Avatar: {}", avatarID);
        co_return;
    }
    currentLoadedAvatar = loaded->avatar;
    currentLoadedAvatar->AddComponent<AvatarRigReferences>();
    if (avatarToPlayerRig) avatarToPlayerRig->ChainAvatarToPlayerRig(*loaded);
}

// Switches the renderers and leaves the objects active, so the bones can still be posed and
// followed while the model is hidden.
void AvatarManager::ShowAvatar(bool show) {
    if (!currentLoadedAvatar) return;
    for (const Ref<SkinnedMeshRenderer>& mesh :
         currentLoadedAvatar->GetComponentsInChildren<SkinnedMeshRenderer>(Inactive::Include))
        mesh->SetEnabled(show);
}

void AvatarManager::RemoveCurrentAvatar() {
    if (!currentLoadedAvatar) return;
    // Releasing comes first because it moves the label, collider and voice parts off the model.
    // Destroying the model first would take them with it.
    if (avatarToPlayerRig) avatarToPlayerRig->ReleaseAvatar();
    currentLoadedAvatar->Destroy();
    currentLoadedAvatar = {};
}

void AvatarToPlayerRig::Describe(Type<AvatarToPlayerRig>& type) {
    type.Field("head", &AvatarToPlayerRig::head);
    type.Field("leftNetworkHand", &AvatarToPlayerRig::leftNetworkHand);
    type.Field("rightNetworkHand", &AvatarToPlayerRig::rightNetworkHand);
    type.Field("prefabRoot", &AvatarToPlayerRig::prefabRoot);
    type.Field("avatarInfoCollider", &AvatarToPlayerRig::avatarInfoCollider);
    type.Field("avatarInfoLabel", &AvatarToPlayerRig::avatarInfoLabel);
    type.Field("voiceVisualizer", &AvatarToPlayerRig::voiceVisualizer);
    type.Field("speaker", &AvatarToPlayerRig::speaker);
    type.Field("avatarInfoColliderToRigOffset", &AvatarToPlayerRig::avatarInfoColliderToRigOffset);
    type.Field("avatarInfoLabelToHeadOffset", &AvatarToPlayerRig::avatarInfoLabelToHeadOffset);
    type.Field("voiceVisualizerToHeadOffset", &AvatarToPlayerRig::voiceVisualizerToHeadOffset);
    type.Field("leftHandJointOffsets", &AvatarToPlayerRig::leftHandJointOffsets);
    type.Field("rightHandJointOffsets", &AvatarToPlayerRig::rightHandJointOffsets);
    type.Field("AvatarScale", &AvatarToPlayerRig::AvatarScale).OnChange(&AvatarToPlayerRig::OnAvatarScaleChanged);
    type.Operation("RescaleAvatar", &AvatarToPlayerRig::RescaleAvatar);
}

// Authority is asked for only once spawned. Until then the answer is false, so the player is
// treated as a remote one.
bool AvatarToPlayerRig::IsOwnPlayer() const {
    return IsSpawned() && HasInputAuthority();
}

// The owner is looked up once and kept, and the search is repeated while none has been found.
// Without an owner the answer is false, which leads to the desktop setup.
bool AvatarToPlayerRig::UsesVR() {
    if (!orvaneAvatarSync) orvaneAvatarSync = FindAvatarOwner(Owner());
    const AvatarOwner* owner = AsAvatarOwner(orvaneAvatarSync);
    return owner && owner->UsesVR();
}

Ref<SceneObject> AvatarToPlayerRig::HeadTop_End() {
    // Unlike the lookups in AvatarRigReferences, a miss is not remembered here, so each call
    // searches again until the bone is found.
    if (!headTopEnd && avatarGO) headTopEnd = TransferJointRotation::FindObjectInHierarchy(avatarGO, "HeadTop_End");
    return headTopEnd;
}

void AvatarToPlayerRig::ChainAvatarToPlayerRig(const AvatarLoadResult& record) {
    avatarGO = record.avatar;
    args = record;
    // Forgets the previous model's bone. Otherwise HeadTop_End would go on returning it for the
    // new avatar.
    headTopEnd = {};
    // Runs before the body types part ways, so half bodies get moving eyes too.
    SetupEyes();
    // SetupVR and SetupHandVisibilityManagement use this component without a null check, so it
    // must exist before they run.
    const auto references = avatarGO->GetOrAddComponent<AvatarRigReferences>();
    if (record.metadata.bodyType == AvatarMetadata::BodyType::HalfBody) {
        avatarGO->SetParent(head, Keep::LocalPose);
        // A half body follows the head directly, shifted 0.67 down and 0.1 back along the head's
        // own axes.
        avatarGO->SetLocalPose({{0, -0.67f, -0.1f}, Quat::identity});
        // Scaling the hand bones to zero collapses the model's own hands. The early return then
        // leaves out IK, the info label, the voice parts and the blend shapes.
        for (const Ref<SceneObject>& hand : {references->GetLeftHand(), references->GetRightHand()})
            if (hand) hand->SetLocalScale(Vec3::zero);
        return;
    }
    avatarGO->SetParent(prefabRoot, Keep::LocalPose);
    avatarGO->SetLocalPose({});
    if (UsesVR()) {
        SetupVR(record);
    } else {
        SetupDesktop(record);
    }
    SetupVoiceVisualizerAndAvatarInfo(*avatarGO);
    SetupBlendShapesController(*avatarGO);
}

// The head's gazer turns the model's eyes towards whoever is near.
void AvatarToPlayerRig::SetupEyes() {
    const Ref<XR::Gazer> gazer = head ? head->GetComponent<XR::Gazer>() : nullptr;
    if (!gazer) return;
    // The list may still hold the eye bones of the previous avatar.
    gazer->gazingTransforms.clear();
    for (const char* eye : {"LeftEye", "RightEye"})
        if (const auto bone = TransferJointRotation::FindObjectInHierarchy(avatarGO, eye))
            gazer->gazingTransforms.push_back(bone);
}

void AvatarToPlayerRig::SetupVR(const AvatarLoadResult& record) {
    // The IK component sits on the player and not on the model, so it outlives an avatar change
    // and is reused with new anchors.
    avatarIK = GetComponent<LoadServiceAvatarIK>();
    if (!avatarIK) avatarIK = Owner().AddComponent<LoadServiceAvatarIK>();
    avatarIK->centerEyeAnchor = head;
    const bool own = IsOwnPlayer();
    if (own) {
        // The own hands follow the local controllers' anchors, while remote players use their
        // network hands. Both hand anchors are assigned before Setup_BodyIK is called.
        for (const Ref<Tavorin::ControllerOffset>& offset : FindAll<Tavorin::ControllerOffset>(Inactive::Include)) {
            if (offset->hand == Tavorin::ControllerOffset::Hand::Right) avatarIK->rightHandAnchor = offset->handAnchor;
            if (offset->hand == Tavorin::ControllerOffset::Hand::Left) avatarIK->leftHandAnchor = offset->handAnchor;
        }
        avatarIK->Setup_BodyIK(record, LocalPlayer::LocalUserBodyHeight());
        // RescaleAvatar returns early while the IK is not calibrated, so the scale is published
        // here first and remote peers get a value in that case too.
        PublishScale();
        if (const Ref<SceneObject> ownHead = avatarGO->GetComponent<AvatarRigReferences>()->GetHead())
            ownHead->SetLocalScale(Vec3::zero);  // The own head would block the view.
        // So would the sleeve of a hand brought to the face, and the collar: the body is cut away near the eyes.
        for (const Ref<SkinnedMeshRenderer>& body :
             avatarGO->GetComponentsInChildren<SkinnedMeshRenderer>(Inactive::Include))
            body->hiddenNear = ownBodyHiddenNear;
        RescaleAvatar();
    } else {
        avatarIK->leftHandAnchor = leftNetworkHand;
        avatarIK->rightHandAnchor = rightNetworkHand;
        // AvatarScale is read only after spawning, and until then a scale of one stands in for it.
        const Vec3 scale = IsSpawned() ? Vec3(AvatarScale) : Vec3::one;
        Log::Info(this, "ASD: Avatar = {} and avatar scale: {}", avatarGO->Name(), ToText(scale));
        // No body height is passed for a remote player. The size comes from the published scale,
        // applied after the setup so that the setup cannot overwrite it.
        avatarIK->Setup_BodyIK(record, 0);
        SetAvatarScale(scale);
    }
    SetupJointRotationTransferForHands(*avatarGO);
    SetupHandVisibilityManagement();
}

void AvatarToPlayerRig::PublishScale() {
    // Only the own player writes the value, so a remote copy cannot overwrite the scale it was
    // sent.
    if (IsOwnPlayer() && avatarGO) AvatarScale = avatarGO->LocalScale();
}

void AvatarToPlayerRig::RescaleAvatar() {
    // Does nothing until the IK is calibrated and a model is present, so the operation can be
    // called at any time, including after ReleaseAvatar.
    if (!avatarIK || !avatarIK->ik || !avatarIK->ik->IsCalibrated() || !avatarGO) return;
    const bool masculine = args.metadata.outfitGender == AvatarMetadata::OutfitGender::Masculine;
    // The divisor is taken as the model's unscaled height: 1.7 for masculine outfits and 1.6 for
    // the others, including None. A user of 1.53 gets 0.9 with a masculine avatar, and one of 1.68
    // gets 1.05 otherwise.
    const float factor = LocalPlayer::LocalUserBodyHeight() / (masculine ? 1.7f : 1.6f);
    avatarIK->ik->references.root->SetLocalScale(Vec3::one * factor);
    PublishScale();
}

void AvatarToPlayerRig::SetAvatarScale(Vec3 scale) {
    if (avatarGO) avatarGO->SetLocalScale(scale);
}

void AvatarToPlayerRig::SetupDesktop(const AvatarLoadResult& record) {
    const auto animation = GetComponent<AvatarDesktopAnimationController>();
    if (animation) {
        animation->SetupDesktopAnimationControl(record);
        animation->SetAvatarMode();
    }
    if (IsOwnPlayer()) {
        // The new model arrives with its own renderer states, so the current camera view has to be
        // applied to it again.
        if (const auto manager = Owner().GetComponentInChildren<AvatarManager>(Inactive::Include))
            manager->ShowAvatar(!AvatarHost::hooks().isFirstPersonView());
    }
}

void AvatarToPlayerRig::SetupVoiceVisualizerAndAvatarInfo(SceneObject& model) {
    // The own player needs no name tag or info target, so both are switched off and the voice
    // parts stay where they are.
    if (IsOwnPlayer()) {
        for (const Ref<SceneObject>& part : {avatarInfoCollider, avatarInfoLabel})
            if (part) part->SetActive(false);
        return;
    }
    const Ref<SceneObject> headBone = TransferJointRotation::FindObjectInHierarchy(model, "Head");
    if (avatarInfoCollider) {
        // Without a head bone the collider falls back to the rig's root and its local pose is not
        // set here.
        avatarInfoCollider->SetParent(headBone ? headBone : prefabRoot);
        if (headBone) avatarInfoCollider->SetLocalPose({avatarInfoColliderToRigOffset, Quat::identity});
    }
    const Ref<SceneObject> top = HeadTop_End();
    Log::Info(this, "Head: {} and name: {}", bool(top), top ? top->Name() : "");
    if (avatarInfoLabel) {
        avatarInfoLabel->SetParent(top ? top : prefabRoot);
        // Under the top of the head the label's own offset is enough. Under the rig's root the
        // collider's offset is added to make up for the missing bone.
        avatarInfoLabel->SetLocalPosition(top ? avatarInfoLabelToHeadOffset
                                              : avatarInfoLabelToHeadOffset + avatarInfoColliderToRigOffset);
    }
    if (!headBone) return;
    for (const Ref<SceneObject>& part : {voiceVisualizer, speaker}) {
        if (!part) continue;
        part->SetParent(headBone);
        part->SetLocalPose({voiceVisualizerToHeadOffset, Quat::identity});
    }
}

void AvatarToPlayerRig::ReleaseAvatar() {
    if (!avatarGO) return;
    // What hangs on the model's bones belongs to the player and must outlive the model.
    for (const Ref<SceneObject>& part : {avatarInfoCollider, avatarInfoLabel, voiceVisualizer, speaker})
        if (part && part->IsInside(*avatarGO)) part->SetParent(prefabRoot);
    if (const auto animation = GetComponent<AvatarDesktopAnimationController>()) animation->ReleaseAvatar();
    avatarGO = {};
    headTopEnd = {};
}

void AvatarToPlayerRig::SetupBlendShapesController(SceneObject& model) {
    // Only the first skinned mesh found drives the face, so a model with several must have the one
    // with the blend shapes first.
    const auto mesh = model.GetComponentInChildren<SkinnedMeshRenderer>(Inactive::Include);
    if (!mesh) {
        Log::Error(this, "The avatar {} has no skinned mesh renderer for blend shapes", model.Name());
        return;
    }
    model.AddComponent<AvatarBlendShapeController>()->Setup(mesh);
}

Ref<TransferJointRotation> AvatarToPlayerRig::MakeTransfer(const char* name, Ref<SceneObject> hand,
                                                           Shared<JointOffsets> offsets, SceneObject& model) {
    const auto holder = SceneObject::Create(name, Owner());
    // TransferJointRotation resolves its bones once, in OnStart, so the fields are filled in the
    // callback given to AddComponent and not afterwards.
    return holder->AddComponent<TransferJointRotation>([&](TransferJointRotation& transfer) {
        transfer.source = std::move(hand);
        transfer.target = model;
        transfer.jointOffsets = std::move(offsets);
    });
}

void AvatarToPlayerRig::SetupJointRotationTransferForHands(SceneObject& model) {
    // The old transfers hold bone pairs of the previous model and do not search again, so they are
    // replaced and not redirected. Destroying the owner removes the holder object along with the
    // component.
    for (const Ref<TransferJointRotation>& old : {leftHandTransfer, rightHandTransfer})
        if (old) old->Owner().Destroy();
    leftHandTransfer = MakeTransfer("Left Hand Joint Transfer", leftNetworkHand, leftHandJointOffsets, model);
    rightHandTransfer = MakeTransfer("Right Hand Joint Transfer", rightNetworkHand, rightHandJointOffsets, model);
}

void AvatarToPlayerRig::SetupHandVisibilityManagement() {
    if (!IsOwnPlayer()) {
        // The avatar's hands stand in for them, and take their finger poses, so they go on moving unseen.
        const auto body = avatarGO->GetComponentInChildren<SkinnedMeshRenderer>(Inactive::Include);
        for (const Ref<SceneObject>& hand : {leftNetworkHand, rightNetworkHand}) {
            if (!hand) continue;
            // Only the renderer is switched off. The hand object stays active, since its bones are
            // the source of the finger transfer.
            if (const auto mesh = hand->GetComponentInChildren<SkinnedMeshRenderer>(Inactive::Include))
                mesh->SetEnabled(false);
            if (const auto pose = hand->GetComponentInChildren<XR::Shared::SimpleHands::AnimatedHandRepresentation>(
                    Inactive::Include))
                pose->standIn = body;
        }
        return;
    }
    // The former managers measure the distance to the previous avatar's hands, so new ones are
    // made for each model.
    for (const Ref<ChangeVisibilityOnDistance>& old : {leftVRHandVisibility, rightVRHandVisibility})
        if (old) old->Owner().Destroy();
    // The tracked hands get the same near cut-off as the body, so a hand brought to the face does
    // not fill the view either.
    for (const Ref<SceneObject>& hand : {leftNetworkHand, rightNetworkHand})
        if (const auto mesh = hand ? hand->GetComponentInChildren<SkinnedMeshRenderer>(Inactive::Include) : nullptr)
            mesh->hiddenNear = ownBodyHiddenNear;
    const auto references = avatarGO->GetComponent<AvatarRigReferences>();
    // Makes one manager for each side on a child object of its own. If either hand is null,
    // UpdateVisibility returns early and that tracked hand keeps its present look.
    const auto make = [&](const char* name, Ref<SceneObject> vrHand, Ref<SceneObject> avatarHand) {
        return SceneObject::Create(name, Owner())
            ->AddComponent<ChangeVisibilityOnDistance>([&](ChangeVisibilityOnDistance& visibility) {
                visibility.vrHand = std::move(vrHand);
                visibility.avatarHand = std::move(avatarHand);
            });
    };
    leftVRHandVisibility = make("Left VR Hand Visibility Manager", leftNetworkHand, references->GetLeftHand());
    rightVRHandVisibility = make("Right VR Hand Visibility Manager", rightNetworkHand, references->GetRightHand());
}

}  // namespace Orvane
