/*
 * Carries a player's head, hands and play area over the network and draws them. On a tick
 * NetworkRig writes the received RigInput to its parts and their hand commands; when the local rig
 * renders, it instead places the drawn targets straight from the live HardwareRig.
 * RigPartSynchronization then compares the head's place within the rig with the last accepted one
 * and holds the drawn parts when root and head arrive out of step. All of this works on the same
 * interpolation targets, so the render order matters.
 */
#include "presence/rig/NetworkRig.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Search.h"
#include "interaction/controllers/TOV_Controller.h"

namespace XR::Shared::Rig {

namespace {

// Gives the object to draw with: the interpolation target where the part has a NetworkTransform,
// so that moving it leaves the networked pose alone, or else the part itself.
SceneObject& TargetOf(const Ref<NetworkTransform>& transform, const Component& part) {
    return transform ? transform->InterpolationTarget() : part.Owner();
}

float DistanceSquared(Vec3 a, Vec3 b) {
    return (a - b).LengthSquared();
}

void Place(SceneObject& target, const SceneObject& source) {
    target.SetWorldPose({source.Position(), source.Rotation()});
}

}  // namespace

void NetworkHand::Describe(Type<NetworkHand>& type) {
    type.Field("HandCommand", &NetworkHand::HandCommand).OnChange(&NetworkHand::OnHandCommandChange);
    type.Field("side", &NetworkHand::side);
}

void NetworkHand::OnCreate() {
    networkTransform = GetComponent<NetworkTransform>();
    rig = GetComponentInParent<NetworkRig>(Inactive::Include);
    // Components are searched and cast because the interface is not a component type. The first
    // match is kept twice: handRepresentation makes the call, and representation is tested before
    // it to see that the component is there.
    for (const Ref<Component>& component : GetComponentsInChildren<Component>(Inactive::Include)) {
        if (auto* found = dynamic_cast<IHandRepresentation*>(component.Get())) {
            handRepresentation = found;
            representation = component;
            break;
        }
    }
}

bool NetworkHand::IsLocalNetworkRig() const {
    return rig && rig->IsLocalNetworkRig();
}

// The rig may not have looked for the live hardware rig yet, when its hands spawn first.
Ref<HardwareHand> NetworkHand::LocalHardwareHand() const {
    if (!IsLocalNetworkRig()) return {};
    // The result of this search is not stored; NetworkRig sets its own hardwareRig.
    const Ref<HardwareRig> hardware = rig->hardwareRig ? rig->hardwareRig : FindFirst<HardwareRig>();
    if (!hardware) return {};
    return side == RigPart::LeftController ? hardware->leftHand : hardware->rightHand;
}

SceneObject& NetworkHand::InterpolationTarget() const {
    return TargetOf(networkTransform, *this);
}

Orvane::GestureCommand NetworkHand::ReadHandCommand() const {
    const Ref<HardwareHand> hand = LocalHardwareHand();
    if (!hand) return {};
    const Rig::HandCommand& own = hand->handCommand;
    return {.thumb = own.thumbTouchedCommand,
            .index = own.indexTouchedCommand,
            .grip = own.gripCommand,
            .trigger = own.triggerCommand,
            .pinch = own.pinchCommand,
            .pose = own.poseCommand};
}

// HardwareHand::OnFrame rebuilds the same command in each frame, so a value written here counts
// only until then and must be written again to last. On a remote rig nothing happens.
void NetworkHand::WriteHandCommand(const Orvane::GestureCommand& command) {
    const Ref<HardwareHand> hand = LocalHardwareHand();
    if (!hand) return;
    hand->handCommand = {.thumbTouchedCommand = command.thumb,
                         .indexTouchedCommand = command.index,
                         .gripCommand = command.grip,
                         .triggerCommand = command.trigger,
                         .poseCommand = command.pose,
                         .pinchCommand = command.pinch};
}

// Shows the present command at once, for instance after WriteHandCommand, without waiting for the
// next network render.
void NetworkHand::RenderHand() {
    if (const Ref<HardwareHand> hand = LocalHardwareHand(); hand && representation)
        handRepresentation->SetHandCommand(hand->handCommand);
}

// The user's own hand is drawn from the live hardware values, so its fingers do not wait for the
// network; remote hands are drawn from OnHandCommandChange.
void NetworkHand::OnNetworkRender() {
    if (!representation || !IsLocalNetworkRig()) return;
    if (const Ref<HardwareHand> hand = LocalHardwareHand()) handRepresentation->SetHandCommand(hand->handCommand);
}

void NetworkHand::OnHandCommandChange() {
    if (representation) handRepresentation->SetHandCommand(HandCommand.Get());
}

void NetworkHeadset::Describe(Type<NetworkHeadset>&) {}

void NetworkRig::Describe(Type<NetworkRig>& type) {
    type.Field("leftHand", &NetworkRig::leftHand).Required();
    type.Field("rightHand", &NetworkRig::rightHand).Required();
    type.Field("headset", &NetworkRig::headset).Required();
}

void NetworkRig::OnCreate() {
    networkTransform = GetComponent<NetworkTransform>();
}

// Other peers leave here, so they keep seeing this player's head. The hardware rig is looked up
// before ShowTrackedHandModels, which does nothing without it; if none is found, OnNetworkRender
// goes on searching.
void NetworkRig::OnSpawned() {
    if (!HasStateAuthority()) return;
    hardwareRig = FindFirst<HardwareRig>();
    if (!hardwareRig) Log::Error(this, "Missing HardwareRig in the scene");
    HideOwnHead();
    ShowTrackedHandModels(false);
}

void NetworkRig::OnDespawned() {
    if (HasStateAuthority()) ShowTrackedHandModels(true);
}

// The user looks out from inside the own head: the model that the others see of it would fill the view.
void NetworkRig::HideOwnHead() {
    for (const Ref<Renderer>& part : headset->Owner().GetComponentsInChildren<Renderer>(Inactive::Include))
        part->SetEnabled(false);
}

// While the own player object lives, its hands stand where the tracked ones are and fade as the avatar's hands
// take over; the tracked models would be a third pair.
void NetworkRig::ShowTrackedHandModels(bool shown) {
    if (!hardwareRig) return;
    for (const Ref<HardwareHand>& hand : {hardwareRig->leftHand, hardwareRig->rightHand}) {
        const auto controller = hand ? hand->GetComponent<Tavorin::TOV_Controller>() : nullptr;
        if (!controller || !controller->renderModel) continue;
        // Just the renderers are switched, so the controller's objects stay active.
        for (const Ref<Renderer>& part : controller->renderModel->GetComponentsInChildren<Renderer>(Inactive::Include))
            part->SetEnabled(shown);
    }
}

void NetworkRig::OnNetworkTick() {
    const std::optional<RigInput> input = GetInput<RigInput>();
    // A tick without input leaves the last poses and commands in place.
    if (!input) return;
    ApplyInputToRigParts(*input);
    ApplyInputToHandPoses(*input);
}

// The root first, because the parts move with it.
void NetworkRig::ApplyInputToRigParts(const RigInput& input) {
    Owner().SetWorldPose({input.playAreaPosition, input.playAreaRotation});
    leftHand->Owner().SetWorldPose({input.leftHandPosition, input.leftHandRotation});
    rightHand->Owner().SetWorldPose({input.rightHandPosition, input.rightHandRotation});
    headset->Owner().SetWorldPose({input.headsetPosition, input.headsetRotation});
}

void NetworkRig::ApplyInputToHandPoses(const RigInput& input) {
    leftHand->HandCommand = input.leftHandCommand;
    rightHand->HandCommand = input.rightHandCommand;
}

// The desktop and the VR rig take turns: follow whichever is live.
void NetworkRig::OnNetworkRender() {
    if (!IsLocalNetworkRig()) return;
    // Searches again when the known rig is gone or switched off, not in each frame. If nothing
    // turns up, the drawn parts stay as they are.
    if (!hardwareRig || !hardwareRig->IsActiveAndEnabled()) hardwareRig = FindFirst<HardwareRig>();
    if (!hardwareRig) return;
    // Overrides the interpolated pose in each rendered frame, so the user's own parts follow the
    // devices between ticks as well. The root comes before the parts, which may hang below it.
    Place(TargetOf(networkTransform, *this), hardwareRig->Owner());
    if (hardwareRig->leftHand) Place(TargetOf(leftHand->networkTransform, *leftHand), hardwareRig->leftHand->Owner());
    if (hardwareRig->rightHand) {
        Place(TargetOf(rightHand->networkTransform, *rightHand), hardwareRig->rightHand->Owner());
    }
    Place(TargetOf(headset->networkTransform, *headset), hardwareRig->headset->Owner());
}

void RigPartSynchronization::Describe(Type<RigPartSynchronization>& type) {
    type.Requires<NetworkRig>();
    type.Order(100);  // After the rig has placed its parts.
    type.Field("teleportTriggerDistanceSqr", &RigPartSynchronization::teleportTriggerDistanceSqr);
    type.Field("interpolationResyncDistanceSqr", &RigPartSynchronization::interpolationResyncDistanceSqr);
    type.Field("resyncTimeoutDelay", &RigPartSynchronization::resyncTimeoutDelay);
    type.Field("resyncInterpolationTimeoutDelay", &RigPartSynchronization::resyncInterpolationTimeoutDelay);
    type.Field("resyncEnabled", &RigPartSynchronization::resyncEnabled);
}

SceneObject& RigPartSynchronization::RootTarget() const {
    return TargetOf(rig->networkTransform, *rig);
}

SceneObject& RigPartSynchronization::Target(const NetworkComponent& part) const {
    return TargetOf(part.GetComponent<NetworkTransform>(), part);
}

// Both heads are measured relative to their root, the networked one and the drawn one. A teleport
// that moves root and head together leaves these values unchanged, so a jump shows that one of
// them arrived before the other.
void RigPartSynchronization::OnNetworkRender() {
    const Vec3 head = Owner().InverseTransformPoint(rig->headset->Owner().Position());
    const Vec3 drawnHead = RootTarget().InverseTransformPoint(Target(*rig->headset).Position());
    if (UpdateStatus(head, drawnHead, static_cast<float>(Time::Now()))) Store(head);
}

// Returns true when the current pose may be stored as the new reference. The distances are
// squared, so a limit of 0.25 means half a metre, and a start time of -1 means that no timeout is
// running.
bool RigPartSynchronization::UpdateStatus(Vec3 head, Vec3 drawnHead, float now) {
    const float drawnJump = DistanceSquared(drawnHead, previousHeadVisualLocalPosition);
    const float headJump = DistanceSquared(head, previousHeadLocalPosition);
    switch (status) {
    case Status::Init:
        previousHeadLocalPosition = head;
        previousHeadVisualLocalPosition = drawnHead;
        status = Status::Normal;
        return true;
    case Status::Normal:
        // With a limit of 1 and the head at x = 0.2 in the rig, a root that arrives 5 m ahead puts
        // the head at -4.8: the jump is 25 and a resync starts. The same frame is already frozen
        // below.
        if (resyncEnabled && (headJump > teleportTriggerDistanceSqr || drawnJump > teleportTriggerDistanceSqr)) {
            status = Status::Resync;
            if (startResyncTime == -1) startResyncTime = now;
        }
        break;
    case Status::Resync:
        // The reference stays fixed during a resync, so a small jump means that the head has
        // caught up with the root.
        if (headJump <= teleportTriggerDistanceSqr) {
            status = Status::ResyncInterpolation;
            startInterpolationResyncTime = now;
            startResyncTime = -1;
        } else if (startResyncTime != -1 && now - startResyncTime > resyncTimeoutDelay) {
            status = Status::Normal;
            startResyncTime = -1;
            // The head really is that far away in the play area, so its new place is accepted
            // instead of holding the avatar still.
            return true;
        }
        break;
    case Status::ResyncInterpolation:
        // The networked poses agree again, but the drawn ones may still be gliding; the freeze
        // lasts until the drawn head is near its held place or time runs out.
        if (drawnJump < interpolationResyncDistanceSqr ||
            (startInterpolationResyncTime != -1 &&
             now - startInterpolationResyncTime > resyncInterpolationTimeoutDelay)) {
            startInterpolationResyncTime = -1;
            status = Status::Normal;
            return true;
        }
        break;
    }
    if (status == Status::Normal) return true;
    Freeze();
    return false;
}

// Puts head and hands back at their stored offsets from the drawn root, so they travel with it as
// one body; rotations are left alone. The drawn head's reference is renewed for the next
// comparison.
void RigPartSynchronization::Freeze() {
    const SceneObject& root = RootTarget();
    Target(*rig->headset).SetPosition(root.TransformPoint(localInterpolationTargetsPositions.localHeadPosition));
    Target(*rig->leftHand).SetPosition(root.TransformPoint(localInterpolationTargetsPositions.localLeftHandPosition));
    Target(*rig->rightHand).SetPosition(root.TransformPoint(localInterpolationTargetsPositions.localRightPosition));
    previousHeadVisualLocalPosition = root.InverseTransformPoint(Target(*rig->headset).Position());
}

// Takes the drawn offsets that Freeze will restore, along with the networked head as the next
// reference. With resync disabled no reference is needed, because Normal is then never left.
void RigPartSynchronization::Store(Vec3 head) {
    if (!resyncEnabled) return;
    const SceneObject& root = RootTarget();
    LocalPositions& stored = localInterpolationTargetsPositions;
    stored.localHeadPosition = root.InverseTransformPoint(Target(*rig->headset).Position());
    stored.localLeftHandPosition = root.InverseTransformPoint(Target(*rig->leftHand).Position());
    stored.localRightPosition = root.InverseTransformPoint(Target(*rig->rightHand).Position());
    previousHeadLocalPosition = head;
    // After a timeout the drawn head can still be far from its last place; it is then set to the
    // networked offset at once instead of gliding there.
    if (DistanceSquared(stored.localHeadPosition, previousHeadVisualLocalPosition) > teleportTriggerDistanceSqr) {
        Target(*rig->headset).SetPosition(root.TransformPoint(head));
    }
    previousHeadVisualLocalPosition = stored.localHeadPosition;
}

}  // namespace XR::Shared::Rig
