#pragma once

#include "engine/net/motion/ObjectMotion.h"

namespace engine {

class Replicator;

/// One peer's copy of a session's object. It lives as long as the session has the object, whether or not a
/// `NetworkObject` is bound to it: a scene object may not be registered yet.
class Replica : public Object {
public:
    /// Seconds, beyond a round trip, for which a write without authority lasts.
    static constexpr double localWriteLife = 1;

    Replica(Replicator& session, const wire::SpawnPart& part);

    /// The object's present state and pose. Throws if it exceeds what can be networked.
    static wire::SpawnPart Describe(NetworkObject& object);
    wire::SpawnPart FirstState();

    /// `inPlace` says that the replica was made from this very object. Throws, and binds nothing, if it does not fit.
    void Bind(NetworkObject& target, bool inPlace);
    /// Runs the spawned callbacks, and the calls that waited for them.
    void Announce();
    /// Runs the despawned callbacks and lets go of the object.
    void Unbind();

    Replicator& Session() const { return session; }
    NetworkId Id() const { return id; }
    Ref<NetworkObject> Bound() const { return object; }
    Ref<NetworkComponent> ComponentAt(size_t place) const;
    PlayerId Holder() const { return holder; }
    bool IsHeld() const;
    PlayerId InputAuthority() const { return inputAuthority; }

    // What this peer does.
    void Request();
    void Release();
    void AssignInputAuthority(PlayerId player);
    void StayWithHolder();
    void SendCall(NetworkComponent& from, PlayerId player, std::type_index signature, detail::MethodKey method,
                  wire::Bytes arguments);
    /// Queues the writes so far, if this peer is the holder.
    void Commit();
    /// Also repeats reliably the pose that only datagrams have carried.
    void CommitAndSettle();
    /// After the ticks of a frame.
    void SendMotion();

    // What the service says.
    void On(const wire::Write& write) { state.Apply(write.patch); }
    void On(wire::Pose& pose);
    void On(const wire::Authority& change);
    void On(const wire::Revoke& revoke);
    void On(const wire::InputAuthority& change) { inputAuthority = change.player; }
    void On(wire::Call& call);
    void OnPlayerLeft(PlayerId player);

    bool HasUnreportedChanges() const;
    /// Runs the change and authority callbacks that are due.
    void ReportChanges();
    /// Hands over if that is due, and undoes stale writes without authority.
    void KeepTime();
    /// False when nothing is left to send, report or wait for.
    bool IsBusy() const;

    // What the replicator's passes over its busy replicas read comes first, so that each visit touches little memory.
    bool isUnsent = false;  ///< This peer has spawned it in this frame.
    bool isLeaving = false;
    bool isListedAsBusy = false;
    bool isListedAsDue = false;  ///< In the replicator's list of those that may have changes to report.

private:
    void SetHolder(PlayerId player);
    void HandOver(PlayerId next);
    /// Keeps the authority here for the next whole frame at least.
    void HoldOn(uint64_t firstWholeFrame);
    bool CaptureMotion();
    void Run(const wire::Call& call);
    void Notify(void (NetworkComponent::*callback)());

    bool announced = false, reportedAsHeld = false, staysWithHolder = false;
    uint8_t index;
    PlayerId holder;
    uint32_t unconfirmedCalls = 0;
    Replicator& session;
    std::optional<PlayerId> owedTo;
    std::optional<double> unsettledSince;
    ObjectState state;

public:
    wire::Term term;
    std::vector<NetworkId> nested;

private:
    NetworkId id;
    PlayerId inputAuthority;
    ObjectMotion motion;
    Ref<NetworkObject> object;
    NetworkComponents components;
    std::vector<wire::Call> earlyCalls;
    uint64_t heldThroughFrame = 0;
    double heldUntil = 0;  ///< Seconds of real time.
    wire::Stamp sentStamp = 0;
};

}  // namespace engine
