/*
 * Carries one HTTP request to its result as a coroutine spread over engine frames. `Run` awaits
 * `Transfer`, which checks the request, hands it to the transport and waits; the first waiting
 * request to wake in a frame polls the transport for all of them. A redirect replaces the shared
 * `transfer` object and the loop goes round again. `Finish` settles the outcome once, so an
 * `Abort` during the wait wins over whatever the coroutine reports later.
 */
#include "engine/http/WebRequest.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/time/Time.h"

namespace engine {
namespace {

// Eight redirects are followed, so up to nine requests go out; a ninth redirect ends in an error.
constexpr int maxRedirects = 8;

/// Lets the first waiting request of a frame move all transfers on.
struct TransportPoller {
    void PollOncePerFrame() {
        // The empty optional differs from every frame number, so the very first call polls even in
        // frame 0.
        if (std::exchange(polledFrame, Time::Frame()) != Time::Frame()) Service<HttpTransport>().Poll(Time::RealNow());
    }

    std::optional<std::uint64_t> polledFrame;
};

std::optional<std::string> FindFault(const HttpRequest& request) {
    if (!FindService<HttpTransport>()) return "There is no network";
    if (!Url::Parse(request.url)) return "This is not an http or https address";
    // The explicit length of 3 keeps the zero byte in the search set; a plain literal would end
    // before it.
    for (const auto& [name, value] : request.headers)
        if ((name + value).find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            return "A header holds a line break";
    return std::nullopt;
}

// The server's own words where it gave some; the status number is for the log, which `Status` serves.
std::string DescribeStatus(const HttpResponse& response) {
    try {
        const Json body = Json::Parse(response.body);
        return std::string(Utf8::Truncate(body.At("message").AsString(), 200));
    } catch (const Error&) {
        // Reached when the body is not JSON or has no usable `message`. A 503 gets the first
        // sentence; a 404, or a redirect that was not followed, the second.
        return response.status >= 500 ? "The server has a problem. Please try again later."
                                      : "The server refused the request.";
    }
}

float Fraction(std::uint64_t part, std::uint64_t whole) {
    // An unknown total counts as no progress, and 150 bytes of an announced 100 still give 1.
    return whole == 0 ? 0 : std::min(1.f, static_cast<float>(part) / static_cast<float>(whole));
}

}  // namespace

Shared<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>("GET", std::move(url));
}

Shared<WebRequest> WebRequest::Head(std::string url) {
    return std::make_shared<WebRequest>("HEAD", std::move(url));
}

Shared<WebRequest> WebRequest::Post(std::string url, const Form& form) {
    return std::make_shared<WebRequest>("POST", std::move(url), form);
}

Shared<WebRequest> WebRequest::Put(std::string url, const Form& form) {
    return std::make_shared<WebRequest>("PUT", std::move(url), form);
}

Shared<WebRequest> WebRequest::Delete(std::string url) {
    return std::make_shared<WebRequest>("DELETE", std::move(url));
}

WebRequest::WebRequest(std::string method, std::string url, const Form& form) : address(url) {
    Form::Encoded encoded = form.Encode();
    transfer->request = {std::move(method), std::move(url), {}, std::move(encoded.body)};
    // This has to follow the assignment above, which replaces the whole request, headers included.
    if (!encoded.contentType.empty()) SetHeader("Content-Type", encoded.contentType);
}

void WebRequest::SetHeader(std::string_view name, std::string_view value) {
    transfer->request.headers.Set(name, value);
}

Task<> WebRequest::Send() {
    co_await Run();
}

void WebRequest::Abort(std::string reason) {
    if (IsDone()) return;
    // The accessors dereference `transfer` unchecked, so it is replaced rather than cleared, and
    // the part of the response that had arrived moves along.
    transfer = std::make_shared<HttpTransfer>(std::move(*transfer));  // The transport loses its hold on it.
    Finish(HttpResult::ConnectionError, std::move(reason));
}

Routine WebRequest::Run() {
    co_await Transfer();
    // Has no effect if `Transfer` has already finished the request with an error.
    Finish(HttpResult::Success);
}

Routine WebRequest::Transfer() {
    for (int redirects = 0;; ++redirects) {
        // Checked anew for each redirect, since the address has changed and the transport may have
        // gone.
        const auto fault = redirects > maxRedirects ? "There are too many redirects" : FindFault(transfer->request);
        if (fault || IsDone()) {
            // Even a request that fails at once ends in a later frame, as `Send` promises. After
            // an early `Abort` the empty text below is ignored.
            co_await NextFrame();
            co_return Finish(HttpResult::ConnectionError, fault.value_or(""));
        }
        Service<HttpTransport>().Start(transfer);
        while (!transfer->done) {
            co_await NextFrame();
            Service<TransportPoller>().PollOncePerFrame();
            // After an `Abort`, `transfer` is an object the transport does not know, so waiting
            // for its `done` might never end.
            if (IsDone()) co_return;
        }
        if (!transfer->failure.empty()) co_return Finish(HttpResult::ConnectionError, transfer->failure);
        if (!FollowRedirect()) break;
    }
    if (Status() < 200 || Status() >= 300) Finish(HttpResult::ProtocolError, DescribeStatus(transfer->response));
}

// Prepares the next request and returns true, or returns false when the present response is the
// final one. A redirect refused here reaches the caller as a protocol error, because its status is
// not 2xx.
bool WebRequest::FollowRedirect() {
    const int status = Status();
    const auto location = ResponseHeader("Location");
    const bool keepsMethod = status == 307 || status == 308;
    // Leaves 301, 302, 303, 307 and 308; a 304 is not followed even with a `Location`.
    if (!location || (!keepsMethod && (status < 301 || status > 303))) return false;

    // The address can be dereferenced because `FindFault` parsed it before the transfer started.
    const Url from = *Url::Parse(transfer->request.url);
    const std::string next = from.Resolve(*location);
    const auto to = Url::Parse(next);
    if (!to || (from.scheme == "https" && to->scheme != "https")) return false;
    const bool sameServer = to->Origin() == from.Origin();
    // A form is not handed to another server, and a write is not turned into a read that would pass for its success.
    const bool reads = Method() == "GET" || Method() == "HEAD";
    // A POST answered with 302 stops here even on the same server. With 307 it is repeated there,
    // body included, and with 303 it goes on as a GET.
    if (!reads && status != 303 && !(keepsMethod && sameServer)) return false;

    // `Method()` reads the request that is moved away here, so `reads` must be worked out before.
    HttpRequest request = std::move(transfer->request);
    request.url = next;
    // The headers stay dropped even if a later redirect leads back to the first server.
    if (!sameServer) request.headers = {};
    if (!reads && status == 303) {
        request = {"GET", next, request.headers, {}, request.minimumTls};
        request.headers.Remove("Content-Type");
    }
    // The response and the counters start afresh, so the redirect's own body does not mix with the
    // next one. Only the size limit carries over.
    transfer = std::make_shared<HttpTransfer>(HttpTransfer{std::move(request), transfer->maxResponseBytes});
    return true;
}

void WebRequest::Finish(HttpResult outcome, std::string description) {
    if (IsDone()) return;
    result = outcome;
    error = std::move(description);
}

std::optional<std::string> WebRequest::ResponseHeader(std::string_view name) const {
    return transfer->response.headers.Get(name);
}

std::uint64_t WebRequest::ContentLength() const {
    // A missing, unreadable or negative length becomes 0.
    return std::max<std::int64_t>(0, ParseInteger(ResponseHeader("Content-Length").value_or("")).value_or(0));
}

float WebRequest::UploadProgress() const {
    // Any status means that the server has answered, so the upload counts as complete. Until then
    // an empty body reads as 0.
    return IsDone() || Status() != 0 ? 1 : Fraction(transfer->bytesSent, transfer->request.body.size());
}

float WebRequest::DownloadProgress() const {
    return IsDone() ? 1 : Fraction(DownloadedBytes(), ContentLength());
}

Task<std::optional<std::string>> DownloadBytes(std::string url, std::uint64_t maxBytes) {
    return DownloadBytes(std::move(url), nullptr, 0, maxBytes);
}

Task<std::optional<std::string>> DownloadBytes(std::string url, std::function<void(float)> progress, double period,
                                               std::uint64_t maxBytes) {
    const auto request = WebRequest::Get(std::move(url));
    request->SetMaxResponseBytes(maxBytes);
    if (progress) {
        // The task runs alongside this loop, which notices its end up to one `period` late.
        // `progress` is not called after the end, so its last value may be below 1.
        for (const Task<> sending = request->Send(); !sending.IsDone();) {
            co_await Seconds(period);
            if (!request->IsDone()) progress(request->DownloadProgress());
        }
    } else {
        co_await request->Send();
    }
    if (request->Succeeded()) co_return request->Body();
    // The address stays out of the log: knowing it is all it takes to read a private file.
    Log::Warning("Download failed: {}", request->ErrorText());
    co_return std::nullopt;
}

bool IsReachable(std::string_view url) {
    const auto server = Url::Parse(url);
    HttpTransport* transport = FindService<HttpTransport>();
    return server && transport && transport->IsReachable(*server);
}

}  // namespace engine
