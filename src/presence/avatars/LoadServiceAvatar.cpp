/*
 * Downloads an avatar by the id taken from its URL, then names it and stands it at the character
 * controller. The IK variant runs that same step first, then adds a full-body solver to the model,
 * calibrates it to the head and hand anchors, and tunes scales, stretch and stepping. From then on
 * its frame update only watches the head for jumps and resets the solver after one. A small test
 * component requests an avatar without fitting it.
 */
#include "presence/avatars/LoadServiceAvatar.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ik/FullBodyIK.h"
#include "engine/anim/ik/TwistRelaxer.h"
#include "presence/avatars/AvatarDataManagement.h"

namespace Orvane {

void LoadServiceAvatar::Describe(Type<LoadServiceAvatar>& type) {
    type.Field("avatarUrl", &LoadServiceAvatar::avatarUrl);
    type.Field("avatarName", &LoadServiceAvatar::avatarName);
    type.Field("characterController", &LoadServiceAvatar::characterController);
}

void LoadServiceAvatar::OnStart() {
    if (avatarUrl.empty()) {
        Log::Warning(this, "URL Not set");
        return;
    }
    Load();
}

Task<> LoadServiceAvatar::Load() {
    const auto loaded = co_await loader.GetAvatar(AvatarDataManagement::IsolateAvatarID(avatarUrl),
                                                  AvatarLevelOfDetail::Medium, AvatarTextureAtlas::Medium);
    // The component can be destroyed while the download is awaited. The finished model is then
    // destroyed here, since it would otherwise stay in the scene with nothing fitting it.
    if (IsDestroyed()) {
        if (loaded) loaded->avatar->Destroy();
        co_return;
    }
    // A load that failed has said why; nothing is fitted.
    if (!loaded) co_return;
    AvatarLoadedCallback(*loaded, 0);
}

void LoadServiceAvatar::AvatarLoadedCallback(const AvatarLoadResult& model, float /*targetSize*/) {
    SceneObject& avatar = *model.avatar;
    if (!avatarName.empty()) avatar.SetName(avatarName);
    if (characterController) {
        // The avatar's origin goes one unit below the controller's position, and it takes over the
        // controller's rotation. Without a controller it stays where the loader put it.
        avatar.SetPosition(characterController->Position() + Vec3::down);
        avatar.SetRotation(characterController->Rotation());
    }
    Log::Info(this, "Avatar Loaded! {}", avatar.Name());
}

void LoadServiceAvatarIK::Describe(Type<LoadServiceAvatarIK>& type) {
    type.Base<LoadServiceAvatar>();
    type.Field("centerEyeAnchor", &LoadServiceAvatarIK::centerEyeAnchor);
    type.Field("headAnchorPositionOffset", &LoadServiceAvatarIK::headAnchorPositionOffset);
    type.Field("headAnchorRotationOffset", &LoadServiceAvatarIK::headAnchorRotationOffset);
    type.Field("leftHandAnchor", &LoadServiceAvatarIK::leftHandAnchor);
    type.Field("rightHandAnchor", &LoadServiceAvatarIK::rightHandAnchor);
    type.Field("handAnchorPositionOffset", &LoadServiceAvatarIK::handAnchorPositionOffset);
    type.Field("handAnchorRotationOffset", &LoadServiceAvatarIK::handAnchorRotationOffset);
    type.Field("armScale", &LoadServiceAvatarIK::armScale);
    type.Field("handScale", &LoadServiceAvatarIK::handScale);
    type.Field("armStretchRest", &LoadServiceAvatarIK::armStretchRest);
    type.Field("armStretchMax", &LoadServiceAvatarIK::armStretchMax);
    type.Field("legStretchRest", &LoadServiceAvatarIK::legStretchRest);
    type.Field("legStretchMax", &LoadServiceAvatarIK::legStretchMax);
}

Curve LoadServiceAvatarIK::MakeStretchCurve(float rest, float max) {
    // The keys map 0 to 0, 1 to `rest` and 1.3 to `max`. With rest 1 and max 1.1, an input of 1
    // gives 1 and an input of 1.3 gives 1.1.
    return {{{0, 0}, {1, rest}, {1.3f, max}}};
}

TwistSolver LoadServiceAvatarIK::MakeTwistSolver(Ref<SceneObject> transform, Ref<SceneObject> parent,
                                                 Ref<SceneObject> child) {
    return {.transform = std::move(transform), .parent = std::move(parent), .children = {std::move(child)}};
}

void LoadServiceAvatarIK::AvatarLoadedCallback(const AvatarLoadResult& model, float targetSize) {
    // Naming and placing come first, so calibration below sees the avatar where it will stand.
    LoadServiceAvatar::AvatarLoadedCallback(model, targetSize);
    SceneObject& avatar = *model.avatar;
    Ref<Animator> animator = avatar.GetComponentInChildren<Animator>(Inactive::Include);
    // An enabled animator would write to the same bones the solver poses.
    if (animator) animator->SetEnabled(false);
    // The solver goes on the animator's object, which may be a child of the avatar; a model
    // without an animator gets it on its root.
    SceneObject& body = animator ? animator->Owner() : avatar;

    ik = body.AddComponent<FullBodyIK>();
    // Everything below dereferences the detected bones, so a skeleton that isn't recognised ends
    // the setup here.
    if (!ik->DetectReferences()) return;
    FullBodyIK::References& bones = ik->references;
    bones.neck = {};
    // The small turn about x keeps the knees from being perfectly straight, which would leave a
    // solver no clear direction to bend them. It has to precede Calibrate.
    for (const auto& calf : {bones.left.calf, bones.right.calf}) calf->SetLocalRotation(Quat::Euler(-1, 0, 0));

    ik->leftArm.wristToPalmAxis = ik->rightArm.wristToPalmAxis = {0, 1, 0};
    // The hands mirror each other, so the thumb axis changes sign between left and right while the
    // palm axis is shared.
    ik->leftArm.palmToThumbAxis = {1, 0, 0};
    ik->rightArm.palmToThumbAxis = {-1, 0, 0};
    ik->plantFeet = false;
    ik->spine = {.headClampWeight = 0.3f,
                 .maintainPelvisPosition = 0.2f,
                 .bodyPosStiffness = 0.1f,
                 .bodyRotStiffness = 0,
                 .neckStiffness = 0.1f};
    // The z part of the head rotation offset is dropped: {10, 20, 30} is passed on as {10, 20, 0}.
    // `Load` passes a `targetSize` of 0.
    ik->Calibrate({.head = centerEyeAnchor,
                   .leftHand = leftHandAnchor,
                   .rightHand = rightHandAnchor,
                   .headPositionOffset = headAnchorPositionOffset,
                   .headRotationOffset = {headAnchorRotationOffset.x, headAnchorRotationOffset.y, 0},
                   .handPositionOffset = handAnchorPositionOffset,
                   .handRotationOffset = handAnchorRotationOffset,
                   .targetSize = targetSize,
                   .scaleMultiplier = 1});

    for (const FullBodyIK::Side* side : {&bones.left, &bones.right}) {
        // The hand hangs below the upper arm and inherits its scale, so the two multiply: an
        // `armScale` of 0.9 and a `handScale` of 1.1 leave the hand at 0.99.
        side->upperArm->SetLocalScale(Vec3::one * armScale);
        side->hand->SetLocalScale(Vec3::one * handScale);
    }
    // Skinned meshes are posed whenever they are drawn, so none needs telling to keep up while out of view.
    ik->leftLeg.stretchCurve = ik->rightLeg.stretchCurve = MakeStretchCurve(legStretchRest, legStretchMax);
    ik->leftArm.stretchCurve = ik->rightArm.stretchCurve = MakeStretchCurve(armStretchRest, armStretchMax);

    // Each forearm gets its own solver, with the upper arm as parent and the hand as its single
    // child.
    body.AddComponent<TwistRelaxer>()->Setup(
        ik, {MakeTwistSolver(bones.left.forearm, bones.left.upperArm, bones.left.hand),
             MakeTwistSolver(bones.right.forearm, bones.right.upperArm, bones.right.hand)});
    ik->locomotion.offset = {0, 0, -0.05f};
    ik->locomotion.footDistance = 0.1f;
    ik->locomotion.stepThreshold = 0.13f;
    // Recording the head here makes the next frame compare against its position at calibration,
    // not against one from before the model was fitted.
    if (centerEyeAnchor) {
        lastHeadPosition = centerEyeAnchor->Position();
        headSeen = true;
    }
}

void LoadServiceAvatarIK::OnFrame() {
    if (!centerEyeAnchor) return;
    // The squared distance is compared with 1, so only a move of more than one unit between two
    // frames counts: 0.8 gives 0.64 and passes, 1.5 gives 2.25 and resets. The exchange marks the
    // head as seen even on the frame that skips the comparison.
    const Vec3 now = centerEyeAnchor->Position();
    // The first look at the head has nothing to compare with.
    if (std::exchange(headSeen, true) && (now - lastHeadPosition).LengthSquared() > 1) {
        Log::Info(this, "Teleport detected! Reset solver.");
        if (ik) ik->Reset();
    }
    // Updated every frame, including after a reset, so steady walking never adds up to a teleport.
    lastHeadPosition = now;
}

void AvatarTestLoading::Describe(Type<AvatarTestLoading>& type) {
    type.Field("downloadURL", &AvatarTestLoading::downloadURL);
}

void AvatarTestLoading::OnStart() {
    // Requests high detail and a high atlas, where `LoadServiceAvatar` asks for medium, and does
    // no naming or placing.
    loader.GetAvatar(AvatarDataManagement::IsolateAvatarID(downloadURL), AvatarLevelOfDetail::High,
                     AvatarTextureAtlas::High);
}

}  // namespace Orvane
