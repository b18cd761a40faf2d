/*
 * Carries packets between two ends in one process by giving each an arrival time and holding it
 * until the clock gets there. A connection is two one-way pipes, crossed so that what one end
 * sends the other receives. All pipes of a link share one medium, which holds the clock, the
 * random source, the conditions and the byte counts. Nothing runs by itself: sending works out the
 * times, and receiving compares them with the clock.
 */
#include "engine/net/link/SimulatedLink.h"

#include <algorithm>
#include <deque>
#include <map>
#include <random>

namespace engine {
namespace {

constexpr double ResendDelay = 0.2;
/// A narrow link drops datagrams that would have to queue for longer.
constexpr double LongestDatagramQueue = 0.25;

}  // namespace

struct SimulatedLink::Medium {
    Clock clock;
    std::mt19937_64 random;
    LinkConditions conditions{};
    size_t bytesToService = 0;
    size_t bytesToClient = 0;

    // The upper 53 bits fill a double exactly, so the result lies in [0, 1). Unlike the standard
    // distributions, it does not depend on the library's implementation.
    double Uniform() { return double(random() >> 11) * 0x1p-53; }
    // Draws nothing at zero probability, so switching a condition on or off shifts all later
    // draws.
    bool Chance(double probability) { return probability > 0 && Uniform() < probability; }
    double Flight() { return std::max(0.0, conditions.delay + conditions.jitter * (2 * Uniform() - 1)); }
};

/// One direction of one connection.
class SimulatedLink::Pipe {
public:
    Pipe(std::shared_ptr<Medium> medium, size_t& counter) : medium(std::move(medium)), counter(counter) {}

    void SendReliable(wire::ByteView packet) {
        // Each loss costs one resend: sent at 10 s on an idle, unlimited link with a delay of 0.1
        // and lost twice, a packet arrives at 10.5. The loop ends only because `loss` stays below
        // 1.
        double arrival = Depart(packet.size()) + medium->Flight();
        while (medium->Chance(medium->conditions.loss)) arrival += ResendDelay;
        // Jitter must not let a packet overtake an earlier one; this also keeps the queue sorted,
        // so `Receive` need only look at the front.
        lastArrival = std::max(lastArrival, arrival);
        reliable.emplace_back(lastArrival, wire::Bytes(packet.begin(), packet.end()));
    }

    void SendDatagram(wire::ByteView packet) {
        // Dropped before `Depart`, a datagram takes no time on the link and is not counted; one
        // lost further down has done both.
        if (QueueSeconds() > LongestDatagramQueue) return;
        const double departure = Depart(packet.size());
        if (medium->conditions.partitioned || medium->Chance(medium->conditions.loss)) return;
        // Each copy draws its own flight time, and the map sorts by arrival, so datagrams can
        // overtake each other.
        for (int copies = medium->Chance(medium->conditions.duplication) ? 2 : 1; copies > 0; --copies)
            datagrams.emplace(departure + medium->Flight(), wire::Bytes(packet.begin(), packet.end()));
    }

    std::optional<Packet> Receive() {
        // What is already in flight, datagrams included, stays queued until the partition ends.
        if (medium->conditions.partitioned) return std::nullopt;
        const double now = medium->clock();
        if (!reliable.empty() && reliable.front().first <= now) {
            Packet packet{Lane::Reliable, std::move(reliable.front().second)};
            reliable.pop_front();
            return packet;
        }
        if (!datagrams.empty() && datagrams.begin()->first <= now)
            return Packet{Lane::Datagram, std::move(datagrams.extract(datagrams.begin()).mapped())};
        return std::nullopt;
    }

    size_t Backlog() const { return size_t(QueueSeconds() * medium->conditions.bytesPerSecond); }

    /// Does not read the clock, whose owner may be gone by now.
    void Close() { closed = true; }

    bool HasEnded() {
        // Worked out on the first call after closing, then kept. The end never comes before the
        // arrival of the last reliable packet.
        if (closed && !endArrival) endArrival = std::max(lastArrival, medium->clock() + medium->conditions.delay);
        return endArrival && *endArrival <= medium->clock() && !medium->conditions.partitioned;
    }

private:
    double QueueSeconds() const { return std::max(0.0, busyUntil - medium->clock()); }

    double Depart(size_t size) {
        counter += size;
        const double rate = medium->conditions.bytesPerSecond;
        // Idle time is not saved up. At 10000 bytes per second, two packets of 1000 bytes sent at
        // 10 s on an idle link depart at 10.1 and 10.2.
        busyUntil = std::max(busyUntil, medium->clock()) + (rate > 0 ? double(size) / rate : 0);
        return busyUntil;
    }

    std::shared_ptr<Medium> medium;
    // Refers into the medium, which the pointer above keeps alive.
    size_t& counter;
    std::deque<std::pair<double, wire::Bytes>> reliable;
    std::multimap<double, wire::Bytes> datagrams;
    double busyUntil = 0;
    double lastArrival = 0;
    bool closed = false;
    std::optional<double> endArrival;
};

class SimulatedLink::End : public Connection {
public:
    End(std::shared_ptr<Pipe> out, std::shared_ptr<Pipe> in) : out(std::move(out)), in(std::move(in)) {}
    ~End() override { out->Close(); }

    void Send(Lane lane, wire::ByteView packet) override {
        if (lane == Lane::Reliable)
            out->SendReliable(packet);
        else
            out->SendDatagram(packet);
    }

    std::optional<Packet> Receive() override { return in->Receive(); }
    size_t Backlog() const override { return out->Backlog(); }

    std::optional<std::string> Failure() const override {
        return in->HasEnded() ? std::optional<std::string>("the connection was closed") : std::nullopt;
    }

private:
    std::shared_ptr<Pipe> out;
    std::shared_ptr<Pipe> in;
};

SimulatedLink::SimulatedLink(Clock clock, Acceptor accept, uint64_t seed)
    : medium(std::make_shared<Medium>(std::move(clock), std::mt19937_64(seed))), accept(std::move(accept)) {}

std::unique_ptr<Connection> SimulatedLink::Dial() {
    auto toService = std::make_shared<Pipe>(medium, medium->bytesToService);
    auto toClient = std::make_shared<Pipe>(medium, medium->bytesToClient);
    // The service has its end before the caller has the other; anything it sends at once waits in
    // the pipe.
    accept(std::make_unique<End>(toClient, toService));
    return std::make_unique<End>(toService, toClient);
}

LinkConditions& SimulatedLink::Conditions() {
    return medium->conditions;
}

size_t SimulatedLink::BytesToService() const {
    return medium->bytesToService;
}

size_t SimulatedLink::BytesToClient() const {
    return medium->bytesToClient;
}

}  // namespace engine
