/*
 * Takes packets from client connections, checks and meters them, and hands the messages to the
 * session that each client joined. Update serves the clients one after another: Serve reads
 * packets, Handle decodes them, and a client's first message must be a Join, which asks the
 * gatekeeper and finds or creates the room. A ProtocolError that reaches Update drops that client
 * alone. Stream pieces bypass the session and go straight to other clients of the room. Dropped
 * clients stay in the list until all have been served, so loops over it must check their flag.
 */
#include "engine/net/service/SessionService.h"

#include <fmt/format.h>

#include <set>

#include "engine/net/service/Allowance.h"
#include "engine/net/service/Session.h"
#include "engine/net/wire/Streams.h"

namespace engine {
namespace {

// Seconds from the first time a client is served until it must have joined.
constexpr double JoinTimeLimit = 10;
/// One client gets only so much of an update, so that the others have their turn.
constexpr size_t BytesPerTurn = 256 * 1024;
constexpr size_t PacketsPerTurn = 256;
constexpr size_t MaxJoinBytes = 4 * wire::MaxNameBytes;
constexpr double Megabyte = 1024 * 1024;

/// Keeps a client's text from forging log lines or steering the terminal.
std::string Printable(std::string text) {
    // Bytes from 0x80 up pass, so UTF-8 text stays whole. A line break between "a" and "b" is
    // logged as "a?b".
    std::ranges::replace_if(text, [](unsigned char c) { return c < 0x20 || c == 0x7f; }, '?');
    return text;
}

}  // namespace

struct SessionService::Room {
    std::string name;
    Session session;
};

struct SessionService::Client {
    explicit Client(std::unique_ptr<Connection> link) : connection(std::move(link)), member(*connection) {}

    std::string Describe() const {
        return user.empty() ? member.id.ToString() : fmt::format("{} ({})", member.id.ToString(), user);
    }

