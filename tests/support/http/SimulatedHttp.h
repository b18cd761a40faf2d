#pragma once

#include <functional>
#include <vector>

#include "engine/http/Transport.h"

namespace engine {

/// One client's way to a server in the same process, on the engine's time. Its faults may be switched at any moment.
class SimulatedHttp : public HttpTransport {
public:
    enum class Fault {
        None,
        Refused,    ///< Connections fail at once; the server sees nothing.
        Silent,     ///< Requests wait until the fault ends, or fail as stalled.
        ReplyLost,  ///< The server acts on a request, but the client gets a connection error.
    };

    /// Nothing stands for a server that is down.
    using Server = std::function<std::optional<HttpResponse>(const HttpRequest&)>;

    explicit SimulatedHttp(Server server) : server(std::move(server)) {}

    void Start(const std::shared_ptr<HttpTransfer>& transfer) override;
    void Poll(double now) override;
    bool IsReachable(const Url&) override { return reachable; }

    /// How many of the requests so far had this text in their address.
    int CountRequests(std::string_view part) const;

    Server server;
    Fault fault = Fault::None;
    std::string faultOnlyFor;   ///< If set, the fault hits only addresses that contain it.
    double latency = 0;         ///< Seconds until a request reaches the server.
    double bytesPerSecond = 0;  ///< In each direction; 0 is unlimited.
    bool reachable = true;
    std::vector<HttpRequest> requests;  ///< Every one that was started.

private:
    struct Job {
        std::weak_ptr<HttpTransfer> transfer;
        std::optional<double> phaseStart;
        std::optional<std::string> replyBody;  ///< Set once the server has answered.
    };

    /// Gives the failure, or "" for a complete reply, once the transfer has ended.
    std::optional<std::string> Advance(Job& job, HttpTransfer& transfer, double now);
    std::size_t BytesMoved(double seconds, std::size_t total) const;

    std::vector<Job> jobs;
};

}  // namespace engine
