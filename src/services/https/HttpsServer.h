#pragma once

#include <memory>
#include <string>

#include "services/security/Certificate.h"

namespace services {

class Backend;

/// Serves a `Backend` over HTTPS, each connection on a thread of its own.
class HttpsServer {
public:
    /// Takes the port (0: any free one); connections wait until `Serve`. Throws `std::runtime_error`
    /// when it is taken.
    HttpsServer(const Certificate& certificate, const std::string& address, int port);
    /// Lets the requests under way finish.
    ~HttpsServer();

    int Port() const;
    /// Returns at once. The back end must outlive this server.
    void Serve(Backend& backend);

private:
    class Listener;
    std::unique_ptr<Listener> listener;
};

}  // namespace services
