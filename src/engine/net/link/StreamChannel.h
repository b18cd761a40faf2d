#pragma once

#include <deque>
#include <mutex>

#include "engine/net/link/Connection.h"
#include "engine/net/wire/Streams.h"

namespace engine {

/// A session's connection, shared with a thread that carries streams such as voice at their own pace while the
/// session reads and writes it once a frame. Every method may be called from any thread; each call holds the
/// connection alone while it lasts.
class StreamChannel final : public Connection {
public:
    explicit StreamChannel(std::unique_ptr<Connection> link);

    void Send(Lane lane, wire::ByteView packet) override;
    /// The next packet for the session. While streams are open, stream pieces are kept back for `TakeStreamPieces`.
    std::optional<Packet> Receive() override;
    size_t Backlog() const override;
    std::optional<std::string> Failure() const override;

    /// Sends a piece at once, as a datagram, while streams are open.
    void SendStream(const wire::StreamPiece& piece);
    /// The pieces that have arrived, oldest first, with their senders; damaged ones are dropped. Packets for the
    /// session that come in meanwhile wait for `Receive`. Only the newest are kept when nobody takes them.
    std::vector<wire::StreamPiece> TakeStreamPieces();

    /// From the session's welcome until it fails or ends.
    void SetStreamsOpen(bool open);
    /// Lets go of the connection, which ends the link; the channel then carries nothing.
    void Close();

private:
    /// Sorts what the connection holds. The lock is held.
    void TakeIn();

    mutable std::mutex mutex;
    std::unique_ptr<Connection> link;
    bool streamsOpen = false;
    std::deque<Packet> forSession;
    std::deque<wire::StreamPiece> pieces;
};

}  // namespace engine
