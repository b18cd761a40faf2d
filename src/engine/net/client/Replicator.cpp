/*
 * Drives one peer's side of a session, frame by frame. `Receive` takes messages from the link and
 * applies them in order, `Tick` runs the due network ticks and sends motion, and `Flush` commits
 * writes and sends the outbox. Two lists carry work between these steps: `busy` for replicas with
 * something left to send, report or wait for, and `due` for those that may have changes to report,
 * each with a flag in the replica that prevents double entries. A callback may end the session, so
 * `ended` is tested again after callbacks.
 */
#include "engine/net/client/Replicator.h"

#include "engine/net/SessionAccess.h"
#include "engine/net/link/SimulatedLink.h"
#include "engine/net/service/SessionService.h"

namespace engine {
namespace {

constexpr double TickLength = 1.0 / NetworkTickRate;
/// After a longer frame the missed ticks are dropped.
constexpr int MostTicksPerFrame = 12;
/// Change callbacks that keep writing go on in the next frame.
constexpr int MostReportRounds = 8;

template <class... Kind>
bool Is(const wire::Message& message) {
    return (std::holds_alternative<Kind>(message) || ...);
}

}  // namespace

// The order of the members matters: `service` is built on `gate`, and `link` passes connections to
// `service`, so it is built last and destroyed first.
struct Replicator::EmbeddedService {
    OpenGate gate;
    SessionService service{gate};
    SimulatedLink link{[] { return 0.0; }, [this](auto connection) { service.Accept(std::move(connection)); }};
};

Replicator::Replicator(NetworkRunner& runner, SessionMode mode, const std::string& name) : runner(runner) {
    if (mode == SessionMode::Single) {
        embedded = std::make_unique<EmbeddedService>();
        embedded->service.TrustClients();
        client = std::make_unique<SessionClient>(embedded->link.Dial(), wire::Join{}, Time::RealNow());
        client->WaitForEver();
        return;
    }
    const SessionAccess& access = Service<SessionAccess>();
    if (!access.dialer) throw Error("no session server is configured");
    const wire::Join join{.session = name, .token = access.token(), .guestId = access.guestId};
    client = std::make_unique<SessionClient>(access.dialer->Dial(), join, Time::RealNow());
}

// Defined here because destroying the `embedded` pointer needs the complete type, which this file
// defines.
Replicator::~Replicator() = default;

void Replicator::Exchange() {
    if (embedded) embedded->service.Update(Time::RealNow());
    client->Update(Time::RealNow());
    // Time does not run backwards: if the client's estimate falls from 20.3 to 20.1, 20.3 stays.
    // Before the welcome there is no estimate to use.
    sessionTime = std::max(sessionTime, joined ? client->SessionTime(Time::RealNow()) : 0);
}

void Replicator::Receive() {
    ReportChanges();
    if (ended) return;
    Exchange();
    const bool wasSynced = synced;
    try {
        HandleInbox();
    } catch (const wire::ProtocolError& error) {
        return runner.OnLinkEnded(fmt::format("the server sent a faulty message: {}", error.what()));
    }
    AnnounceArrived();
    ReportChanges();
    ForEachBusy(&Replica::KeepTime);
    ReportChanges();
    // In the frame of the join, messages after `Synced` are still in the inbox, so a failed link
    // is reported a frame later, when they have been read.
    if (!ended && synced == wasSynced && client->Failure()) runner.OnLinkEnded(std::string(*client->Failure()));
}

void Replicator::HandleInbox() {
    // What the session held at the join is spawned in one go, so that its objects can find each other.
    if (!synced && std::ranges::none_of(client->Inbox(), Is<wire::Synced>)) return;
    // The frame of the join ends its reading there, and sees the session as it was then.
    for (const bool wasSynced = synced; !ended && synced == wasSynced && !client->Inbox().empty();) {
        // Moved out and popped before handling, because a callback may lead to `End`, which
        // destroys the client together with its inbox.
        wire::Message message = std::move(client->Inbox().front());
        client->Inbox().pop_front();
        Handle(message);
    }
}

void Replicator::Handle(wire::Message& message) {
    // A run of spawns, or of writes to different objects, takes effect as a whole before any callback sees it.
    if (!Is<wire::Spawn, wire::PlayerObject, wire::Pose>(message)) {
        const auto* write = std::get_if<wire::Write>(&message);
        const Shared<Replica> written = write ? Find(write->id) : nullptr;
        AnnounceArrived();
        // A second write to an object whose first is unreported forces a report in between, so
        // that callbacks see both values. Any message other than a write forces one too.
        if (!write || (written && written->HasUnreportedChanges())) ReportChanges();
    }
    if (!ended) std::visit([this](auto& body) { On(body); }, message);
}

template <class Other>
void Replicator::On(Other& message) {
    // Messages that `Replica` has a handler for are passed on by id, and dropped if the id is
    // unknown. A kind with neither a handler there nor an overload here breaks the protocol.
    if constexpr (requires(Replica& replica) { replica.On(message); }) {
        if (const Shared<Replica> replica = Find(message.id)) replica->On(message);
    } else {
        throw wire::ProtocolError("unexpected message");
    }
}

void Replicator::On(wire::Welcome& welcome) {
    if (joined || !welcome.player) throw wire::ProtocolError("unexpected welcome");
    joined = true;
    localPlayer = welcome.player;
    // Whether each replica counts as held here depends on who the local player is.
    for (const Ref<Replica>& replica : busy)
        if (replica && !std::exchange(replica->isListedAsDue, true)) due.emplace_back(replica);
    idBlock = welcome.idBlock;
    players = {welcome.players.begin(), welcome.players.end()};
    simulationTime = sessionTime = std::max(0.0, client->SessionTime(Time::RealNow()));
}

void Replicator::On(wire::Synced&) {
    if (std::exchange(synced, true)) throw wire::ProtocolError("unexpected message");
    if (!embedded) Guarded(&runner, [&] { runner.OnConnected.Raise(); });
    for (const PlayerId player : players)
        if (!ended) Guarded(&runner, [&] { runner.OnPlayerJoined.Raise(player); });
}

void Replicator::On(wire::PlayerJoined& joiner) {
    // A player already in the set, for example from the welcome, is not announced twice.
    if (players.insert(joiner.player).second) Guarded(&runner, [&] { runner.OnPlayerJoined.Raise(joiner.player); });
}

void Replicator::On(wire::PlayerLeft& leaver) {
    if (leaver.player == localPlayer || !players.erase(leaver.player)) throw wire::ProtocolError("unknown player");
    if (const auto owned = playerObjects.extract(leaver.player)) Remove(owned.mapped());
    for (const auto& [id, replica] : replicas) replica->OnPlayerLeft(leaver.player);
    // Raised last, when the player's own object is removed and its holds and input authority are
    // cleared, so handlers see the finished state.
    if (!ended) Guarded(&runner, [&] { runner.OnPlayerLeft.Raise(leaver.player); });
}

void Replicator::On(wire::PlayerObject& claim) {
    playerObjects[claim.player] = claim.id;
}

void Replicator::On(wire::Call& call) {
    if (const Shared<Replica> replica = Find(call.component.object)) replica->On(call);
}

void Replicator::Tick() {
    if (!synced || ended) return;
    steps.AdmitNew();
    // After a stall of 100 tick lengths only 12 are made up for; the rest is forgotten.
    untickedTime = std::min(untickedTime + Time::RealDelta(), MostTicksPerFrame * TickLength);
    // The slack keeps frames as long as a tick from getting none and then two by rounding.
    for (; untickedTime > TickLength * 0.99 && !ended; untickedTime -= TickLength) {
        tickedInFrame = true;
        // Ticks made up for in one frame are spread over the time they missed: with 2.5 tick
        // lengths waiting, two ticks run, at 1.5 and 0.5 lengths before `sessionTime`. The maximum
        // keeps the time from going back.
        simulationTime = std::max(simulationTime, sessionTime - (untickedTime - TickLength));
        if (runner.providesInput) Guarded(&runner, [&] { runner.OnInput.Raise(input); });
        steps.Tick();
        input = {};
    }
    ReportChanges();
    if (!tickedInFrame || ended) return;
    std::erase_if(movers, [](const Ref<Replica>& replica) { return !replica; });
    for (const Ref<Replica>& replica : movers) replica->SendMotion();
    client->Flush();
}

void Replicator::Render() {
    steps.Render();
}

void Replicator::Flush() {
    if (ended) return;
    // Writes are committed only in frames that had a tick; in others, just what is already in the
    // outbox goes out.
    if (std::exchange(tickedInFrame, false)) ForEachBusy(&Replica::Commit);
    SendOutbox();
    // The predicate also stores its answer in the flag. Without that, a replica taken off the list
    // could not be listed again by `MarkBusy`.
    std::erase_if(
        busy, [](const Ref<Replica>& replica) { return !replica || !(replica->isListedAsBusy = replica->IsBusy()); });
}

void Replicator::SendOutbox() {
    for (auto& entry : std::exchange(outbox, {})) {
        auto* spawn = std::get_if<UnsentSpawn>(&entry);
        if (!spawn) {
            client->Send(std::get<wire::Message>(entry));
            continue;
        }
        // Place and first state are read at sending, so changes made since the spawn are included.
        // If the object is gone, the place already in the message stays.
        if (const Ref<NetworkObject> root = spawn->parts[0]->Bound())
            SetPlace(spawn->message, root->Owner().WorldPose());
        for (const Shared<Replica>& part : spawn->parts) spawn->message.parts.push_back(part->FirstState());
        client->Send(spawn->message);
    }
    client->Flush();
}

void Replicator::SetPlace(wire::Spawn& spawn, const Pose& pose) {
    spawn.position = {pose.position.x, pose.position.y, pose.position.z};
    spawn.rotation = {pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w};
}

void Replicator::End() {
    // The last writes and poses must leave while the client still exists.
    CommitAndSettle();
    SendOutbox();
    client.reset();
    // Set before the removals, so that `Send` drops what despawn callbacks try to send. The loop
    // starts from the front each time, as a callback may remove further replicas.
    ended = true;
    while (!replicas.empty()) Remove(replicas.begin()->first);
}

void Replicator::Send(wire::Message message) {
    if (!ended) outbox.emplace_back(std::move(message));
}

void Replicator::SendDatagram(const wire::Message& message) {
    // Goes straight to the client, past the outbox, so it may overtake queued messages. It must
    // not be called after `End`, when the client is null.
    client->Send(message, Lane::Datagram);
}

void Replicator::CommitAndSettle() {
    ForEachBusy(&Replica::CommitAndSettle);
}

void Replicator::MarkBusy(Replica& replica) {
    if (!std::exchange(replica.isListedAsBusy, true)) busy.emplace_back(replica);
    if (!std::exchange(replica.isListedAsDue, true)) due.emplace_back(replica);
}

void Replicator::ForEachBusy(void (Replica::*action)()) {
    // An action may append to `busy` through `MarkBusy` and move its storage, hence the index; the
    // fixed count leaves new entries to a later pass.
    for (size_t i = 0, count = busy.size(); i < count; ++i) {
        if (Replica* replica = busy[i].Get()) {
            // Keeps the replica alive if a callback within the action removes it from the session.
            const Shared<Object> alive = replica->shared_from_this();
            (replica->*action)();
        }
    }
}

void Replicator::ReportChanges() {
    // A callback may change another replica: one listed later is reported in this round, an earlier one in the next.
    for (int round = 0; round < MostReportRounds && !due.empty(); ++round) {
        for (size_t i = 0, count = due.size(); i < count; ++i) {
            Replica* replica = due[i].Get();
            if (!replica || !replica->HasUnreportedChanges()) continue;
            const Shared<Object> alive = replica->shared_from_this();
            replica->ReportChanges();
        }
        // Replicas that still have changes after the last round stay in `due` for the next call.
        std::erase_if(due, [](const Ref<Replica>& replica) {
            return !replica || !(replica->isListedAsDue = replica->HasUnreportedChanges());
        });
    }
}

}  // namespace engine
