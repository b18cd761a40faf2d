/*
 * Runs one network session at a time and packs tick input for travel. Engine phases drive the
 * replicator's receive, tick, render and flush steps while a session is set; `Start` creates it
 * and waits frame by frame until it is synced. `Shutdown` and a lost link both end it through
 * `EndSession`, whose result decides whether `OnShutdown` is raised. Without a session, lookups
 * give empty answers, whereas spawning and registering throw.
 */
#include "engine/net/NetworkRunner.h"

#include "engine/net/client/Replicator.h"
#include "engine/scene/Engine.h"

namespace engine {

const std::any* TickInput::Find(std::type_index type) const {
    const auto found = records.find(type);
    return found == records.end() ? nullptr : &found->second;
}

std::string TickInput::Encode() const {
    wire::Bytes bytes;
    for (const auto& [key, record] : encoded) {
        // Lengths go before the contents, so keys and records may hold any byte, zero included. A
        // key of 3 bytes with a record of 8 is written as 3, the key, 8, the record.
        wire::AppendUnsigned(bytes, key.size());
        bytes.insert(bytes.end(), key.begin(), key.end());
        wire::AppendUnsigned(bytes, record.size());
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return {bytes.begin(), bytes.end()};
}

// The reverse of `Encode`. An empty text gives an empty map, and a key that occurs twice keeps its
// later record. A protocol error while reading becomes an `Error`, and nothing read so far is
// returned.
std::map<std::string, std::string, std::less<>> TickInput::Decode(std::string_view text) {
    std::map<std::string, std::string, std::less<>> decoded;
    wire::Reader in({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    try {
        while (!in.AtEnd()) {
            const wire::ByteView key = in.Take(in.Unsigned());
            const wire::ByteView record = in.Take(in.Unsigned());
            // The views point into `text`, so both are copied to let the map outlive it.
            decoded[std::string(key.begin(), key.end())] = std::string(record.begin(), record.end());
        }
    } catch (const wire::ProtocolError& error) {
        throw Error("Unreadable input: {}", error.what());
    }
    return decoded;
}

void NetworkRunner::Describe(Type<NetworkRunner>& type) {
    type.Field("providesInput", &NetworkRunner::providesInput);
    type.Operation("StartHost", &NetworkRunner::StartHost);
    type.Operation("StartClient", &NetworkRunner::StartClient);
    type.Operation("StartShared", &NetworkRunner::StartShared);
    type.Operation("Shutdown", &NetworkRunner::Shutdown);
}

void NetworkRunner::OnCreate() {
    const auto join = [this](Phase phase, void (Replicator::*step)()) {
        Engine::Current().On(phase, this, [this, step] {
            // The local shared pointer keeps the replicator alive through its own step, even if
            // something called from there shuts the runner down and clears `session`. Without a
            // session the phase does nothing.
            if (const Shared<Replicator> current = session) (*current.*step)();
        });
    };
    join(Phase::NetworkReceive, &Replicator::Receive);
    join(Phase::NetworkTicks, &Replicator::Tick);
    join(Phase::NetworkRender, &Replicator::Render);
    join(Phase::NetworkSend, &Replicator::Flush);
}

void NetworkRunner::OnDestroy() {
    Shutdown();
}

Task<bool> NetworkRunner::Start(SessionMode startMode, std::string name) {
    if (session) throw Error("The runner is in the session \"{}\" already", sessionName);
    mode = startMode;
    sessionName = std::move(name);
    try {
        session = std::make_shared<Replicator>(*this, mode, sessionName);
    } catch (const std::runtime_error& error) {
        // When the constructor throws, `session` is still empty, so this raises `OnConnectFailed`
        // without `OnShutdown`.
        OnLinkEnded(error.what());
    }
    // Remembers which session this call started. During the wait it may be shut down and another
    // one started; this task then gives false instead of reporting the other's success. Being
    // weak, the pointer does not keep an ended session alive.
    const std::weak_ptr<Replicator> started = session;
    const auto isCurrent = [&] { return session && session == started.lock(); };
    while (isCurrent() && !session->IsSynced()) co_await NextFrame();
    co_return isCurrent();
}

// True only for a call that ended a session itself. Callers use that to raise `OnShutdown` for a
// session that really was there, and not again on a second `Shutdown`.
bool NetworkRunner::EndSession() {
    if (!session || session->HasEnded()) return false;
    session->End();
    // Cleared only after `End` returns, so whatever `End` calls can still reach the session
    // through the runner.
    session.reset();
    return true;
}

void NetworkRunner::Shutdown() {
    if (EndSession()) Guarded(this, [this] { OnShutdown.Raise(); });
}

void NetworkRunner::OnLinkEnded(const std::string& reason) {
    // Read before `EndSession` clears the session, since it decides between a lost connection and
    // a failed join.
    const bool wasConnected = session && session->IsSynced();
    const bool hadSession = EndSession();
    if (wasConnected) {
        Log::Warning(this, "Disconnected from the session \"{}\": {}", sessionName, reason);
    } else {
        Log::Warning(this, "Could not join the session \"{}\": {}", sessionName, reason);
    }
    // Listeners learn the reason before the shutdown: losing a synced session raises
    // `OnDisconnected`, then `OnShutdown`. The events are raised after the session is cleared, so
    // a handler may start a new one.
    Guarded(this, [&] { (wasConnected ? OnDisconnected : OnConnectFailed).Raise(reason); });
    if (hadSession) Guarded(this, [this] { OnShutdown.Raise(); });
}

bool NetworkRunner::IsRunning() const {
    return session && session->HasJoined() && !session->HasEnded();
}

bool NetworkRunner::IsConnected() const {
    return mode != SessionMode::Single && IsRunning() && session->IsSynced();
}

PlayerId NetworkRunner::LocalPlayer() const {
    return session ? session->LocalPlayer() : PlayerId();
}

std::vector<PlayerId> NetworkRunner::ActivePlayers() const {
    if (!session) return {};
    return {session->Players().begin(), session->Players().end()};
}

double NetworkRunner::SimulationTime() const {
    return session ? session->SimulationTime() : 0;
}

double NetworkRunner::RoundTrip() const {
    return session ? session->RoundTrip() : 0;
}

void NetworkRunner::SendStream(wire::StreamGroup group, wire::ByteView payload) {
    if (const Shared<StreamChannel> channel = Streams())
        channel->SendStream({.group = group, .payload = {payload.begin(), payload.end()}});
}

// Null without a session and also for a session without a client or channel. The stream methods
// then drop what is sent and give no pieces.
Shared<StreamChannel> NetworkRunner::Streams() const {
    SessionClient* client = session ? session->Client() : nullptr;
    return client ? client->Streams() : nullptr;
}

void NetworkRunner::ListenToStreams(std::vector<wire::StreamGroup> groups) {
    if (SessionClient* client = session ? session->Client() : nullptr) client->ListenToStreams(std::move(groups));
}

std::vector<wire::StreamPiece> NetworkRunner::TakeStreamPieces() {
    const Shared<StreamChannel> channel = Streams();
    return channel ? channel->TakeStreamPieces() : std::vector<wire::StreamPiece>();
}

// Gives shared ownership rather than a reference, so the session outlives the call made on it even
// if that call leads to a shutdown.
Shared<Replicator> NetworkRunner::RunningSession() const {
    if (!IsRunning()) throw Error("The network runner is not running");
    return session;
}

Ref<NetworkObject> NetworkRunner::Spawn(const Shared<Template>& original, const SpawnOptions& options) {
    if (!original) throw Error("The template to spawn is not set");
    if (IsClient()) throw Error("A client spawns nothing; its host does");
    return RunningSession()->Spawn(*original, options);
}

void NetworkRunner::Despawn(Ref<NetworkObject> object) {
    // An object of another runner is ignored, because its id could belong to a different object in
    // this session.
    if (!IsRunning() || !object || object->Runner() != this) return;
    if (!object->HasStateAuthority()) return Log::Warning(object, "Cannot despawn without state authority");
    RunningSession()->Despawn(object->NetId());
}

void NetworkRunner::RegisterSceneObjects(const std::vector<Ref<NetworkObject>>& objects) {
    RunningSession()->RegisterSceneObjects(objects);
}

void NetworkRunner::SetPlayerObject(NetworkObject& object) {
    RunningSession()->SetPlayerObject(object.NetId());
}

Ref<NetworkObject> NetworkRunner::PlayerObject(PlayerId player) const {
    const Shared<Replica> replica = session ? session->PlayerObject(player) : nullptr;
    return replica ? replica->Bound() : nullptr;
}

Ref<NetworkObject> NetworkRunner::Find(NetworkId id) const {
    const Shared<Replica> replica = session ? session->Find(id) : nullptr;
    return replica ? replica->Bound() : nullptr;
}

// Works in two steps: the object's id finds the replica, then the index picks the component. For
// object 5 and index 2, replica 5 is asked for its component at 2; an unknown object gives null.
Ref<NetworkComponent> NetworkRunner::Find(NetworkComponentId id) const {
    const Shared<Replica> replica = session ? session->Find(id.object) : nullptr;
    return replica ? replica->ComponentAt(id.index) : nullptr;
}

}  // namespace engine
