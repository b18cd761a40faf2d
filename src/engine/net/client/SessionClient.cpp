/*
 * Runs a client's side of the talk with the service: it joins, sorts what arrives, keeps the link
 * alive and follows the session's clock. Construction sends the join; after that the caller runs
 * Update regularly, empties the inbox and flushes what it has queued. Pings and stream groups wait
 * for the welcome. Once a failure is set, nothing more is received.
 */
#include "engine/net/client/SessionClient.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Also how much of a gap between two updates still counts as silence of the link.
constexpr double PingInterval = 1;
/// When answers stay away, more pings make sure that only a dead link goes quiet for long.
constexpr double AnxiousAfter = 1.5;
constexpr double AnxiousPingInterval = 0.2;
// The share of an error that one pong corrects, once a first pong has set the clock.
constexpr double Smoothing = 0.2;
/// A clock that is off by more than this is set, not steered.
constexpr double ClockJump = 0.5;

}  // namespace

// The last ping is dated one interval back, so the first one is due as soon as the welcome is in.
SessionClient::SessionClient(std::unique_ptr<Connection> link, const wire::Join& join, double now)
    : connection(std::make_shared<StreamChannel>(std::move(link))),
      reliable(*connection, Lane::Reliable),
      datagrams(*connection, Lane::Datagram),
      startedAt(now),
      updatedAt(now),
      heardAt(now),
      pingedAt(now - PingInterval),
      pongedAt(now) {
    Send(join);
    Flush();
}

SessionClient::~SessionClient() {
    connection->Close();
}

// After a gap of 6 seconds between updates, heardAt moves forward by 5, so only one second counts
// towards the silence limit.
void SessionClient::Update(double now) {
    // A pause of our own, such as a scene load, says nothing about the link.
    heardAt += std::max(0.0, now - std::exchange(updatedAt, now) - PingInterval);
    try {
        while (!failure) {
            const std::optional<Packet> packet = connection->Receive();
            if (!packet) break;
            heardAt = now;
            // Streams are taken from the channel once welcomed; what comes before is not for us.
            if (wire::IsStreamPacket(packet->bytes)) continue;
            for (wire::Message& message : wire::DecodePacket(packet->bytes))
                Take(std::move(message), packet->lane, now);
        }
    } catch (const wire::ProtocolError& error) {
        failure = std::string("the server sent a faulty message: ") + error.what();
    }
    // A goodbye or a faulty message explains more than the closed link that may follow, so it
    // takes precedence.
    if (!failure) failure = connection->Failure();
    if (failure) connection->SetStreamsOpen(false);
    if (!failure && !patient && now - heardAt > wire::SilenceLimit) failure = "the server does not answer";
    if (!failure && welcomed) KeepAlive(now);
}

void SessionClient::Take(wire::Message message, Lane lane, double now) {
    if (const auto* pong = std::get_if<wire::Pong>(&message)) {
        pongedAt = now;
        const double delay = std::clamp(now - startedAt - double(pong->sentMs) / 1000, 0.0, wire::SilenceLimit);
        SetClock(double(pong->sessionMs) / 1000, delay, now);
        return;
    }
    if (lane == Lane::Datagram && !std::holds_alternative<wire::Pose>(message))
        throw wire::ProtocolError("unexpected datagram");
    if (const auto* goodbye = std::get_if<wire::Goodbye>(&message)) {
        failure = goodbye->reason;
        return;
    }
    if (const auto* welcome = std::get_if<wire::Welcome>(&message)) {
        welcomed = true;
        pongedAt = now;
        // The welcome's travel time is not known yet; the first pong corrects this offset in full.
        clockOffset = double(welcome->sessionMs) / 1000 - now;
        roundTrip = now - startedAt;
        connection->SetStreamsOpen(true);
        SendListened();
    }
    // The welcome itself also goes to the inbox, ahead of all else. An early pose is merely
    // dropped, because datagrams keep no order with the reliable lane.
    if (welcomed)
        inbox.push_back(std::move(message));
    else if (lane == Lane::Reliable)
        throw wire::ProtocolError("message before the welcome");
}

void SessionClient::ListenToStreams(std::vector<wire::StreamGroup> groups) {
    listened = std::move(groups);
    // Before the welcome the set is only kept, and Take sends it later.
    if (welcomed) SendListened();
}

void SessionClient::SendListened() {
    if (!listened || failure) return;
    reliable.Flush();  // The set must not overtake what was queued before it.
    connection->Send(Lane::Reliable, wire::EncodeListen(*listened));
}

void SessionClient::SetClock(double sessionTime, double delay, double now) {
    // The answer is taken to have travelled for half the delay. A pong of 20.0 with a delay of 0.2
    // means 20.1 now; if our clock says 20.05, the error of 0.05 is below the jump limit of 0.6
    // and moves the offset by 0.01.
    const double error = sessionTime + delay / 2 - SessionTime(now);
    const double weight = clockIsMeasured ? Smoothing : 1;
    clockOffset += std::abs(error) > ClockJump + delay / 2 ? error : error * weight;
    roundTrip += (delay - roundTrip) * weight;
    clockIsMeasured = true;
}

void SessionClient::KeepAlive(double now) {
    // Only pongs count as answers here, not other traffic.
    if (now - pingedAt < (now - pongedAt > AnxiousAfter ? AnxiousPingInterval : PingInterval)) return;
    pingedAt = now;
    Send(wire::Ping{uint64_t((now - startedAt) * 1000)}, Lane::Datagram);
    // Sent at once, since waiting for the next Flush would be measured as delay.
    datagrams.Flush();
}

void SessionClient::Send(const wire::Message& message, Lane lane) {
    (lane == Lane::Reliable ? reliable : datagrams).Add(wire::Encode(message));
}

void SessionClient::Flush() {
    reliable.Flush();
    datagrams.Flush();
}

}  // namespace engine
