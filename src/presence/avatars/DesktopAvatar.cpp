/*
 * Animates a loaded full-body model for a desktop player and passes its state to the other peers.
 * Setup finds the bones, adds an arm solver with limits and ties the mouse target's events to
 * weight blends. Each frame the local player turns its movement into animator flags, applies them
 * and, with input authority, writes them to networked fields, whose change handlers update the
 * other peers' copies. Flight shows only the head, carried at the camera, until landing restores
 * the body. ReleaseAvatar drops the model's parts, and the next model needs a new setup.
 */
#include "presence/avatars/DesktopAvatar.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ik/ArmIK.h"
#include "engine/anim/ik/RotationLimit.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/renderers/ParticleEmitter.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "engine/scene/Search.h"
#include "engine/scene/content/Template.h"
#include "interaction/controllers/TOV_Controller.h"
#include "presence/avatars/AvatarHands.h"
#include "presence/avatars/AvatarHost.h"
#include "presence/avatars/AvatarRig.h"
#include "presence/avatars/DesktopArm.h"
#include "presence/avatars/InteractionBeam.h"
#include "presence/desktop/OrvaneDesktopPlayerController.h"
#include "presence/rig/HardwareRig.h"

namespace Orvane {
namespace {

Ref<SceneObject> Below(const Ref<SceneObject>& root, std::string_view name) {
    return TransferJointRotation::FindObjectInHierarchy(root, name);
}

// The renderer that draws the head alone, so that it can be recoloured while the rest is hidden.
Ref<SkinnedMeshRenderer> HeadRenderer(const Ref<SceneObject>& model) {
    if (const auto head = Below(model, "Renderer_Head"))
        if (const auto mesh = head->GetComponent<SkinnedMeshRenderer>()) return mesh;
    // Without a Renderer_Head mesh, a skinned mesh found anywhere in the model, inactive ones
    // included, takes the flight material instead.
    return model->GetComponentInChildren<SkinnedMeshRenderer>(Inactive::Include);
}

// A reference that names no rest of its own leaves the bone's rest as it is.
void CopyLimitBasics(RotationLimit& limit, const RotationLimit& reference) {
    limit.axis = reference.axis;
    if (reference.hasDefaultLocalRotation) {
        limit.defaultLocalRotation = reference.defaultLocalRotation;
        limit.hasDefaultLocalRotation = true;
    } else {
        limit.SetDefaultLocalRotation();
    }
    // Where an IKLimitEnforcer finds this limit, its OnStart switches the limit off again and
    // applies it by hand after the arm's solve.
    limit.SetEnabled(reference.Enabled());
}

}  // namespace

// The OnChange handlers bring another peer's copy in line with what the owning peer wrote. All but
// ApplyMovementToAnimation return at once when IsOwn, because the owning peer's state is where the
// change came from.
void AvatarDesktopAnimationController::Describe(Type<AvatarDesktopAnimationController>& type) {
    type.Field("animController_F", &AvatarDesktopAnimationController::animController_F);
    type.Field("animController_M", &AvatarDesktopAnimationController::animController_M);
    type.Field("animController_F_3P", &AvatarDesktopAnimationController::animController_F_3P);
    type.Field("animController_M_3P", &AvatarDesktopAnimationController::animController_M_3P);
    type.Field("rightShoulder", &AvatarDesktopAnimationController::rightShoulder);
    type.Field("ikProjectionSphere", &AvatarDesktopAnimationController::ikProjectionSphere);
    type.Field("interactionVisuals", &AvatarDesktopAnimationController::interactionVisuals);
    type.Field("flightCamHeadMaterial", &AvatarDesktopAnimationController::flightCamHeadMaterial);
    type.Field("trail", &AvatarDesktopAnimationController::trail);
    type.Field("isFirstPerson", &AvatarDesktopAnimationController::isFirstPerson)
        .OnChange(&AvatarDesktopAnimationController::SetAvatarModeProxies);
    type.Field("isFlightMode", &AvatarDesktopAnimationController::isFlightMode)
        .OnChange(&AvatarDesktopAnimationController::SwitchFlightModeProxies);
    type.Field("PlayerAnimationRef", &AvatarDesktopAnimationController::PlayerAnimationRef)
        .OnChange(&AvatarDesktopAnimationController::ApplyMovementToAnimation);
    type.Field("PlayerIkRef", &AvatarDesktopAnimationController::PlayerIkRef)
        .OnChange(&AvatarDesktopAnimationController::ApplyIkToAvatar);
    type.Field("PlayerIkVectorsRef", &AvatarDesktopAnimationController::PlayerIkVectorsRef)
        .OnChange(&AvatarDesktopAnimationController::UpdateIkVectors);
    type.Operation("SetAvatarMode", &AvatarDesktopAnimationController::SetAvatarMode);
    type.Operation("SwitchFlightMode", &AvatarDesktopAnimationController::SwitchFlightMode);
}

// Guards the writes to the networked fields. Unlike IsLocalPlayer, it is false until the component
// is spawned, even for the local user's own avatar.
bool AvatarDesktopAnimationController::IsOwn() const {
    return IsSpawned() && HasInputAuthority();
}

// Needs localCharacterController, which SetupDesktopAnimationControl looks up, so it is false
// until the first setup. The owner's isLocalPlayer decides, since FindFirst is not tied to this
// player. A true result also tells callers that localCharacterController is not null, and they use
// it without a check of their own.
bool AvatarDesktopAnimationController::IsLocalPlayer() {
    if (!orvaneAvatarSync) orvaneAvatarSync = FindAvatarOwner(Owner());
    const AvatarOwner* owner = AsAvatarOwner(orvaneAvatarSync);
    return localCharacterController && owner && owner->isLocalPlayer();
}

// Starts from the last flags, so Horizontal and Vertical keep their old values while idle. For
// example, speed 3, vertical axis 1 and Shift held gives IsRunning with Vertical 1; crouching at
// the same time gives IsCrouching instead, because crouching beats Shift.
AvatarDesktopAnimationController::PlayerAnimationNetworkStruct AvatarDesktopAnimationController::EvaluateMovement(
    const Movement& movement, const PlayerAnimationNetworkStruct& last) {
    PlayerAnimationNetworkStruct flags = last;
    // Jumping and falling depend on vertical speed alone, apart from the idle test: a player
    // rising at 6 with no key held is both jumping and idle. From -10 to 5 neither flag is set.
    flags.IsJumping = movement.verticalSpeed > 5;
    flags.IsFalling = movement.verticalSpeed < -10;
    // Moving takes both a measured speed and a pressed axis. Pushing against a wall at speed 0 is
    // idle, and so is sliding along with no key held.
    const bool idle =
        !movement.defaultMode || movement.speed == 0 || (movement.verticalAxis == 0 && movement.horizontalAxis == 0);
    if (idle) {
        flags.IsWalking = flags.IsRunning = false;
        flags.IsIdle = true;
        flags.IsCrouching = movement.crouching;
        return flags;
    }
    const bool running = movement.shiftHeld && !movement.crouching;
    flags.IsRunning = running;
    flags.IsWalking = !running && !movement.crouching;
    flags.IsCrouching = !running && movement.crouching;
    flags.IsIdle = false;
    flags.Horizontal = movement.horizontalAxis;
    flags.Vertical = movement.verticalAxis;
    return flags;
}

void AvatarDesktopAnimationController::SetupDesktopAnimationControl(const AvatarLoadResult& record) {
    const Ref<SceneObject> model = record.avatar;
    armature = Below(model, "Armature");
    head = Below(model, "Head");
    neck = head ? head->Parent() : Ref<SceneObject>();
    // Read before InitFlighMode below can move the head out of the skeleton; DisableFlightVisuals
    // puts the head back with this pose.
    if (head) headRestPose = head->LocalPose();
    renderer = HeadRenderer(model);
    if (trail) trail->SetActive(false);

    animator = model->GetOrAddComponent<Animator>();
    gender = record.metadata.outfitGender;
    animator->SetController(gender == AvatarMetadata::OutfitGender::Masculine ? animController_M : animController_F);
    localCharacterController = FindFirst<CharacterController>();
    orvaneDesktopPlayerController = FindFirst<OrvaneDesktopPlayerController>();

    armIK = model->GetOrAddComponent<ArmIK>();
    // From the shoulder down, each bone is searched for below the one before it, so a bone of the
    // same name elsewhere in the model cannot enter the chain.
    const auto chest = Below(model, "Spine2"), shoulder = Below(model, "RightShoulder");
    const auto upperArm = Below(shoulder, "RightArm"), forearm = Below(upperArm, "RightForeArm");
    hand = Below(forearm, "RightHand");
    leftHand = Below(model, "LeftHand");
    const Ref<SceneObject> player = Owner().Parent() ? Owner().Parent() : Ref<SceneObject>(Owner());
    desktopIkTarget = player->FindChild("IK Target");
    handIkTarget = player->FindChild("IK Hand Target");
    // Everything after this point builds on the full right arm; a model without it keeps its
    // animator and is posed by the animation alone.
    if (!chest || !shoulder || !upperArm || !forearm || !hand) return;

    armIK->SetChain(chest, shoulder, upperArm, forearm, hand, model);
    // With both weights at 0 the animation alone poses the arm, until StartBlend raises them for
    // something touched or held.
    armIK->IKPositionWeight = armIK->IKRotationWeight = 0;
    armIK->arm = {.positionWeight = 1,
                  .rotationWeight = 1,
                  .shoulderRotationWeight = 0.5f,
                  .shoulderRotationMode = ArmIK::ShoulderRotationMode::YawPitch,
                  .shoulderTwistWeight = 0.5f,
                  .shoulderYawOffset = 0,
                  .shoulderPitchOffset = 0,
                  .target = handIkTarget};

    if (ikProjectionSphere) {
        const SceneObject& sphere = ikProjectionSphere->Owner();
        ikProjectionSphereInstance = Instantiate(sphere, {.parent = chest});
        ikProjectionSphereInstance->SetLocalPosition(sphere.LocalPosition());
        // HandTargetPositioner multiplies the collider's radius by this scale, so a radius of 1
        // becomes a reach of 0.5 for Feminine and 0.6 for any other value. The sphere hangs on the
        // chest, and the hand's goal therefore moves with the body.
        const float scale = gender == AvatarMetadata::OutfitGender::Feminine ? 0.5f : 0.6f;
        ikProjectionSphereInstance->SetLocalScale(Vec3::one * scale);
        if (const auto positioner = handIkTarget ? handIkTarget->GetComponent<HandTargetPositioner>() : nullptr)
            positioner->sphereCollider = ikProjectionSphereInstance->GetComponent<SphereCollider>();
    }
    SetLimits(*shoulder, *upperArm, *forearm, *hand);

    if (interactionVisuals) {
        // Kept for landing as well, when DisableFlightVisuals returns the visuals from the head to
        // this place in the hand.
        visualsLocalPosition = interactionVisuals->LocalPosition();
        interactionVisualsInstance = Instantiate(*interactionVisuals, {.parent = hand});
        interactionVisualsInstance->SetLocalPosition(visualsLocalPosition);
        beam = interactionVisualsInstance->GetComponentInChildren<InteractionBeam>(Inactive::Include);
        if (beam) beam->target = desktopIkTarget;
        interactionVisualsInstance->SetActive(false);
    }
    // Comes after the visuals exist, because switching moves them between hand and head. A model
    // that arrives while its player is flying takes the flight look here at once.
    InitFlighMode();

    // Only the local player's target is given a controller here. Without one
    // DesktopAvatarIKTarget::OnFrame returns at once, which leaves the target on the other peers
    // to UpdateIkVectors.
    if (IsLocalPlayer() && desktopIkTarget) {
        const auto mouse = localCharacterController->Owner().FindChild("TOV_Mouse_Controller");
        if (const auto follower = desktopIkTarget->GetComponent<DesktopAvatarIKTarget>(); follower && mouse) {
            follower->targetToFollow = mouse;
            follower->controller = mouse->GetComponent<Tavorin::TOV_Controller>();
            follower->targetLost.Subscribe(this, &AvatarDesktopAnimationController::ResetIKTarget);
            follower->targetGrabbed.Subscribe(this, &AvatarDesktopAnimationController::EnableGrabIK);
            // Reaching for what the mouse touches shows the others where this player points.
            follower->targetAcquired.Subscribe(this, &AvatarDesktopAnimationController::EnablePointIK);
        }
    }
}

void AvatarDesktopAnimationController::SetLimits(SceneObject& shoulder, SceneObject& upperArm, SceneObject& forearm,
                                                 SceneObject& handBone) {
    // The reference arm is read by first children: rightShoulder, then upper arm, forearm and
    // hand. If it ends early, the bones beyond its end get no limit here. Without any reference
    // there are no enforcers either, and SetLimitEnforecment has nothing to do.
    if (!rightShoulder || rightShoulder->ChildCount() == 0) return;
    SceneObject& referenceArm = rightShoulder->Child(0);
    SceneObject* referenceForearm = referenceArm.ChildCount() ? &referenceArm.Child(0) : nullptr;
    SceneObject* referenceHand =
        referenceForearm && referenceForearm->ChildCount() ? &referenceForearm->Child(0) : nullptr;
    const auto copySpline = [](SceneObject& bone, const SceneObject& reference) {
        const auto limit = bone.GetOrAddComponent<RotationLimitSpline>();
        if (const auto source = reference.GetComponent<RotationLimitSpline>()) CopySplineLimitData(*limit, *source);
    };
    copySpline(shoulder, *rightShoulder);
    copySpline(upperArm, referenceArm);
    if (referenceForearm) {
        const auto limit = forearm.GetOrAddComponent<RotationLimitHinge>();
        if (const auto source = referenceForearm->GetComponent<RotationLimitHinge>()) {
            CopyLimitBasics(*limit, *source);
            limit->min = source->min;
            limit->max = source->max;
            limit->useLimits = source->useLimits;
            limit->zeroAxisDisplayOffset = source->zeroAxisDisplayOffset;
        }
    }
    if (referenceHand) {
        const auto limit = handBone.GetOrAddComponent<RotationLimitPolygonal>();
        if (const auto source = referenceHand->GetComponent<RotationLimitPolygonal>()) {
            CopyLimitBasics(*limit, *source);
            limit->points = source->points;
            limit->twistLimit = source->twistLimit;
        }
    }
    // The order matters: an enforcer looks for a RotationLimit on its own bone and for the ArmIK
    // among its parents, so both must have been added by now.
    shoulderLimitEnforcer = shoulder.GetOrAddComponent<IKLimitEnforcer>();
    armLimitEnforcer = upperArm.GetOrAddComponent<IKLimitEnforcer>();
    foreArmLimitEnforcer = forearm.GetOrAddComponent<IKLimitEnforcer>();
    handLimitEnforcer = handBone.GetOrAddComponent<IKLimitEnforcer>();
    // Strength 0 leaves the animated arm unlimited; StartBlend raises it together with the
    // solver's weights.
    SetLimitEnforecment(0);
}

void AvatarDesktopAnimationController::CopySplineLimitData(RotationLimitSpline& newLimit,
                                                           const RotationLimitSpline& referenceLimit) {
    newLimit.spline = referenceLimit.spline;
    newLimit.twistLimit = referenceLimit.twistLimit;
    CopyLimitBasics(newLimit, referenceLimit);
}

// Gives all the enforcers the same strength, which is why StartBlend can read the current value
// from the shoulder's alone.
void AvatarDesktopAnimationController::SetLimitEnforecment(float strength) {
    for (const Ref<IKLimitEnforcer>& enforcer :
         {shoulderLimitEnforcer, armLimitEnforcer, foreArmLimitEnforcer, handLimitEnforcer})
        if (enforcer) enforcer->limitStrength = strength;
}

Shared<AnimationController> AvatarDesktopAnimationController::ControllerFor(bool firstPerson) const {
    // Any gender value other than Masculine takes the F controllers, here as in the setup.
    const bool masculine = gender == AvatarMetadata::OutfitGender::Masculine;
    const Shared<AnimationController>& near = masculine ? animController_M : animController_F;
    const Shared<AnimationController>& far = masculine ? animController_M_3P : animController_F_3P;
    // A template that gives one controller for both views gives it for the first person.
    return firstPerson || !far ? near : far;
}

void AvatarDesktopAnimationController::SetAvatarMode() {
    // Searched for on the first mode change that finds the visuals, then kept; ReleaseAvatar
    // clears it so that the next model's own particles are found.
    if (!interactionParticles && interactionVisualsInstance)
        if (const auto particles =
                interactionVisualsInstance->GetComponentInChildren<ParticleEmitter>(Inactive::Include))
            interactionParticles = particles->Owner();
    const bool firstPerson = AvatarHost::hooks().isFirstPersonView();
    if (animator) animator->SetController(ControllerFor(firstPerson));
    // Writing this field makes the other peers run SetAvatarModeProxies, which picks the matching
    // controller for their copy.
    if (IsOwn()) isFirstPerson = firstPerson;
    if (interactionParticles) interactionParticles->SetActive(!firstPerson);
}

void AvatarDesktopAnimationController::SetAvatarModeProxies() {
    if (!animator || IsOwn()) return;
    animator->SetController(ControllerFor(isFirstPerson));
    // The handler of PlayerAnimationRef runs only when the flags change. Without this call the
    // controller just set would not get the current flags until the player next moved differently.
    ApplyMovementToAnimation();
}

void AvatarDesktopAnimationController::OnFrame() {
    MovementEvaluation();
    FollowFlyingHead();
}

// The flyer's own peer puts the floating head at its camera; the others put it where the player's networked head is,
// so that they see it fly.
void AvatarDesktopAnimationController::FollowFlyingHead() {
    if (!IsSpawned() || !isFlightMode || IsLocalPlayer() || !Owner().Parent()) return;
    const auto rig = GetComponent<AvatarToPlayerRig>();
    if (rig && rig->head) PutFlyingHeadAt({rig->head->Position(), rig->head->Rotation()});
}

// This component's parent carries the floating head; it goes where the head then is at the eye.
void AvatarDesktopAnimationController::PutFlyingHeadAt(const Pose& eye) {
    SceneObject& carrier = *Owner().Parent();
    carrier.SetWorldPose(eye);
    // The head's offset from its carrier shows only once the carrier has the eye's pose, so the
    // position is corrected second. With the eye at height 2 and the head then at 3.5, the carrier
    // drops by 1.5 to 0.5 and the head ends at 2.
    if (head) carrier.SetPosition(carrier.Position() + eye.position - head->Position());
}

void AvatarDesktopAnimationController::MovementEvaluation() {
    if (!IsLocalPlayer()) return;
    PlaceRigHands();
    const AvatarHost& host = AvatarHost::hooks();
    const bool defaultMode = host.inDefaultInteractionMode();
    // The target's pose is sent in the default interaction mode only; in other modes the other
    // peers keep the last pose they received.
    if (defaultMode && desktopIkTarget && IsOwn())
        PlayerIkVectorsRef = {desktopIkTarget->Position(), desktopIkTarget->Rotation()};
    const Vec3 velocity = localCharacterController->Velocity();
    const Movement movement{.defaultMode = defaultMode,
                            .speed = velocity.Length(),
                            .verticalSpeed = velocity.y,
                            .horizontalAxis = Input::Axis("Horizontal"),
                            .verticalAxis = Input::Axis("Vertical"),
                            .shiftHeld = Input::KeyHeld(Key::LeftShift),
                            .crouching = orvaneDesktopPlayerController && orvaneDesktopPlayerController->IsCrouching()};
    // Once spawned, the networked flags are the starting point; before that lastAnimation stands
    // in, so the avatar is animated without a session too.
    lastAnimation = EvaluateMovement(movement, IsSpawned() ? PlayerAnimationRef.Get() : lastAnimation);
    if (IsOwn()) PlayerAnimationRef = lastAnimation;
    ApplyAnimation(lastAnimation);
    // Repeated each frame to keep up with the camera. FollowFlyingHead skips the local player, so
    // the two never both place the carrier.
    if (IsSpawned() && isFlightMode)
        if (const auto camera = Camera::Main(); camera && Owner().Parent())
            PutFlyingHeadAt(camera->Owner().WorldPose());
}

// The desktop player has no tracked hands; its stand-ins take the avatar's, as last posed, so that the player's
// networked hands are where everybody sees them.
void AvatarDesktopAnimationController::PlaceRigHands() {
    const auto rig = orvaneDesktopPlayerController
                         ? orvaneDesktopPlayerController->GetComponent<XR::Shared::Rig::HardwareRig>()
                         : nullptr;
    if (!rig) return;
    const auto follow = [](const Ref<XR::Shared::Rig::HardwareHand>& stand, const Ref<SceneObject>& bone) {
        if (stand && bone) stand->Owner().SetWorldPose({bone->Position(), bone->Rotation()});
    };
    follow(rig->leftHand, leftHand);
    follow(rig->rightHand, hand);
}

void AvatarDesktopAnimationController::ApplyMovementToAnimation() {
    ApplyAnimation(PlayerAnimationRef);
}

void AvatarDesktopAnimationController::ApplyAnimation(const PlayerAnimationNetworkStruct& flags) {
    // A change handler can run while no model is set up, before the first setup or after
    // ReleaseAvatar; there is then no animator to set.
    if (!animator || !animator->Controller()) return;
    animator->SetBool(ISWALKING, flags.IsWalking);
    animator->SetBool(ISRUNNING, flags.IsRunning);
    animator->SetBool(ISIDLE, flags.IsIdle);
    animator->SetFloat(HORIZONTAL, flags.Horizontal);
    animator->SetFloat(VERTICAL, flags.Vertical);
    animator->SetBool(ISJUMPING, flags.IsJumping);
    animator->SetBool(ISFALLING, flags.IsFalling);
    animator->SetBool(ISCROUCHING, flags.IsCrouching);
}

void AvatarDesktopAnimationController::SetIkFlags(bool pointing, bool grabbing) {
    // Does nothing on the other peers. ApplyIkToAvatar can therefore call the same three methods
    // as the local target's events without writing any state back.
    if (IsOwn()) PlayerIkRef = {pointing, grabbing};
}

void AvatarDesktopAnimationController::ResetIKTarget() {
    SetIkFlags(false, false);
    StartBlend(0, 0, 0, false, false);
}

void AvatarDesktopAnimationController::EnablePointIK() {
    SetIkFlags(true, false);
    // Pointing stops at 0.9 and so leaves a tenth to the animation, while a grab goes to 1. The
    // joint limits reach full strength in both.
    StartBlend(0.9f, 0.9f, 1, true, false);
}

void AvatarDesktopAnimationController::EnableGrabIK() {
    SetIkFlags(false, true);
    StartBlend(1, 1, 1, true, true);
}

void AvatarDesktopAnimationController::StartBlend(float position, float rotation, float limit, bool visuals,
                                                  bool isGrabbed) {
    if (!armIK) return;
    // The running blend is stopped first, and the new one starts from the weights it had reached,
    // so an interrupted blend carries on without a jump.
    switchTargetRoutine.Stop();
    const float limitNow = shoulderLimitEnforcer ? shoulderLimitEnforcer->limitStrength : 0;
    switchTargetRoutine = StartRoutine(SwitchTargetRoutine(armIK->IKPositionWeight, armIK->IKRotationWeight, position,
                                                           rotation, limitNow, limit, visuals, isGrabbed));
}

Routine AvatarDesktopAnimationController::SwitchTargetRoutine(float startPos, float startRot, float endPos,
                                                              float endRot, float limitStart, float limitEnd,
                                                              bool visuals, bool isGrabbed) {
    float time = 0;
    // Nothing is changed during this wait, so a blend that is replaced within 0.1 s leaves no
    // trace. When targetAcquired and targetGrabbed come in one frame, only the grab is seen.
    co_await Seconds(0.1);
    if (interactionVisualsInstance) interactionVisualsInstance->SetActive(visuals);
    if (visuals && beam) beam->SetColor(isGrabbed);
    while (time < 0.5f) {
        time += Time::Delta();
        // A smooth step over half a second: after 0.125 s t is 0.25 and s about 0.156, so a
        // position weight going from 0 to 0.9 stands near 0.14. The clamp makes the last pass land
        // on the end values exactly, even when a long frame overshoots.
        const float t = Clamp01(2 * time);
        const float s = t * t * (3 - 2 * t);
        armIK->IKPositionWeight = (1 - s) * startPos + s * endPos;
        armIK->IKRotationWeight = (1 - s) * startRot + s * endRot;
        SetLimitEnforecment((1 - s) * limitStart + s * limitEnd);
        if (time < 0.5f) co_await NextFrame();
    }
    switchTargetRoutine = {};
}

void AvatarDesktopAnimationController::ApplyIkToAvatar() {
    // The own peer has started the blend already.
    if (!armIK || IsOwn()) return;
    // The methods that write these flags never set both; neither set means that the target was
    // lost.
    if (PlayerIkRef->IsPointing) {
        EnablePointIK();
    } else if (PlayerIkRef->IsGrabbing) {
        EnableGrabIK();
    } else {
        ResetIKTarget();
    }
}

void AvatarDesktopAnimationController::UpdateIkVectors() {
    if (!desktopIkTarget || IsOwn()) return;
    desktopIkTarget->SetWorldPose({PlayerIkVectorsRef->TargetPosition, PlayerIkVectorsRef->TargetRotation});
}

void AvatarDesktopAnimationController::InitFlighMode() {
    SwitchFlightMode(IsSpawned() && isFlightMode);
}

void AvatarDesktopAnimationController::SwitchFlightMode(bool toFlight) {
    const AvatarHost& host = AvatarHost::hooks();
    // The own peer's floating head is placed at the camera, so flight begun in third person
    // changes to first person before anything else.
    if (IsOwn() && toFlight && !host.isFirstPersonView()) host.enterFirstPerson();
    // This write has the other peers follow through SwitchFlightModeProxies. That handler returns
    // on the own peer, so the visuals are switched directly below.
    if (IsOwn()) isFlightMode = toFlight;
    if (toFlight) {
        EnableFlightVisuals();
    } else {
        DisableFlightVisuals();
    }
}

void AvatarDesktopAnimationController::SwitchFlightModeProxies() {
    if (IsOwn()) return;  // The own peer switched when it wrote.
    if (isFlightMode) {
        EnableFlightVisuals();
    } else {
        DisableFlightVisuals();
    }
}

// The flight moves this component's parent with the head; landing must put the avatar back on the player's feet.
void AvatarDesktopAnimationController::KeepRestingPlace() {
    // Only the first call of a flight stores the pose. A later one, as when a model is replaced in
    // mid flight, would otherwise record the flying position as the resting place; ReleaseAvatar
    // leaves restingPlace alone for that reason.
    if (!restingPlace && Owner().Parent()) restingPlace = Owner().Parent()->LocalPose();
}

void AvatarDesktopAnimationController::BackToRestingPlace() {
    if (restingPlace && Owner().Parent()) Owner().Parent()->SetLocalPose(*restingPlace);
    // Empty again, so the next flight records a new pose. A landing without a flight, as the setup
    // of a grounded player performs, finds it empty and leaves the parent where it is.
    restingPlace.reset();
}

void AvatarDesktopAnimationController::EnableFlightVisuals() {
    // Stands before the bone check because the carrier's place must be kept even while no model is
    // loaded.
    KeepRestingPlace();
    if (!armature || !head) return;
    // Entering twice must not take the flight look for the default one.
    if (renderer && flightCamHeadMaterial) {
        const bool showsFlight = !renderer->materials.empty() && renderer->materials[0] == flightCamHeadMaterial;
        if (!showsFlight) defaultMaterial = renderer->materials.empty() ? nullptr : renderer->materials[0];
        renderer->SetSharedMaterial(flightCamHeadMaterial);
    }
    const Ref<SceneObject> body = armature->Parent();
    // The head has to leave the armature before the scale of zero, or it would shrink away with
    // the rest of the skeleton.
    head->SetParent(body);
    armature->SetLocalScale(Vec3::zero);
    if (body) {
        body->SetLocalPosition({0, 1.5f, 0});
        body->SetLocalEulerAngles({20, 0, 0});
    }
    if (interactionVisualsInstance) interactionVisualsInstance->SetParent(head);
    // The flyer looks out from the head itself, so particles and trail are off there and the other
    // visuals sit a little below and in front. The other peers get the trail on the head.
    if (IsLocalPlayer()) {
        if (interactionVisualsInstance) interactionVisualsInstance->SetLocalPosition({0, -0.2f, 0.1f});
        if (interactionParticles) interactionParticles->SetActive(false);
        if (trail) trail->SetActive(false);
    } else {
        if (interactionVisualsInstance) interactionVisualsInstance->SetLocalPosition({0, 0.1f, 0});
        if (trail) {
            // Keeping the local pose turns the trail's offset from its old parent into the same
            // offset from the head.
            trail->SetParent(head, Keep::LocalPose);
            trail->SetActive(true);
        }
    }
}

void AvatarDesktopAnimationController::DisableFlightVisuals() {
    // Also stands before the bone check, so landing puts the carrier back even if the model has
    // gone.
    BackToRestingPlace();
    if (!armature || !head) return;
    if (defaultMaterial && renderer) renderer->SetSharedMaterial(defaultMaterial);
    armature->SetLocalScale(Vec3::one);
    if (neck) {
        head->SetParent(neck);
        // In flight the head hung from the body with another local pose, so a new parent alone
        // would not put it back on the neck.
        head->SetLocalPose(headRestPose);
    }
    if (const Ref<SceneObject> body = armature->Parent()) {
        body->SetLocalPosition(Vec3::zero);
        body->SetLocalEulerAngles(Vec3::zero);
    }
    if (interactionVisualsInstance && hand) {
        interactionVisualsInstance->SetParent(hand);
        interactionVisualsInstance->SetLocalPosition(visualsLocalPosition);
    }
    if (trail) {
        trail->SetActive(false);
        trail->SetParent(Owner());
    }
    AvatarHost::hooks().updateAvatarVisuals(false);
}

void AvatarDesktopAnimationController::ReleaseAvatar() {
    // The blend writes to armIK after each wait without a null check, so it must be stopped before
    // armIK is cleared below.
    switchTargetRoutine.Stop();
    // The trail belongs to the player but hangs on the model's head during flight; it is taken
    // back here so that it does not go with the model.
    if (trail && armature && trail->IsInside(armature->Root())) {
        trail->SetActive(false);
        trail->SetParent(Owner());
    }
    // Later calls return early on these empty references: ApplyAnimation without an animator,
    // StartBlend without armIK, and the flight visuals without armature or head.
    armature = head = neck = hand = {};
    animator = {};
    armIK = {};
    renderer = {};
    interactionVisualsInstance = interactionParticles = ikProjectionSphereInstance = {};
    beam = {};
    shoulderLimitEnforcer = armLimitEnforcer = foreArmLimitEnforcer = handLimitEnforcer = {};
}

}  // namespace Orvane
