/*
 * Keeps an object's pose and scale in step with its state authority. The holder's side captures
 * the present state and records it when it differs from the latest; the others receive states into
 * a track, which is advanced and applied once per rendered frame. `Attach` comes first, since it
 * picks the space that poses are read and written in. Writes from the network end in `NotePlace`,
 * whose notes let a local move be told apart and undone.
 */
#include "engine/net/NetworkTransform.h"

#include "engine/net/NetworkRunner.h"
#include "engine/net/client/Replica.h"

namespace engine {

void NetworkTransform::Describe(Type<NetworkTransform>& type) {
    type.Base<NetworkComponent>();
    type.Order(-1000);
    type.Field("interpolationTarget", &NetworkTransform::interpolationTarget);
}

void NetworkTransform::Validate() {
    if (interpolationTarget && interpolationTarget->Parent() != &Owner())
        throw Error("the interpolation target must be a direct child");
}

void NetworkTransform::Teleport(const Pose& pose) {
    Owner().SetWorldPose(pose);
    // Counted from the latest state, so several teleports before the next record raise it by one
    // only; after 15 comes 0.
    teleports = (Latest().teleports + 1) % 16;
}

TransformState NetworkTransform::Capture() const {
    TransformState state{.scale = Owner().LocalScale(), .teleports = teleports};
    state.inParent = nestedIn && Owner().Parent() == nestedIn;
    state.pose = PoseIn(state);
    return state;
}

Pose NetworkTransform::PoseIn(const TransformState& state) const {
    return inWorldSpace && !state.inParent ? Owner().WorldPose() : Owner().LocalPose();
}

Pose NetworkTransform::WorldPoseOf(const TransformState& state) const {
    if (inWorldSpace && !state.inParent) return state.pose;
    const Ref<SceneObject> parent = state.inParent && nestedIn ? nestedIn : Owner().Parent();
    return {parent->TransformPoint(state.pose.position), parent->Rotation() * state.pose.rotation};
}

void NetworkTransform::Attach() {
    inWorldSpace = bool(GetComponent<NetworkObject>());
    const Ref<SceneObject> parent = Owner().Parent();
    nestedIn =
        inWorldSpace && parent && parent->GetComponentInParent<NetworkObject>(Inactive::Include) ? parent : nullptr;
    above = inWorldSpace ? nullptr : Owner().Parent()->GetComponentInParent<NetworkTransform>(Inactive::Include);
    // Inside that target this object already moves with it, and adding its lag would shift the
    // object twice.
    if (above && above->interpolationTarget && Owner().IsInside(*above->interpolationTarget)) above = nullptr;
    if (interpolationTarget) targetRest = interpolationTarget->LocalPose();
    // `Capture` reads `inWorldSpace` and `nestedIn`, so both must be set by now.
    track.Reset(Capture());
    NotePlace();
}

bool NetworkTransform::Record() {
    TransformState state = Capture();
    if (state == Latest()) return false;
    // Nothing glides from one space into the other.
    if (state.inParent != Latest().inParent) {
        teleports = (teleports + 1) % 16;
        state.teleports = teleports;
    }
    track.Reset(state);
    return true;
}

void NetworkTransform::ChangeRole() {
    // The copy is needed because `Latest` refers into the track that `Jump` resets.
    if (HasStateAuthority()) return Jump(TransformState(Latest()));
    NotePlace();
    OnStateApplied();
}

void NetworkTransform::Jump(const TransformState& state) {
    track.Reset(state);
    teleports = state.teleports;
    wasGliding = false;
    Place(state);
    OnStateApplied();
}

void NetworkTransform::Receive(double tick, const TransformState& state) {
    if (!IsActiveAndEnabled()) return Jump(state);
    track.Add(tick, state);
    wasGliding = true;
    if (interpolationTarget) Place(state);
    OnStateApplied();
}

void NetworkTransform::Place(const TransformState& state) {
    const bool local = !inWorldSpace || (state.inParent && Owner().Parent() == nestedIn);
    local ? Owner().SetLocalPose(state.pose) : Owner().SetWorldPose(WorldPoseOf(state));
    Owner().SetLocalScale(state.scale);
    NotePlace();
}

void NetworkTransform::NotePlace() {
    placedPose = Owner().LocalPose();
    placedScale = Owner().LocalScale();
    strayedAt.reset();
}

void NetworkTransform::OnNetworkRender() {
    if (!HasStateAuthority()) Follow();
    if (interpolationTarget) Draw();
}

void NetworkTransform::Follow() {
    track.Advance(Time::RealDelta());
    // Also places the object on the frame in which the track stops, so that it ends on the final
    // state; after that the object is left alone.
    if (std::exchange(wasGliding, track.IsPlaying()) && !interpolationTarget) Place(track.Current());
    UndoStrayMove();
}

void NetworkTransform::UndoStrayMove() {
    if (Owner().LocalPose() == placedPose && Owner().LocalScale() == placedScale) return;
    if (!strayedAt) strayedAt = Time::RealNow();
    // With a round trip of 0.1 s, a stray move lasts `localWriteLife` plus 0.1 s from when it was
    // first seen.
    if (Time::RealNow() - *strayedAt > Replica::localWriteLife + Runner()->RoundTrip()) Jump(TransformState(Latest()));
}

void NetworkTransform::Draw() {
    const Pose actual = Owner().WorldPose();
    Pose drawn = track.IsPlaying() ? WorldPoseOf(track.Current()) : actual;
    if (above) drawn = above->lag * drawn;

    // If the object is at x = 10 and drawn at x = 8, unrotated, the lag is a shift by -2.
    lag = drawn == actual ? Pose() : drawn * actual.Inverse();
    // Back to rest first, or the lag would add up from frame to frame.
    interpolationTarget->SetLocalPose(targetRest);
    if (drawn != actual) interpolationTarget->SetWorldPose(lag * interpolationTarget->WorldPose());
}

}  // namespace engine
