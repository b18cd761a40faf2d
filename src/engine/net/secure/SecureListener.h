#pragma once

#include "engine/net/link/Connection.h"

namespace engine {

/// The service's side of the encrypted transport: TLS on a TCP port, and DTLS on the UDP port of the
/// same number. It must outlive its connections and is used on their thread.
class SecureListener {
public:
    struct Options {
        std::string certificatePem;  ///< The certificate itself, and any intermediates after it.
        std::string privateKeyPem;
        std::string address = "127.0.0.1";
        uint16_t port = 0;  ///< 0 takes a free one.
    };

    /// Throws std::runtime_error when the certificate is unusable or the port is taken.
    explicit SecureListener(const Options& options);
    ~SecureListener();

    uint16_t Port() const;

    /// Moves the bytes of all connections without waiting, and returns those whose handshake has finished.
    std::vector<std::unique_ptr<Connection>> Poll();

private:
    class Implementation;
    std::unique_ptr<Implementation> implementation;
};

}  // namespace engine
