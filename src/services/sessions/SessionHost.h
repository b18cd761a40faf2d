#pragma once

#include <chrono>
#include <thread>

#include "engine/net/secure/SecureListener.h"
#include "engine/net/service/SessionService.h"

namespace services {

/// Serves sessions over TLS and DTLS, on a thread of its own, for as long as it lives.
class SessionHost {
public:
    /// Half a tick: long enough to fill datagrams with the poses of many users, too short to be felt.
    static constexpr std::chrono::milliseconds UpdateInterval{8};

    /// The gatekeeper must outlive the host; it and `log` are called on the host's thread.
    /// Throws std::runtime_error when the certificate is unusable or the port is taken.
    SessionHost(const engine::SecureListener::Options& options, engine::Gatekeeper& gatekeeper,
                engine::SessionService::Logger log = {});
    /// Tells the clients that the server stops, and waits for the thread.
    ~SessionHost();

    uint16_t Port() const { return listener.Port(); }

private:
    void Run(const std::stop_token& stop);

    engine::SecureListener listener;
    std::unique_ptr<engine::SessionService> service;
    std::jthread thread;
};

}  // namespace services
