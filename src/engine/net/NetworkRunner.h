#pragma once

#include "engine/net/NetworkComponent.h"
#include "engine/net/wire/Streams.h"
#include "engine/scene/content/Template.h"

namespace engine {

class Replicator;
class StreamChannel;

enum class SessionMode {
    Single = 1,  ///< Alone, without a server. Everything works as in a shared session.
    Shared = 2,  ///< Through `SessionAccess`; every peer spawns and holds what it needs.
    /// Through `SessionAccess`, as the session's server: it spawns the players' objects, with input authority for each
    /// player, and holds them; each player's input reaches it through the object's `NetworkInput`.
    Host = 3,
    /// Through `SessionAccess`, as a client of the session's host: it hands in its input and spawns nothing.
    Client = 4,
};

/// The records that a peer hands in for one tick, at most one of each type. A record that is trivially copyable can
/// also travel to the holder of an object that this peer steers (see `NetworkInput`); others stay on this peer.
class TickInput {
public:
    template <class Record>
    void Set(Record record) {
        if constexpr (std::is_trivially_copyable_v<Record>) {
            std::string& bytes = encoded[typeid(Record).name()];
            bytes.assign(reinterpret_cast<const char*>(&record), sizeof(Record));
        }
        records[typeid(Record)] = std::move(record);
    }
    const std::any* Find(std::type_index type) const;

    /// The records that can travel, as one text; empty if there are none.
    std::string Encode() const;
    /// Reads what `Encode` gave on a peer of the same program. Throws an `Error` for anything else.
    static std::map<std::string, std::string, std::less<>> Decode(std::string_view text);

private:
    std::unordered_map<std::type_index, std::any> records;
    std::map<std::string, std::string, std::less<>> encoded;
};

struct SpawnOptions {
    std::optional<Pose> pose;  ///< In world space. Otherwise the template's.
    PlayerId inputAuthority;
    /// Runs after the creation steps and before the spawned callbacks. Networked properties can be used.
    std::function<void(NetworkObject&)> beforeSpawned;
};

/// Takes part in one session at a time. Destroying it shuts the session down.
class NetworkRunner final : public Component {
public:
    static void Describe(Type<NetworkRunner>& type);

    static constexpr float tickLength = 1.f / NetworkTickRate;  ///< Seconds.

    /// Joins the session of that name, which begins with its first member and ends with its last. Gives false if that
    /// failed (see `OnConnectFailed`) or the runner was shut down first. Throws if it has a session already.
    Task<bool> Start(SessionMode mode, std::string sessionName);
    /// `Start` for a scene's events, such as a button's, which do not wait for the result.
    void StartHost(std::string name) { Start(SessionMode::Host, std::move(name)); }
    void StartClient(std::string name) { Start(SessionMode::Client, std::move(name)); }
    void StartShared(std::string name) { Start(SessionMode::Shared, std::move(name)); }
    /// Leaves the session and despawns everything here. Does nothing without a session.
    void Shutdown();

    /// It has joined, in either mode.
    bool IsRunning() const;
    /// It has joined a shared session, and has spawned everything that the session held then.
    bool IsConnected() const;
    /// Of the current or last session.
    SessionMode Mode() const { return mode; }
    /// Alone, or the host of a session of host and clients: the one that spawns the players' objects.
    bool IsServer() const { return mode == SessionMode::Single || mode == SessionMode::Host; }
    bool IsClient() const { return mode == SessionMode::Client; }
    const std::string& SessionName() const { return sessionName; }

    PlayerId LocalPlayer() const;
    /// In ascending order. For the whole frame in which the runner connects, exactly those who joined before it, and
    /// itself.
    std::vector<PlayerId> ActivePlayers() const;
    int PlayerCount() const { return int(ActivePlayers().size()); }
    /// Seconds since the session began, as of the latest tick; nearly the same on all peers.
    double SimulationTime() const;
    /// Seconds to the service and back.
    double RoundTrip() const;

    /// Makes an object on all peers from a template that has a file of its own and a `NetworkObject` at its top. When
    /// this returns the spawned callbacks have run and this peer holds the state authority. What is written until the
    /// frame ends belongs to the first state. Throws unless the runner is running, and on a client.
    Ref<NetworkObject> Spawn(const Shared<Template>& original, const SpawnOptions& options = {});
    /// Destroys the object, and those nested in it, on all peers. Without state authority it only logs a warning.
    void Despawn(Ref<NetworkObject> object);
    /// Spawns objects of a loaded scene: at once those that the session knows and all in single mode, the others a
    /// round trip later. The first peer to register one holds it. Throws unless the runner is running.
    void RegisterSceneObjects(const std::vector<Ref<NetworkObject>>& objects);

    /// Names an object that this peer has spawned and still holds as its player's. It stays with the player, and is
    /// despawned when they leave. Throws for any other object.
    void SetPlayerObject(NetworkObject& object);
    Ref<NetworkObject> PlayerObject(PlayerId player) const;

    // Empty for what is not spawned here.
    Ref<NetworkObject> Find(NetworkId id) const;
    Ref<NetworkComponent> Find(NetworkComponentId id) const;

    /// Streams such as voice share the session's connection and its encryption. A piece reaches the other members who
    /// listen to its group, and all of them for group 0; it may be lost, doubled or reordered. Without a session
    /// nothing is sent.
    void SendStream(wire::StreamGroup group, wire::ByteView payload);
    /// The groups heard from now on, in the current session only.
    void ListenToStreams(std::vector<wire::StreamGroup> groups);
    /// What arrived since the last call, oldest first, with the senders filled in.
    std::vector<wire::StreamPiece> TakeStreamPieces();
    /// The same streams for a thread of their own, which sends and takes pieces at its own pace rather than once a
    /// frame. Null without a session; once the session ends it carries nothing.
    Shared<StreamChannel> Streams() const;

    /// Whether `OnInput` is raised.
    bool providesInput = false;
    /// How many players a session is laid out for, e.g. for the places where their objects appear. Nothing limits
    /// the players to it.
    int defaultPlayers = 10;

    Event<> OnConnected;
    /// With the reason, in words for a user. It is also logged.
    Event<const std::string&> OnConnectFailed;
    /// The link died or the service ended it; not raised by `Shutdown`. The runner has shut down already.
    Event<const std::string&> OnDisconnected;
    Event<> OnShutdown;
    /// Also for those who were there before, and for the local player.
    Event<PlayerId> OnPlayerJoined;
    /// Their player object is gone and their other objects have no holder.
    Event<PlayerId> OnPlayerLeft;
    /// Before every tick.
    Event<TickInput&> OnInput;

private:
    friend class Replicator;

    void OnCreate() override;
    void OnDestroy() override;
    void OnLinkEnded(const std::string& reason);
    /// False if there was none to end.
    bool EndSession();
    Shared<Replicator> RunningSession() const;

    Shared<Replicator> session;
    SessionMode mode = SessionMode::Single;
    std::string sessionName;
};

}  // namespace engine
