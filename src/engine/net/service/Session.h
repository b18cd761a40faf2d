#pragma once

#include "engine/net/service/Member.h"
#include "engine/net/service/SharedObject.h"

namespace engine {

/// One session in the service: its members, its objects and who holds them.
class Session {
public:
    /// Seconds that a holder has to answer a request before it loses the object anyway.
    static constexpr double HandOverLimit = 4;

    explicit Session(double now) : startedAt(now), now(now) {}

    /// The member must stay alive until it is removed. Throws ProtocolError when the session is full.
    void Add(Member& member, double time);
    void Remove(Member& member, double time);
    bool IsEmpty() const { return members.empty(); }
    bool IsTooFarBehind(const Member& member) const;

    /// Throws ProtocolError for what no honest client sends. What is merely out of date is ignored.
    void Handle(Member& sender, wire::Message& message, Lane lane, double time);

    void Update(double time);

private:
    // Session.cpp: members and the life of objects.
    void On(Member& sender, wire::Spawn& spawn);
    void On(Member& sender, wire::Despawn& despawn);
    void On(Member& sender, wire::PlayerObject& claim);
    void On(Member& sender, wire::InputAuthority& assignment);
    template <class Other>
    void On(Member&, Other&) {
        throw wire::ProtocolError("unexpected message");
    }
    uint32_t FreeIdBlock();
    void CheckSpawn(const Member& sender, const wire::Spawn& spawn) const;
    wire::Spawn SpawnMessage(const SharedObject& root) const;
    void Erase(NetworkId id);
    void Charge(PlayerId player, size_t bytes);
    void Refund(PlayerId player, size_t bytes);

    // SessionAuthority.cpp: handing over, and calls.
    void On(Member& sender, wire::Request& request);
    void On(Member& sender, wire::Release& release);
    void On(Member& sender, wire::Call& call);
    void On(Member& sender, wire::CallsHandled& handled);
    void Negotiate(SharedObject& object);
    void PassOn(SharedObject& object);
    void CutOffSilentHolders();
    void SendKeptCalls(SharedObject& object);
    void ForgetCalls(SharedObject& object, size_t count);

    // SessionState.cpp: properties and poses.
    void On(Member& sender, wire::Write& write);
    void OnPose(Member& sender, wire::Pose& pose, Lane lane);
    void SettlePose(SharedObject& object);
    void SendMovedPoses();
    void CatchUp(Member& member, NetworkId id);
    void CatchUp(Member& member);

    SharedObject* Find(NetworkId id);
    /// The object, if `sender` holds it in that term.
    SharedObject* FindHeld(const Member& sender, NetworkId id, wire::Term term);
    Member* FindMember(PlayerId id);
    void Broadcast(const wire::Message& message, PlayerId except = {});
    uint64_t Milliseconds() const { return uint64_t((now - startedAt) * 1000); }

    double startedAt;              ///< Seconds of the service's clock, like `now`.
    double now;                    ///< Seconds.
    std::vector<Member*> members;  ///< In join order.
    uint32_t lastPlayer = 0;
    uint32_t lastIdBlock = 0;
    uint32_t lastSceneId = 0;
    uint64_t spawnCount = 0;
    size_t storedBytes = 0;
    std::map<NetworkId, SharedObject> objects;
    std::map<wire::SceneKey, NetworkId> sceneObjects;  ///< Despawned ones too.
    std::map<NetworkId, double> handOverDeadlines;
    std::vector<NetworkId> moved;
};

}  // namespace engine
