/*
 * Plays HTTP transfers against a server function, moving only when polled and measuring time by
 * the `now` it is given. A job has two phases: the request travels, then the reply arrives. Both
 * use the same `phaseStart`, which is reset when the server answers. Faults are looked up again on
 * each poll, so a change also affects transfers under way.
 */
#include "support/http/SimulatedHttp.h"

#include "engine/core/Text.h"

namespace engine {

void SimulatedHttp::Start(const std::shared_ptr<HttpTransfer>& transfer) {
    requests.push_back(transfer->request);
    jobs.push_back({transfer});
}

void SimulatedHttp::Poll(double now) {
    std::erase_if(jobs, [&](Job& job) {
        // A transfer that its owner has dropped is forgotten, and unless its request had already
        // arrived, the server never sees it.
        const auto transfer = job.transfer.lock();
        if (!transfer) return true;
        const auto outcome = Advance(job, *transfer, now);
        if (outcome) transfer->failure = *outcome;
        // The assignment is intended: a job leaves the list in the same poll that marks its
        // transfer done.
        return transfer->done = outcome.has_value();
    });
}

int SimulatedHttp::CountRequests(std::string_view part) const {
    return static_cast<int>(
        std::ranges::count_if(requests, [&](auto& request) { return Contains(request.url, part); }));
}

std::optional<std::string> SimulatedHttp::Advance(Job& job, HttpTransfer& transfer, double now) {
    const HttpRequest& request = transfer.request;
    const Fault applied = Contains(request.url, faultOnlyFor) ? fault : Fault::None;
    if (!job.phaseStart) job.phaseStart = now;
    const double elapsed = now - *job.phaseStart;
    if (applied == Fault::Refused) return "Could not connect to the server";
    if (applied == Fault::Silent && elapsed >= stallSeconds) return "The server stopped answering";
    if (applied == Fault::Silent) return std::nullopt;

    if (!job.replyBody) {
        // Latency and sending overlap. At 500 bytes per second, 1000 bytes take 2 s; a latency of
        // 3 s makes that 3 s, not 5.
        transfer.bytesSent = BytesMoved(elapsed, request.body.size());
        if (elapsed < latency || transfer.bytesSent < request.body.size()) return std::nullopt;
        auto response = server(request);
        if (!response) return "Could not connect to the server";
        // This comes after the server call, since the server must have acted on the request whose
        // reply is lost.
        if (applied == Fault::ReplyLost) return "The connection was reset";
        if (response->body.size() > transfer.maxResponseBytes) return "The response is too large";
        // The length is set before the body is dropped for HEAD, so that reply still announces the
        // full size.
        response->headers.Set("Content-Length", std::to_string(response->body.size()));
        job.replyBody = request.method == "HEAD" ? "" : std::move(response->body);
        job.phaseStart = now;
        transfer.response = {response->status, response->headers, {}};
    }

    std::string& received = transfer.response.body;
    // Appends only what has become due since the last poll. Without a speed limit the whole reply
    // arrives in the poll that called the server.
    const std::size_t due = BytesMoved(now - *job.phaseStart, job.replyBody->size());
    if (due > received.size()) received.append(*job.replyBody, received.size(), due - received.size());
    return received.size() == job.replyBody->size() ? std::optional<std::string>("") : std::nullopt;
}

std::size_t SimulatedHttp::BytesMoved(double seconds, std::size_t total) const {
    return bytesPerSecond > 0 ? std::min(total, static_cast<std::size_t>(seconds * bytesPerSecond)) : total;
}

}  // namespace engine
