#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace services {

/// Stands between one client and a session host on loopback, and sees what an eavesdropper would.
class WireTap {
public:
    struct Traffic {
        std::string stream;
        std::string datagrams;
        size_t bytesOnWire = 0;  ///< Both ways, with IP, UDP and TCP headers and one acknowledgement per segment.
    };

    explicit WireTap(uint16_t hostPort);
    ~WireTap();

    uint16_t Port() const { return port; }
    /// What has passed since the last call.
    Traffic Take();

    std::atomic<bool> blockUdp = false;

private:
    struct Sockets;

    void Relay();

    std::unique_ptr<Sockets> sockets;
    uint16_t port = 0;
    std::mutex mutex;
    Traffic traffic;
    std::jthread thread;
};

}  // namespace services
