/*
 * Lets two threads share one connection by sorting arrivals into two queues, one for stream pieces
 * and one for the session. Whichever reader comes first empties the link under the mutex and sets
 * aside what the other wants. Closing drops the link and the pieces, but packets already sorted
 * for the session can still be received.
 */
#include "engine/net/link/StreamChannel.h"

namespace engine {
namespace {

constexpr size_t MaxWaitingStreamPieces = 1024;

}  // namespace

StreamChannel::StreamChannel(std::unique_ptr<Connection> link) : link(std::move(link)) {}

void StreamChannel::Send(Lane lane, wire::ByteView packet) {
    const std::scoped_lock lock(mutex);
    if (link) link->Send(lane, packet);
}

std::optional<Packet> StreamChannel::Receive() {
    const std::scoped_lock lock(mutex);
    TakeIn();
    if (forSession.empty()) return std::nullopt;
    Packet packet = std::move(forSession.front());
    forSession.pop_front();
    return packet;
}

size_t StreamChannel::Backlog() const {
    const std::scoped_lock lock(mutex);
    return link ? link->Backlog() : 0;
}

std::optional<std::string> StreamChannel::Failure() const {
    const std::scoped_lock lock(mutex);
    return link ? link->Failure() : std::optional<std::string>("the connection was closed");
}

void StreamChannel::SendStream(const wire::StreamPiece& piece) {
    const std::scoped_lock lock(mutex);
    if (link && streamsOpen) link->Send(Lane::Datagram, wire::EncodeStreamPiece(piece));
}

std::vector<wire::StreamPiece> StreamChannel::TakeStreamPieces() {
    const std::scoped_lock lock(mutex);
    TakeIn();
    std::vector<wire::StreamPiece> taken(std::make_move_iterator(pieces.begin()),
                                         std::make_move_iterator(pieces.end()));
    // Moving the pieces out leaves emptied ones behind in the queue.
    pieces.clear();
    return taken;
}

void StreamChannel::SetStreamsOpen(bool open) {
    const std::scoped_lock lock(mutex);
    streamsOpen = open;
    // Pieces left over must not turn up after streams are opened again.
    if (!open) pieces.clear();
}

void StreamChannel::Close() {
    const std::scoped_lock lock(mutex);
    link.reset();
    streamsOpen = false;
    pieces.clear();
}

void StreamChannel::TakeIn() {
    if (!link) return;
    while (std::optional<Packet> packet = link->Receive()) {
        // Until the welcome, and for the set of listened groups, streams are the session's business.
        if (!streamsOpen || packet->lane != Lane::Datagram || !wire::IsStreamPacket(packet->bytes)) {
            forSession.push_back(std::move(*packet));
            continue;
        }
        try {
            // A malformed piece throws and costs only itself; the loop goes on with the next
            // packet.
            pieces.push_back(wire::DecodeStreamPiece(packet->bytes));
        } catch (const wire::ProtocolError&) {
            continue;
        }
        // Bounds the memory when nobody takes pieces: with 1024 waiting, the next one pushes out
        // the oldest.
        if (pieces.size() > MaxWaitingStreamPieces) pieces.pop_front();
    }
}

}  // namespace engine
