#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/http/Message.h"
#include "engine/http/Url.h"

namespace engine {

/// One request on its way. The transport fills it in; dropping the last pointer to it abandons it.
struct HttpTransfer {
    HttpRequest request;
    uint64_t maxResponseBytes = 512u << 20;

    HttpResponse response;   ///< Grows as it arrives.
    uint64_t bytesSent = 0;  ///< Bytes.
    bool done = false;
    std::string failure;  ///< Why no complete response arrived; empty when one did.
};

/// Carries requests to servers: libcurl in the program, an in-process server in a simulation.
/// Used from the main thread only. Redirects are not followed here.
class HttpTransport {
public:
    /// A transfer that makes no progress for this long fails.
    static constexpr double stallSeconds = 30;

    virtual ~HttpTransport() = default;

    /// Never blocks, and never finishes the transfer: that happens in a later `Poll`.
    virtual void Start(const std::shared_ptr<HttpTransfer>& transfer) = 0;
    /// Moves every transfer on. `now` is the engine's unscaled time in seconds.
    virtual void Poll(double now) = 0;
    /// Whether the server is on loopback or this machine has a route to it. Sends nothing to it.
    virtual bool IsReachable(const Url& server) = 0;
    /// Blocks until a transfer may have moved on, or for at most `seconds`: for a caller that has nothing else to do
    /// but `Poll` again. One without sockets returns at once.
    virtual void Wait(double seconds) { (void)seconds; }
};

/// The real transport. It verifies certificates against the system's authorities and against
/// `trustedCertificate` (PEM text; may be empty).
std::unique_ptr<HttpTransport> MakeCurlTransport(std::string trustedCertificate = {});

}  // namespace engine
