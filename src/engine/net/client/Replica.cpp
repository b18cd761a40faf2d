/*
 * Keeps one peer's copy of a networked object in step with the session. The holder's writes and
 * poses go out through the `Replicator`, tagged with the term of the hold, while incoming messages
 * change the state, pose or holder here and leave the callbacks to `ReportChanges`. `Bind`
 * attaches the copy to a scene object, `Announce` then starts its callbacks, and `Unbind` ends
 * both. Changes that need later work must call `MarkBusy`, because the `Replicator` finds that
 * work through its lists.
 */
#include "engine/net/client/Replica.h"

#include "engine/net/client/Replicator.h"
#include "engine/net/wire/Patch.h"

namespace engine {
namespace {

// `Bind` stores a component's place in a `uint8_t`, and 256 components use exactly the places 0 to
// 255.
constexpr size_t MaxComponents = 256;
/// Long enough for code that polls every 10 ms to notice a grant at any frame rate.
constexpr double ShortestHold = 0.025;
/// Seconds without movement after which the last pose is repeated reliably.
constexpr double SettleTime = 0.1;

void CollectComponents(SceneObject& object, NetworkComponents& found) {
    std::ranges::copy(object.GetComponents<NetworkComponent>(), std::back_inserter(found));
    // A child with its own `NetworkObject` is a separate networked object, so its whole subtree is
    // left out.
    for (const auto& child : object.Children())
        if (!child->GetComponent<NetworkObject>()) CollectComponents(*child, found);
}

NetworkComponents ComponentsOf(NetworkObject& object) {
    NetworkComponents found;
    CollectComponents(object.Owner(), found);
    if (found.size() > MaxComponents) throw Error("it has more than {} network components", MaxComponents);
    return found;
}

wire::Bytes StateOf(const wire::SpawnPart& part) {
    wire::Bytes state(part.stateSize);
    wire::ApplyPatch(state, part.state);
    return state;
}

}  // namespace

Replica::Replica(Replicator& session, const wire::SpawnPart& part)
    : index(part.index),
      holder(part.holder),
      session(session),
      state(StateOf(part), [this] { this->session.MarkBusy(*this); }),
      term(part.term),
      id(part.id),
      inputAuthority(part.inputAuthority),
      motion(part.poseStamp, part.pose) {
    HoldOn(Time::Frame() + 1);
}

wire::SpawnPart Replica::Describe(NetworkObject& object) {
    const NetworkComponents components = ComponentsOf(object);
    const wire::Bytes state = ObjectState::Of(components);
    if (state.size() > wire::MaxStateBytes) throw Error("its networked properties are too large");
    return {.stateSize = uint32_t(state.size()),
            .state = wire::MakePatchFromZero(state),
            .pose = ObjectMotion::Of(components)};
}

wire::SpawnPart Replica::FirstState() {
    // The values at the time of sending go out. The patch that `Commit` returns is dropped,
    // because the whole state follows below.
    if (IsHeld()) {
        state.Commit();
        motion.Capture();
    }
    isUnsent = false;
    return {.id = id,
            .index = index,
            .inputAuthority = inputAuthority,
            .stateSize = uint32_t(state.SharedBytes().size()),
            .state = wire::MakePatchFromZero(state.SharedBytes()),
            .pose = motion.SharedPose()};
}

void Replica::Bind(NetworkObject& target, bool inPlace) {
    object = target;
    object->replica = this;
    try {
        components = ComponentsOf(target);
        for (size_t place = 0; place < components.size(); ++place) {
            components[place]->replica = this;
            components[place]->indexInObject = uint8_t(place);
        }
        state.Bind(components, session.Runner());
        motion.Bind(components, inPlace);
    } catch (...) {
        // Takes back a partial bind, so that no component keeps a pointer to this replica.
        Unbind();
        throw;
    }
    if (motion.HasTransforms()) session.AddMover(*this);
}

void Replica::Announce() {
    // Without an object the flag stays unset, so the replica can still be announced after a later
    // `Bind`.
    if (!object || std::exchange(announced, true)) return;
    reportedAsHeld = IsHeld();
    for (const auto& component : components)
        if (component) session.Steps().Add(*component);
    session.MarkBusy(*this);
    Notify(&NetworkComponent::OnSpawned);
    // State that arrived meanwhile is reported before the waiting calls run, so their handlers
    // come after the change callbacks.
    if (!earlyCalls.empty()) ReportChanges();
    for (const wire::Call& call : std::exchange(earlyCalls, {})) Run(call);
}

void Replica::Unbind() {
    // A despawn callback may drop the last other reference to this replica; this one keeps it
    // alive to the end of the method.
    const Shared<Object> alive = shared_from_this();
    if (std::exchange(announced, false)) Notify(&NetworkComponent::OnDespawned);
    state.Unbind();
    motion.Unbind();
    for (const auto& component : std::exchange(components, {}))
        if (component) component->replica = nullptr;
    if (object) std::exchange(object, {})->replica = nullptr;
}

void Replica::Notify(void (NetworkComponent::*callback)()) {
    // By index, because a callback may despawn the object.
    for (size_t place = 0; place < components.size(); ++place) {
        if (NetworkComponent* component = components[place].Get())
            Guarded(component, [&] { (component->*callback)(); });
    }
}

Ref<NetworkComponent> Replica::ComponentAt(size_t place) const {
    return place < components.size() ? components[place] : nullptr;
}

bool Replica::IsHeld() const {
    return holder == session.LocalPlayer();
}

void Replica::HoldOn(uint64_t firstWholeFrame) {
    heldThroughFrame = firstWholeFrame;
    heldUntil = Time::RealNow() + ShortestHold;
}

void Replica::Request() {
    if (!IsHeld()) return session.Send(wire::Request{id});
    // Asking again while holding prolongs the hold, but not once a handover is owed, or repeated
    // requests could put it off for ever.
    if (!owedTo) HoldOn(Time::Frame() + 1);
}

void Replica::Release() {
    if (IsHeld() && !staysWithHolder) HandOver({});
}

void Replica::HandOver(PlayerId next) {
    // Pose and writes must be queued before the `Release` message and before `SetHolder`, since
    // `Commit` does nothing once this peer is not the holder.
    CaptureMotion();
    CommitAndSettle();
    session.Send(wire::Release{id, term});
    SetHolder(session.HasPlayer(next) ? next : PlayerId());
}

void Replica::SetHolder(PlayerId player) {
    const bool wasHeld = IsHeld();
    holder = player;
    // Only gaining or losing the hold here resets what follows; a change from one remote player to
    // another does not.
    if (IsHeld() == wasHeld) return;
    owedTo.reset();
    unsettledSince.reset();
    unconfirmedCalls = 0;
    staysWithHolder = false;
    state.DiscardWrites();
    motion.ChangeRole();
    session.MarkBusy(*this);
}

void Replica::StayWithHolder() {
    staysWithHolder = IsHeld();
    // Also cancels a handover that was already owed; `On(Revoke)` ignores further ones while the
    // flag is set.
    owedTo.reset();
}

void Replica::AssignInputAuthority(PlayerId player) {
    if (!IsHeld()) return;
    inputAuthority = session.HasPlayer(player) ? player : PlayerId();
    session.Send(wire::InputAuthority{id, term, inputAuthority});
}

void Replica::Commit() {
    if (!IsHeld()) return;
    // The state is committed even while the spawn is unsent; the patch is then dropped, as
    // `FirstState` will carry everything.
    if (wire::Bytes patch = state.Commit(); !patch.empty() && !isUnsent)
        session.Send(wire::Write{id, term, std::move(patch)});
    if (unconfirmedCalls > 0) session.Send(wire::CallsHandled{id, term, std::exchange(unconfirmedCalls, 0)});
}

void Replica::CommitAndSettle() {
    Commit();
    if (std::exchange(unsettledSince, {})) session.Send(wire::Pose{id, term, sentStamp, motion.SharedPose()});
}

bool Replica::CaptureMotion() {
    if (!motion.Capture() || isUnsent) return false;
    // Stamps strictly rise, even if the clock stands still: after 500, a clock value of 498 or 500
    // gives 501, and 510 gives 510.
    sentStamp = std::max(sentStamp + 1, wire::Stamp(session.SessionTime() * wire::StampsPerSecond));
    unsettledSince = Time::RealNow();
    session.MarkBusy(*this);
    return true;
}

void Replica::SendMotion() {
    if (!IsHeld()) return;
    if (CaptureMotion()) {
        // A datagram may be lost. While the object moves, the next one makes up for it; once it
        // rests for `SettleTime`, the branch below repeats the last pose reliably.
        session.SendDatagram(wire::Pose{id, term, sentStamp, motion.SharedPose()});
    } else if (unsettledSince && Time::RealNow() - *unsettledSince >= SettleTime) {
        CommitAndSettle();
    }
}

void Replica::On(wire::Pose& pose) {
    if (!IsHeld()) motion.Receive(pose.stamp, std::move(pose.pose));
}

void Replica::On(const wire::Authority& change) {
    term = change.term;
    // For a change that arrives in frame 10, `KeepTime` may hand over from frame 11 on, provided
    // that `ShortestHold` has passed too.
    HoldOn(Time::Frame());
    SetHolder(change.holder);
}

void Replica::On(const wire::Revoke& revoke) {
    // A revoke with another term is about a different hold than the present one.
    if (!IsHeld() || revoke.term != term || staysWithHolder) return;
    owedTo = revoke.next;
    session.MarkBusy(*this);
}

void Replica::OnPlayerLeft(PlayerId player) {
    if (holder == player) SetHolder({});
    if (inputAuthority == player) inputAuthority = {};
}

bool Replica::HasUnreportedChanges() const {
    return announced && (state.HasUnreportedChanges() || reportedAsHeld != IsHeld());
}

void Replica::ReportChanges() {
    if (announced) state.ReportChanges();
    // `announced` is tested again because a change callback above may have unbound the object.
    if (announced && std::exchange(reportedAsHeld, IsHeld()) != IsHeld())
        Notify(&NetworkComponent::OnStateAuthorityChanged);
}

void Replica::KeepTime() {
    // With a round trip of 0.2 s, writes made here without authority are undone once they are
    // older than 1.2 s, which leaves time for a requested grant to arrive.
    if (!IsHeld()) return state.DiscardWrites(Time::RealNow() - localWriteLife - session.RoundTrip());
    if (owedTo && Time::Frame() > heldThroughFrame && Time::RealNow() >= heldUntil) HandOver(*owedTo);
}

bool Replica::IsBusy() const {
    return HasUnreportedChanges() || state.HasWrites() || owedTo || unconfirmedCalls > 0 || unsettledSince;
}

}  // namespace engine
