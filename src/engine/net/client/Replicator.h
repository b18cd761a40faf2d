#pragma once

#include <set>

#include "engine/net/NetworkRunner.h"
#include "engine/net/client/NetworkSteps.h"
#include "engine/net/client/Replica.h"
#include "engine/net/client/SessionClient.h"

namespace engine {

/// A runner's part in one session. Any callback may end the session, so callers keep a share of it while they are in
/// it.
class Replicator {
public:
    /// Throws if there is no way to a service.
    Replicator(NetworkRunner& runner, SessionMode mode, const std::string& name);
    ~Replicator();

    // The frame.
    void Receive();
    void Tick();
    void Render();
    void Flush();
    /// Sends what is left, closes the link and despawns everything here.
    void End();

    bool HasJoined() const { return joined; }
    bool HasEnded() const { return ended; }
    /// Every object that the session held at the join has been spawned.
    bool IsSynced() const { return synced; }

    NetworkRunner& Runner() const { return runner; }
    NetworkSteps& Steps() { return steps; }
    PlayerId LocalPlayer() const { return localPlayer; }
    const std::set<PlayerId>& Players() const { return players; }
    bool HasPlayer(PlayerId player) const { return players.contains(player); }
    double SessionTime() const { return sessionTime; }
    double SimulationTime() const { return simulationTime; }
    double RoundTrip() const { return client ? client->RoundTrip() : 0; }
    /// Null before the start and after the end.
    SessionClient* Client() const { return ended ? nullptr : client.get(); }
    /// Empty outside a tick.
    const TickInput& Input() const { return input; }

    Shared<Replica> Find(NetworkId id) const;
    Shared<Replica> PlayerObject(PlayerId player) const;

    Ref<NetworkObject> Spawn(const Template& original, const SpawnOptions& options);
    void Despawn(NetworkId id);
    void RegisterSceneObjects(const std::vector<Ref<NetworkObject>>& objects);
    void SetPlayerObject(NetworkId id);

    // For the replicas.
    /// Leaves at the frame's end, in order.
    void Send(wire::Message message);
    void SendDatagram(const wire::Message& message);
    void CommitAndSettle();
    void MarkBusy(Replica& replica);
    void AddMover(Replica& replica) { movers.emplace_back(replica); }

private:
    struct EmbeddedService;

    /// A spawn keeps its place among the frame's messages, but takes its state at the frame's end.
    struct UnsentSpawn {
        wire::Spawn message;
        std::vector<Shared<Replica>> parts;
    };

    // Replicator.cpp: the frame and the messages.
    void Exchange();
    void HandleInbox();
    void Handle(wire::Message& message);
    void On(wire::Welcome& welcome);
    void On(wire::Synced&);
    void On(wire::PlayerJoined& joiner);
    void On(wire::PlayerLeft& leaver);
    void On(wire::PlayerObject& claim);
    void On(wire::Call& call);
    template <class Other>
    void On(Other& message);
    void ReportChanges();
    void SendOutbox();
    static void SetPlace(wire::Spawn& spawn, const Pose& pose);
    void ForEachBusy(void (Replica::*action)());

    // ReplicatorObjects.cpp: how objects come and go.
    void On(wire::Spawn& spawn);
    void On(wire::Despawn& despawn) { Remove(despawn.id); }
    void On(wire::SceneObjectGone& gone);
    std::vector<Shared<Replica>> AddReplicas(const std::vector<wire::SpawnPart>& parts);
    void InstantiateArrived(const wire::Spawn& spawn, const std::vector<Shared<Replica>>& parts);
    void BindSceneObject(const Shared<Replica>& replica, NetworkObject& object);
    void TakeSceneObjectsAtOnce();
    void AnnounceArrived();
    void Remove(NetworkId id);
    NetworkId NewId();

    NetworkRunner& runner;
    std::unique_ptr<EmbeddedService> embedded;
    std::unique_ptr<SessionClient> client;
    bool joined = false, synced = false, ended = false;

    PlayerId localPlayer;
    std::set<PlayerId> players;
    std::map<PlayerId, NetworkId> playerObjects;
    uint32_t idBlock = 0, spawnCount = 0;

    std::map<NetworkId, Shared<Replica>> replicas;
    std::map<wire::SceneKey, NetworkId> sceneIds;
    std::map<wire::SceneKey, Ref<NetworkObject>> registering;
    std::vector<Shared<Replica>> arrived;  ///< Bound, and waiting for their spawned callbacks.
    std::vector<Ref<Replica>> busy, movers;
    std::vector<Ref<Replica>> due;  ///< Busy, and changed since their last report: a report visits only these.
    std::vector<std::variant<wire::Message, UnsentSpawn>> outbox;

    NetworkSteps steps;
    TickInput input;
    double sessionTime = 0, simulationTime = 0;  ///< Seconds since the session began.
    double untickedTime = 0;                     ///< Seconds of real time not yet stepped.
    bool tickedInFrame = false;
};

}  // namespace engine
