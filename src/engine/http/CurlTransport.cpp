#include <arpa/inet.h>
#include <curl/curl.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <unistd.h>

#include <list>
#include <stdexcept>

#include "engine/http/Transport.h"

namespace engine {
namespace {

/// One libcurl handle, attached to the multi handle for as long as it lives.
class Job {
public:
    Job(CURLM* multi, const std::shared_ptr<HttpTransfer>& transfer, std::string& certificate)
        : multi(multi), transfer(transfer) {
        SetRequest(transfer->request);
        SetTrust(certificate);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 512L << 10);
        curl_easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE, 512L << 10);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Job::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Job::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        // Servers drop idle connections after a second or two, and a request sent down one that is closing fails.
        curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN, 1L);
        // The fast curves first, whatever the system prefers: the key exchange then takes a tenth of a millisecond.
        curl_easy_setopt(easy, CURLOPT_SSL_EC_CURVES, "X25519:P-256:P-384");
        curl_multi_add_handle(multi, easy);
    }

    Job(const Job&) = delete;

    ~Job() {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    void Finish(CURLcode code) {
        if (const auto target = transfer.lock()) {
            if (code != CURLE_OK && target->failure.empty())
                target->failure = error[0] ? error : curl_easy_strerror(code);
            target->done = true;
        }
    }

    /// Publishes the progress; false when the job has ended, stalled or been abandoned.
    bool Update(double now) {
        const auto target = transfer.lock();
        if (!target) return false;
        curl_off_t sent = 0;
        curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        target->bytesSent = static_cast<uint64_t>(sent);

        const uint64_t moved = target->bytesSent + target->response.body.size();
        if (!lastProgress || moved != bytesMoved) lastProgress = now;
        bytesMoved = moved;
        if (!target->done && now - *lastProgress >= HttpTransport::stallSeconds) {
            target->failure = "The server stopped answering";
            target->done = true;
        }
        return !target->done;
    }

private:
    void SetRequest(const HttpRequest& request) {
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        if (const auto url = Url::Parse(request.url); url && IsLoopback(url->host))
            curl_easy_setopt(easy, CURLOPT_PROXY, "");
        if (request.minimumTls != TlsVersion::Default) {
            const long version =
                request.minimumTls == TlsVersion::Tls13 ? CURL_SSLVERSION_TLSv1_3 : CURL_SSLVERSION_TLSv1_2;
            curl_easy_setopt(easy, CURLOPT_SSLVERSION, version);
        }

        if (request.method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (request.method != "GET") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.data());
        }

        // A name without a value keeps libcurl from adding its own header of that name.
        headers = curl_slist_append(headers, "Expect:");
        if (!request.headers.Get("Content-Type")) headers = curl_slist_append(headers, "Content-Type:");
        for (const auto& [name, value] : request.headers)
            headers = curl_slist_append(headers, fmt::format("{}: {}", name, value).c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }

    void SetTrust(std::string& certificate) {
        if (certificate.empty()) return;
        // This replaces only the bundle file; the system's folder of authorities stays trusted.
        curl_blob blob{certificate.data(), certificate.size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }

    static size_t OnHeader(char* data, size_t, size_t size, Job* job) {
        const auto target = job->transfer.lock();
        if (!target) return 0;
        std::string_view line(data, size);
        line = line.substr(0, line.find_last_not_of("\r\n ") + 1);
        if (line.starts_with("HTTP/")) {
            long status = 0;
            curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
            target->response = {static_cast<int>(status), {}, {}};
        } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
            const size_t start = std::min(line.find_first_not_of(" \t", colon + 1), line.size());
            target->response.headers.Set(line.substr(0, colon), line.substr(start));
        }
        return size;
    }

    static size_t OnBody(char* data, size_t, size_t size, Job* job) {
        const auto target = job->transfer.lock();
        if (!target) return 0;
        if (target->response.body.size() + size > target->maxResponseBytes) {
            target->failure = "The response is too large";
            return 0;
        }
        target->response.body.append(data, size);
        return size;
    }

    CURLM* multi;
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    std::weak_ptr<HttpTransfer> transfer;
    uint64_t bytesMoved = 0;
    std::optional<double> lastProgress;
};

bool HasNetworkInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        found |= (family == AF_INET || family == AF_INET6) && (entry->ifa_flags & IFF_RUNNING) &&
                 !(entry->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return found;
}

/// Connecting a datagram socket only consults the routing table.
bool HasRouteTo(const addrinfo& address) {
    const int probe = socket(address.ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    const bool routed = connect(probe, address.ai_addr, address.ai_addrlen) == 0;
    close(probe);
    return routed;
}

class CurlTransport final : public HttpTransport {
public:
    explicit CurlTransport(std::string trustedCertificate) : certificate(std::move(trustedCertificate)) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        if (!multi) throw std::runtime_error("libcurl could not be started");
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 8L);
    }

    ~CurlTransport() override {
        jobs.clear();
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }

    void Start(const std::shared_ptr<HttpTransfer>& transfer) override {
        jobs.emplace_back(multi, transfer, certificate);
    }

    void Poll(double now) override {
        if (jobs.empty()) return;
        // One pass reads a bounded amount, which would tie a download's speed to the frame rate.
        int count = 0;
        for (int pass = 0; pass < 16; ++pass) {
            curl_multi_perform(multi, &count);
            if (curl_multi_wait(multi, nullptr, 0, 0, &count) != CURLM_OK || count == 0) break;
        }
        while (const CURLMsg* message = curl_multi_info_read(multi, &count)) {
            Job* job = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &job);
            job->Finish(message->data.result);
        }
        jobs.remove_if([now](Job& job) { return !job.Update(now); });
    }

    void Wait(double seconds) override {
        int ready = 0;
        if (!jobs.empty()) curl_multi_wait(multi, nullptr, 0, int(seconds * 1000), &ready);
    }

    bool IsReachable(const Url& server) override {
        if (IsLoopback(server.host)) return true;
        addrinfo hints{};
        hints.ai_flags = AI_NUMERICHOST;
        addrinfo* address = nullptr;
        // Looking a name up would block the frame and ask an outside host.
        if (getaddrinfo(server.host.c_str(), std::to_string(server.port).c_str(), &hints, &address) != 0)
            return HasNetworkInterface();
        const bool routed = HasRouteTo(*address);
        freeaddrinfo(address);
        return routed;
    }

private:
    std::string certificate;
    CURLM* multi = nullptr;
    std::list<Job> jobs;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeCurlTransport(std::string trustedCertificate) {
    return std::make_unique<CurlTransport>(std::move(trustedCertificate));
}

}  // namespace engine
