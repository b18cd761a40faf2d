#pragma once

#include <deque>

#include "engine/net/link/PacketBuilder.h"
#include "engine/net/link/StreamChannel.h"
#include "engine/net/wire/Messages.h"
#include "engine/net/wire/Streams.h"

namespace engine {

/// A client's conversation with the service: joining, heartbeats and the session's clock. It knows
/// nothing of scenes. Times are seconds on any clock that never falls.
class SessionClient {
public:
    SessionClient(std::unique_ptr<Connection> link, const wire::Join& join, double now);
    /// Ends the link, also for those who still hold its stream channel.
    ~SessionClient();
    SessionClient(const SessionClient&) = delete;
    SessionClient& operator=(const SessionClient&) = delete;

    /// Takes in what has arrived and keeps the connection alive.
    void Update(double now);

    /// Messages that wait to be handled, oldest first. The caller removes them.
    std::deque<wire::Message>& Inbox() { return inbox; }

    void Send(const wire::Message& message, Lane lane = Lane::Reliable);
    void Flush();

    /// Where the pieces of streams leave and arrive, from any thread, once the service has welcomed this client.
    const std::shared_ptr<StreamChannel>& Streams() const { return connection; }
    /// Replaces the set of stream groups heard, from the welcome on.
    void ListenToStreams(std::vector<wire::StreamGroup> groups);

    /// Why the conversation has ended. What came before may still be in the inbox.
    const std::optional<std::string>& Failure() const { return failure; }

    /// Seconds since the session began, the same on all peers within the jitter of their links.
    double SessionTime(double now) const { return now + clockOffset; }
    double RoundTrip() const { return roundTrip; }

    /// For a link that cannot die.
    void WaitForEver() { patient = true; }

private:
    void Take(wire::Message message, Lane lane, double now);
    void SetClock(double sessionTime, double delay, double now);
    void KeepAlive(double now);
    void SendListened();

    std::shared_ptr<StreamChannel> connection;
    PacketBuilder reliable;
    PacketBuilder datagrams;
    std::deque<wire::Message> inbox;
    std::optional<std::vector<wire::StreamGroup>> listened;
    std::optional<std::string> failure;
    bool welcomed = false;
    bool patient = false;
    // Seconds of the caller's clock.
    double startedAt;
    double updatedAt;
    double heardAt;
    double pingedAt;
    double pongedAt;
    double clockOffset = 0;  ///< Seconds from the caller's clock to the session's.
    double roundTrip = 0;    ///< Seconds.
    bool clockIsMeasured = false;
};

}  // namespace engine
