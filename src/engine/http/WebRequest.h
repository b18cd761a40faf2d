#pragma once

#include <functional>

#include "engine/core/time/Task.h"
#include "engine/http/Form.h"
#include "engine/http/Transport.h"

namespace engine {

enum class HttpResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

/// One HTTP request, carried by the engine's `HttpTransport`. It never blocks, and changes only between the frame
/// steps and the late steps. Only http and https are accepted. Redirects are followed, but the headers set here
/// go to the first server alone, and https is never left for http.
///
///     auto request = WebRequest::Get(url);
///     co_await request->Send();
///     if (request->Succeeded()) Use(request->Body());
class WebRequest : public Object {
public:
    static Shared<WebRequest> Get(std::string url);
    static Shared<WebRequest> Head(std::string url);
    static Shared<WebRequest> Post(std::string url, const Form& form);
    static Shared<WebRequest> Put(std::string url, const Form& form);
    static Shared<WebRequest> Delete(std::string url);

    /// Must be owned by a `Shared`.
    WebRequest(std::string method, std::string url, const Form& form = {});

    /// Call these before `Send`.
    void SetHeader(std::string_view name, std::string_view value);
    void SetMaxResponseBytes(std::uint64_t bytes) { transfer->maxResponseBytes = bytes; }
    /// For this request only; others keep the transport's default.
    void SetMinimumTls(TlsVersion version) { transfer->request.minimumTls = version; }

    /// Call it once. The task ends in a later frame; the request lives until then even if nobody holds it.
    Task<> Send();
    /// Ends the request at once, as a connection error.
    void Abort(std::string reason = "The request was cancelled");

    const std::string& Address() const { return address; }
    const std::string& Method() const { return transfer->request.method; }

    HttpResult Result() const { return result; }
    bool IsDone() const { return result != HttpResult::InProgress; }
    bool Succeeded() const { return result == HttpResult::Success; }
    /// What went wrong, in words for a user, without protocol details: for an error status the reply's JSON `message`,
    /// if any. Logs add `Status`.
    const std::string& ErrorText() const { return error; }

    /// 0 until the server has answered.
    int Status() const { return transfer->response.status; }
    std::optional<std::string> ResponseHeader(std::string_view name) const;
    /// The "Content-Length" header; 0 while unknown.
    std::uint64_t ContentLength() const;
    /// The bytes received so far.
    const std::string& Body() const { return transfer->response.body; }
    std::uint64_t DownloadedBytes() const { return Body().size(); }

    /// 0..1; both are 1 once the request has ended, in whatever way.
    float UploadProgress() const;
    float DownloadProgress() const;

protected:
    /// The request itself; a subclass may do more around `Transfer`. It must end with `Finish`.
    virtual Routine Run();
    /// Sends the request and waits for the whole response. Finishes the request unless that was a success.
    Routine Transfer();
    /// Only the first call counts.
    void Finish(HttpResult outcome, std::string description = {});

private:
    bool FollowRedirect();

    std::string address;
    Shared<HttpTransfer> transfer = std::make_shared<HttpTransfer>();
    HttpResult result = HttpResult::InProgress;
    std::string error;
};

/// Fetches an image, a model or another file that a peer may have named: no credentials are sent.
/// A failure is logged and gives nothing.
Task<std::optional<std::string>> DownloadBytes(std::string url, std::uint64_t maxBytes = 32u << 20);
/// The same, telling `progress` the share downloaded (0..1) every `period` seconds of engine time while it runs.
Task<std::optional<std::string>> DownloadBytes(std::string url, std::function<void(float)> progress,
                                               double period = 0.1, std::uint64_t maxBytes = 32u << 20);

/// Whether this machine has a way to the server at that address. Nothing is sent to find out.
bool IsReachable(std::string_view url);

}  // namespace engine