    // Must be declared before `member`, which is built from it and has to be destroyed first.
    std::unique_ptr<Connection> connection;
    Member member;
    // Null until the session has accepted the member.
    Room* room = nullptr;
    std::string user;
    std::set<wire::StreamGroup> listening;
    std::optional<double> heardAt;  ///< Before the join: when the connection was made.
    bool dropped = false;
    Allowance bytes{2 * Megabyte, 48 * Megabyte};
    Allowance messages{40'000, 200'000};
    Allowance calls{1'000, 10'000};
};

SessionService::SessionService(Gatekeeper& gatekeeper, Logger log)
    : gatekeeper(gatekeeper), log(log ? std::move(log) : [](const std::string&) {}) {}

SessionService::~SessionService() {
    // Dismiss is enough here: the sessions end as well, so no member has to be removed from one.
    for (const auto& client : clients) Dismiss(*client, "the server is shutting down");
}

void SessionService::Accept(std::unique_ptr<Connection> connection) {
    clients.push_back(std::make_unique<Client>(std::move(connection)));
}

size_t SessionService::SessionCount() const {
    return rooms.size();
}

void SessionService::Update(double now) {
    for (const auto& client : clients) {
        try {
            Serve(*client, now);
        } catch (const wire::ProtocolError& error) {
            Drop(*client, error.what(), now);
        }
        // An empty session ends before the next client can join it and find its remains.
        if (client->dropped) std::erase_if(rooms, [](const auto& entry) { return entry.second->session.IsEmpty(); });
    }
    std::erase_if(clients, [](const auto& client) { return client->dropped; });
    // Sessions are updated only after every client has had its turn, with the dropped members
    // already removed.
    for (const auto& [key, room] : rooms) room->session.Update(now);
}

void SessionService::Serve(Client& client, double now) {
    if (!client.heardAt) client.heardAt = now;
    for (size_t packets = 0, bytes = 0; !client.dropped; ++packets) {
        // Checked before Receive, so the last packet may overshoot the byte limit. The checks
        // after the loop then wait for an update in which the connection runs dry.
        if (!trusting && (packets >= PacketsPerTurn || bytes >= BytesPerTurn)) return;
        const std::optional<Packet> packet = client.connection->Receive();
        if (!packet) break;
        bytes += packet->bytes.size();
        Handle(client, *packet, now);
    }
    if (client.dropped) return;
    // Asked only when nothing is left to receive, so packets that came in before a failure are
    // still handled.
    if (const auto failure = client.connection->Failure())
        Drop(client, *failure, now);
    else if (!trusting && now - *client.heardAt > (client.room ? wire::SilenceLimit : JoinTimeLimit))
        Drop(client, "the connection timed out", now);
    else if (client.room && client.room->session.IsTooFarBehind(client.member))
        Drop(client, "the connection is too slow for this session", now);
}

void SessionService::Handle(Client& client, const Packet& packet, double now) {
    const auto spend = [&](Allowance& allowance, size_t amount) {
        if (!allowance.Spend(double(amount), now) && !trusting) throw wire::ProtocolError("too many messages");
    };
    if (packet.bytes.size() > (client.room ? MaxReliableBytes : MaxJoinBytes))
        throw wire::ProtocolError("message is too large");
    spend(client.bytes, packet.bytes.size());
    if (client.room && wire::IsStreamPacket(packet.bytes)) {
        spend(client.messages, 1);
        client.heardAt = now;
        return HandleStream(client, packet);
    }
    std::vector<wire::Message> messages = wire::DecodePacket(packet.bytes);
    // The extra one makes even a packet without messages cost something; one with three messages
    // costs 4.
    spend(client.messages, messages.size() + 1);

    // The room is looked at afresh for each message, so those that follow a Join in the same
    // packet already go to the session.
    for (wire::Message& message : messages) {
        if (client.room) {
            if (std::holds_alternative<wire::Call>(message)) spend(client.calls, 1);
            client.heardAt = now;
            client.room->session.Handle(client.member, message, packet.lane, now);
            continue;
        }
        const auto* join = std::get_if<wire::Join>(&message);
        if (!join || packet.lane != Lane::Reliable) throw wire::ProtocolError("message before joining");
        if (join->version != wire::ProtocolVersion)
            throw wire::ProtocolError("the application and the server are of different versions");
        Join(client, {join->token, join->guestId, join->session}, now);
        // After a refusal the room is still null, and the next message would throw and drop the
        // client a second time.
        if (client.dropped) return;
    }
}

void SessionService::HandleStream(Client& client, const Packet& packet) {
    if (packet.lane == Lane::Reliable) {
        const std::vector<wire::StreamGroup> groups = wire::DecodeListen(packet.bytes);
        // Each list replaces the previous one whole, so a client leaves a group by sending a list
        // without it.
        client.listening = {groups.begin(), groups.end()};
        return;
    }
    // A datagram may have been damaged on the way; it is dropped rather than the client.
    if (wire::StreamKindOf(packet.bytes) != wire::StreamKind::Piece) return;
    wire::StreamPiece piece;
    try {
        piece = wire::DecodeStreamPiece(packet.bytes);
    } catch (const wire::ProtocolError&) {
        return;
    }
    // Receivers learn the sender from the service, whatever the piece itself said.
    piece.sender = client.member.id;
    const wire::Bytes forwarded = wire::EncodeStreamPiece(piece);
    for (const auto& other : clients) {
        // A slow member simply misses the piece; nothing is kept for it.
        if (other.get() == &client || other->room != client.room || other->dropped || other->member.IsSlow()) continue;
        if (piece.group == 0 || other->listening.contains(piece.group))
            other->connection->Send(Lane::Datagram, forwarded);
    }
}

void SessionService::Join(Client& client, const JoinRequest& request, double now) {
    Admission admission;
    try {
        admission = gatekeeper.Admit(request);
    } catch (const std::exception& error) {
        // The details go to the log alone; the client gets the general text below.
        log(fmt::format("Could not check a client's token: {}", error.what()));
        admission.refusal = "the server could not check your access";
    }
    if (admission.refusal) return Drop(client, *admission.refusal, now);

    // The realm is part of the key, so two realms can each have a session "lobby". The key holds
    // the name as requested; only the room's own name, used for the log, goes through Printable.
    std::unique_ptr<Room>& room = rooms[{admission.realm, request.session}];
    if (!room) room = std::make_unique<Room>(Printable(request.session), Session(now));
    // Add throws when the session is full. The room is set only afterwards, so that Drop does not
    // remove a member that was never added.
    room->session.Add(client.member, now);
    client.room = room.get();
    client.user = Printable(admission.user);
    client.heardAt = now;
    log(fmt::format("{} joined session \"{}\"", client.Describe(), room->name));
}

void SessionService::Drop(Client& client, const std::string& reason, double now) {
    // The room outlives this call even if it is now empty, because Dismiss still reads its name;
    // Update erases it afterwards.
    if (client.room) client.room->session.Remove(client.member, now);
    Dismiss(client, reason);
}

void SessionService::Dismiss(Client& client, const std::string& reason) {
    if (client.room) {
        log(fmt::format("{} left session \"{}\": {}", client.Describe(), client.room->name, reason));
    } else {
        log(fmt::format("A client did not join: {}", reason));
    }
    client.member.Send(wire::Goodbye{reason.substr(0, wire::MaxNameBytes)});
    // The client is destroyed at the end of Update or with the service, so the farewell has to
    // leave now.
    client.member.Flush();
    client.dropped = true;
}

}  // namespace engine
