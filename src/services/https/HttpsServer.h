#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "services/security/Certificate.h"

namespace services {

class Backend;

/// Bounds on what one client may hold of the server. Slow or silent clients cost a socket each and
/// no thread: requests reach the back end's workers only once they have arrived whole.
struct HttpsLimits {
    /// From the connection's start (or the end of the previous request) to the end of the headers.
    std::chrono::milliseconds headers = std::chrono::seconds(10);
    /// A body may take this long, and as much longer as it would at `slowestBytesPerSecond`.
    std::chrono::milliseconds body = std::chrono::seconds(10);
    size_t slowestBytesPerSecond = 64 << 10;  ///< Bytes per second.
    /// Open connections of one network address, enough for an office behind one. A newcomer beyond it ends
    /// that address's oldest one that has not sent a whole request yet, or else its oldest idle one.
    size_t perAddress = 256;
    /// Open connections in all. The last `reservedForEstablished` of them are kept for connections
    /// that have already been answered, so that a flood of newcomers cannot push those out.
    size_t total = 4096;
    size_t reservedForEstablished = 512;
    /// Threads that run the back end, for small requests and as many for large ones. A request spends most of its
    /// time waiting for the disk, so there are more than processors.
    size_t workers = 32;
};

/// Serves a `Backend` over HTTPS. All connections share one thread per processor (4 to 16); requests run on pools of
/// workers.
class HttpsServer {
public:
    /// Takes the port (0: any free one); connections wait until `Serve`. Throws `std::runtime_error`
    /// when it is taken.
    HttpsServer(const Certificate& certificate, const std::string& address, int port, HttpsLimits limits = {});
    /// Lets the requests under way in the back end finish.
    ~HttpsServer();

    int Port() const;
    /// Returns at once. The back end must outlive this server.
    void Serve(Backend& backend);

private:
    class Listener;
    std::unique_ptr<Listener> listener;
};

}  // namespace services
