#pragma once

#include "engine/net/link/Connection.h"

namespace engine {

/// Reaches a session service over TLS, with datagrams over DTLS, or through the TLS stream where UDP
/// does not get through. Nothing is sent to a server whose certificate does not check out for `host`.
class SecureDialer : public Dialer {
public:
    struct Options {
        std::string host;
        uint16_t port = 0;
        std::string trustedCertificatePem{};  ///< Empty trusts the system's authorities.
    };

    explicit SecureDialer(Options options) : options(std::move(options)) {}

    std::unique_ptr<Connection> Dial() override;

private:
    Options options;
};

}  // namespace engine
