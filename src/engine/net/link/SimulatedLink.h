#pragma once

#include <functional>

#include "engine/net/link/Connection.h"

namespace engine {

/// How a simulated link treats packets, in each direction.
struct LinkConditions {
    double delay = 0;           ///< Seconds, one way.
    double jitter = 0;          ///< Up to this many seconds more or less.
    double loss = 0;            ///< 0..1, below 1. A lost reliable packet is resent, and holds up later ones.
    double duplication = 0;     ///< 0..1, of datagrams.
    double bytesPerSecond = 0;  ///< 0 is unlimited.
    bool partitioned = false;   ///< Datagrams are lost; reliable packets wait until it ends.
};

/// Links one client to a service in the same process. With the default conditions a packet can be
/// received as soon as it is sent. Equal seeds and times give equal runs.
class SimulatedLink : public Dialer {
public:
    using Clock = std::function<double()>;
    using Acceptor = std::function<void(std::unique_ptr<Connection>)>;

    /// `accept` gets the service's end of each connection. Connections may outlive the link.
    SimulatedLink(Clock clock, Acceptor accept, uint64_t seed = 1);

    std::unique_ptr<Connection> Dial() override;

    /// May be changed at any time.
    LinkConditions& Conditions();

    /// Packet bytes so far, lost ones included.
    size_t BytesToService() const;
    size_t BytesToClient() const;

private:
    struct Medium;
    class Pipe;
    class End;

    std::shared_ptr<Medium> medium;
    Acceptor accept;
};

}  // namespace engine
