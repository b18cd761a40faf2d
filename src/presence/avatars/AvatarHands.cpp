/*
 * Carries finger rotations from a tracked hand model to an avatar's hand, and fades the tracked
 * model by its distance from that hand. TransferJointRotation takes its bone pairs and offsets
 * from a JointOffsets asset, while AvatarHandAnimationTransfer builds the names itself and
 * measures the offsets. Both resolve bones by name up front, then on each frame write the source's
 * world rotation times the offset to the target. ChangeVisibilityOnDistance works on its own and
 * needs only the two hand objects.
 */
#include "presence/avatars/AvatarHands.h"

#include "engine/render/renderers/SkinnedMeshRenderer.h"

namespace Orvane {

void JointOffsets::JointOffset::Describe(Type<JointOffset>& type) {
    type.Field("sourceBone", &JointOffset::sourceBone);
    type.Field("targetBone", &JointOffset::targetBone);
    type.Field("offsetRotation", &JointOffset::offsetRotation);
}

void JointOffsets::Describe(Type<JointOffsets>& type) {
    type.Field("jointOffsets", &JointOffsets::jointOffsets);
}

void JointOffsets::Add(std::string source, std::string target, Quat rotation) {
    jointOffsets.push_back({std::move(source), std::move(target), rotation});
}

void TransferJointRotation::Describe(Type<TransferJointRotation>& type) {
    type.Field("jointOffsets", &TransferJointRotation::jointOffsets);
    type.Field("source", &TransferJointRotation::source);
    type.Field("target", &TransferJointRotation::target);
}

// Searches depth first and stops at the first match, so with duplicate names the earlier branch
// wins. A null parent gives null, which lets callers pass an unset object.
Ref<SceneObject> TransferJointRotation::FindObjectInHierarchy(const Ref<SceneObject>& parent, std::string_view name) {
    if (!parent) return {};
    if (parent->Name() == name) return parent;
    for (const Ref<SceneObject>& child : parent->Children())
        if (Ref<SceneObject> found = FindObjectInHierarchy(child, name)) return found;
    return {};
}

void TransferJointRotation::OnStart() {
    if (!jointOffsets) return;
    for (const JointOffsets::JointOffset& pair : jointOffsets->jointOffsets) {
        const auto from = FindObjectInHierarchy(source, pair.sourceBone);
        const auto to = FindObjectInHierarchy(target, pair.targetBone);
        // A pair with either bone missing is dropped without a message, so a misspelt name shows
        // only as a finger that does not move.
        if (from && to) runtimeJointOffsets.push_back({from, to, pair.offsetRotation});
    }
}

void TransferJointRotation::OnFrame() {
    if (!target || !source) {
        Log::Warning(this, "Joint rotation transfer: Target or source is missing.");
        return;
    }
    // The offset stands on the right, so it turns within the source bone's own frame. Pairs run in
    // list order, and turning a parent bone also turns the bones below it, so a parent has to be
    // listed before its children.
    for (const RuntimeJointOffset& pair : runtimeJointOffsets)
        if (pair.sourceBone && pair.targetBone) pair.targetBone->SetRotation(pair.sourceBone->Rotation() * pair.offset);
}

void AvatarHandAnimationTransfer::Describe(Type<AvatarHandAnimationTransfer>& type) {
    type.Field("hand", &AvatarHandAnimationTransfer::hand);
}

// Fills both sides with five fingers of three joints, 15 tethers each. For the left index finger's
// first joint the source is "hands:b_l_index1" and the target "LeftHandIndex1". Within a finger
// joint 1 comes first, so a parent joint is turned before the joints that hang on it.
AvatarHandAnimationTransfer::AvatarHandAnimationTransfer() {
    for (const char* finger : {"index", "middle", "pinky", "ring", "thumb"}) {
        const std::string upper = std::string(1, char(std::toupper(finger[0]))) + (finger + 1);
        for (int joint = 1; joint <= 3; ++joint) {
            LeftHandBoneTethers.push_back(
                {fmt::format("hands:b_l_{}{}", finger, joint), fmt::format("LeftHand{}{}", upper, joint)});
            RightHandBoneTethers.push_back(
                {fmt::format("hands:b_r_{}{}", finger, joint), fmt::format("RightHand{}{}", upper, joint)});
        }
    }
}

// Takes the current local rotations as the rest pose, so both models must be in that pose when
// this is called. Only the side chosen by `hand` is resolved, so changing `hand` later requires
// calling this again.
void AvatarHandAnimationTransfer::AssignBones(const Ref<SceneObject>& avatar, const Ref<SceneObject>& vrHand) {
    for (BoneTether& tether : Tethers()) {
        tether.Source = TransferJointRotation::FindObjectInHierarchy(vrHand, tether.sourceBoneName);
        if (tether.Source) tether.sourceStartRot = tether.Source->LocalRotation();
    }
    for (BoneTether& tether : Tethers()) {
        tether.Target = TransferJointRotation::FindObjectInHierarchy(avatar, tether.targetBoneName);
        if (tether.Target) tether.targetStartRot = tether.Target->LocalRotation();
    }
}

void AvatarHandAnimationTransfer::CalculateWorldOffset() {
    // Both skeletons return to rest completely before any offset is measured. World rotations
    // depend on the parent bones, so measuring within this loop could mix rest and animated
    // joints.
    for (BoneTether& tether : Tethers()) {
        if (tether.Source) tether.Source->SetLocalRotation(tether.sourceStartRot);
        if (tether.Target) tether.Target->SetLocalRotation(tether.targetStartRot);
    }
    for (BoneTether& tether : Tethers())
        if (tether.Source && tether.Target)
            tether.Offset = tether.Source->Rotation().Inverse() * tether.Target->Rotation();
    isSetup = true;
}

void AvatarHandAnimationTransfer::TransferRotation(std::vector<BoneTether>& tethers) {
    for (BoneTether& tether : tethers)
        if (tether.Source && tether.Target) tether.Target->SetRotation(tether.Source->Rotation() * tether.Offset);
}

Quat AvatarHandAnimationTransfer::ConvertRotationSpace(Quat rotation) {
    const Vec3 euler = rotation.EulerAngles();
    // Moves the axes and flips two signs: Euler angles (10, 20, 30) become (-30, -10, 20).
    return Quat::Euler(-euler.z, -euler.x, euler.y);
}

void AvatarHandAnimationTransfer::OnFrame() {
    if (isSetup) TransferRotation(Tethers());
}

void ChangeVisibilityOnDistance::Describe(Type<ChangeVisibilityOnDistance>& type) {
    type.Field("vrHand", &ChangeVisibilityOnDistance::vrHand);
    type.Field("avatarHand", &ChangeVisibilityOnDistance::avatarHand);
    type.Field("minHideDistance", &ChangeVisibilityOnDistance::minHideDistance);
    type.Field("maxVisibleDistance", &ChangeVisibilityOnDistance::maxVisibleDistance);
}

void ChangeVisibilityOnDistance::Setup() {
    if (!vrHand) return;
    vrHandRenderer = vrHand->GetComponentInChildren<SkinnedMeshRenderer>(Inactive::Include);
    // Without a renderer the material stays unset, and UpdateVisibility then returns before it
    // changes anything.
    if (vrHandRenderer) fadeMaterialVRHand = vrHandRenderer->OwnMaterial();
}

void ChangeVisibilityOnDistance::UpdateVisibility() {
    if (!vrHand || !avatarHand || !fadeMaterialVRHand) return;
    currentDistance = Distance(vrHand->Position(), avatarHand->Position());
    // With limits of 0.15 and 0.5, a distance of 0.325 gives (0.325 - 0.15) / 0.35 = 0.5, so the
    // hand is half visible.
    const float alpha = currentDistance <= minHideDistance
                            ? 0
                            : Clamp01((currentDistance - minHideDistance) / (maxVisibleDistance - minHideDistance));
    fadeMaterialVRHand->SetColor({1, 1, 1, alpha});
    // The model's own material is opaque, where a colour's alpha changes nothing: it fades only while see-through.
    const auto blend = alpha < 1 ? Material::Blend::Transparent : Material::Blend::Opaque;
    if (fadeMaterialVRHand->GetBlend() != blend) fadeMaterialVRHand->SetBlend(blend);
    if (vrHandRenderer) vrHandRenderer->SetEnabled(alpha > 0);
}

}  // namespace Orvane
