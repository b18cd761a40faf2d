/*
 * Accepts TLS connections, reads HTTP/1 requests from them and has the Backend answer them on
 * worker threads. The Listener asks the Registry, which counts connections per address and
 * overall, whether a new socket has room. A Connection then runs two coroutines on its own strand:
 * one goes from handshake through head, body and answer, the other closes the socket when the
 * deadline that the first keeps moving has passed. The backend works in pools apart from the I/O
 * threads, so a slow request does not hold up other connections' traffic. The Backend must outlive
 * the server, which only refers to it.
 */
#include "services/https/HttpsServer.h"

// Asio recognises clang's coroutines only through the old header, which clang no longer has.
#define ASIO_HAS_CO_AWAIT 1
#define ASIO_HAS_STD_COROUTINE 1

#include <fmt/format.h>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/read_until.hpp>
#include <asio/redirect_error.hpp>
#include <asio/ssl.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include <algorithm>
#include <charconv>
#include <list>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Text.h"
#include "engine/http/Url.h"
#include "services/Backend.h"

namespace services {
namespace {

using asio::awaitable;
using asio::use_awaitable;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Strand = asio::strand<asio::io_context::executor_type>;

// When no blank line comes within this size, the read fails and the connection closes without an
// answer.
constexpr size_t maxHeaderBytes = 16 << 10;
/// Bodies above the route's limit are still read up to here, so that the client hears the refusal.
constexpr size_t maxDrainedBytes = 256 << 20;
constexpr std::chrono::seconds writeTime{30};
constexpr std::string_view malformed = R"({"message":"The request is malformed."})";

std::string_view Reason(int status) {
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// `wanted` has to be in lower case, since only `name` is converted.
bool IsNamed(std::string_view name, std::string_view wanted) {
    return engine::ToLower(name) == wanted;
}

/// The head of a request: its line and fields, without the blank line.
struct Head {
    engine::HttpRequest request;
    bool keepAlive = true;
    std::optional<size_t> contentLength;
    bool chunked = false;
    bool expectsContinue = false;
};

// Empty when the head is malformed. In "GET /a HTTP/1.1" the first and last blanks are at 3 and 6,
// so the target is the 6 - 3 - 1 = 2 characters from 4 on; "GET /a" has a single blank and is
// refused.
std::optional<Head> ParseHead(std::string_view text) {
    Head head;
    const size_t lineEnd = text.find("\r\n");
    const std::string_view line = text.substr(0, lineEnd);
    const size_t first = line.find(' '), last = line.rfind(' ');
    if (first == std::string_view::npos || first == last) return std::nullopt;
    const std::string_view method = line.substr(0, first), target = line.substr(first + 1, last - first - 1),
                           version = line.substr(last + 1);
    if (method.empty() || !target.starts_with('/') || !version.starts_with("HTTP/1.")) return std::nullopt;
    head.request.method = method;
    head.request.url = "https://server" + std::string(target);
    // HTTP/1.1 stays open by default and HTTP/1.0 closes; a Connection field further down can
    // change either.
    head.keepAlive = version == "HTTP/1.1";

    std::string_view rest = lineEnd == std::string_view::npos ? "" : text.substr(lineEnd + 2);
    while (!rest.empty()) {
        const size_t end = rest.find("\r\n");
        const std::string_view field = rest.substr(0, end);
        rest = end == std::string_view::npos ? "" : rest.substr(end + 2);
        const size_t colon = field.find(':');
        // A leading blank would make the line a continuation of the field before it, which is not
        // supported. `front` is reached only once a colon was found, so the field is not empty
        // there.
        if (colon == 0 || colon == std::string_view::npos || field.front() == ' ' || field.front() == '\t')
            return std::nullopt;
        const std::string name = engine::ToLower(field.substr(0, colon));
        const std::string_view value = engine::Trim(field.substr(colon + 1));
        if (name == "content-length") {
            size_t length = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            // The length decides where the next request begins, so the number must fill the whole
            // value: "12x", "-5" and "1,2" are refused. So is a second Content-Length, even an
            // equal one.
            if (error != std::errc() || end != value.data() + value.size() || head.contentLength) return std::nullopt;
            head.contentLength = length;
        } else if (name == "transfer-encoding") {
            // Any transfer coding sets this, whatever its name; Run then answers 411.
            head.chunked = true;
        } else if (name == "connection") {
            const std::string lower = engine::ToLower(value);
            if (lower == "close") head.keepAlive = false;
            if (lower == "keep-alive") head.keepAlive = true;
        } else if (name == "expect") {
            head.expectsContinue = engine::ToLower(value) == "100-continue";
        }
        // Of a repeated field the first value stays.
        if (!head.request.headers.Get(name)) head.request.headers.Set(name, value);
    }
    return head;
}

// Length and connection are written from the actual body and the caller's decision, so the
// response's own fields of those names are dropped, or they would appear twice. Without the body,
// as for HEAD, Content-Length still gives the size that the body has.
std::string Serialise(const engine::HttpResponse& response, bool withBody, bool keepAlive) {
    std::string text = fmt::format("HTTP/1.1 {} {}\r\n", response.status, Reason(response.status));
    for (const auto& [name, value] : response.headers)
        if (!IsNamed(name, "content-length") && !IsNamed(name, "connection"))
            text += fmt::format("{}: {}\r\n", name, value);
    text += fmt::format("Content-Length: {}\r\nConnection: {}\r\n\r\n", response.body.size(),
                        keepAlive ? "keep-alive" : "close");
    if (withBody) text += response.body;
    return text;
}

engine::HttpResponse Message(int status, std::string_view json = malformed) {
    engine::HttpResponse response{status, {}, std::string(json)};
    response.headers.Set("Content-Type", "application/json");
    return response;
}

constexpr size_t smallBodyBytes = 64 << 10;

// Two pools of `count` threads each, so the backend may be called from twice `count` threads at a
// time.
struct Workers {
    explicit Workers(size_t count) : small(count), large(count) {}
    void Join() {
        small.join();
        large.join();
    }

    asio::thread_pool small, large;
};

class Connection;

/// Who holds which connection. Used from every thread.
class Registry {
public:
    explicit Registry(const HttpsLimits& limits) : limits(limits) {}

    // Evict picks from Waiting and Body only; a connection that is Busy, with the backend at work
    // for it, is left alone.
    enum class Stage { Waiting, Body, Busy };

    struct Entry {
        std::string address;
        std::weak_ptr<Connection> connection;
        Stage stage = Stage::Waiting;
        // Set once a request with an Authorization field was answered with a status below 400.
        // Such a connection no longer counts as a newcomer.
        bool answered = false;
    };
    using Handle = std::list<Entry>::iterator;

    /// Empty if the newcomer must go. Fills `evicted` with connections to end.
    std::optional<Handle> Admit(const std::string& address, std::vector<std::weak_ptr<Connection>>& evicted) {
        // Checks the limit of the address, then that of newcomers, then the total, and one call
        // may evict for more than one of them. With a total of 100 and 20 reserved, a newcomer
        // needs fewer than 80 others; a reserve of 200 is cut to 99, which still leaves one place.
        // An evicted entry is counted until its connection is destroyed, so the counts may pass a
        // limit for a moment.
        const std::scoped_lock lock(mutex);
        if (perAddress[address] >= limits.perAddress && !Evict(evicted, &address)) return std::nullopt;
        const size_t newcomers = entries.size() - answered;
        if (newcomers >= limits.total - std::min(limits.reservedForEstablished, limits.total - 1) &&
            !Evict(evicted, nullptr))
            return std::nullopt;
        if (entries.size() >= limits.total && !Evict(evicted, nullptr)) return std::nullopt;
        ++perAddress[address];
        entries.push_back({address});
        return std::prev(entries.end());
    }

    // Until this call the entry's pointer is empty, and Evict passes over it.
    void Attach(Handle handle, const std::shared_ptr<Connection>& connection) {
        const std::scoped_lock lock(mutex);
        handle->connection = connection;
    }

    void SetStage(Handle handle, Stage stage) {
        const std::scoped_lock lock(mutex);
        handle->stage = stage;
    }

    void MarkAnswered(Handle handle) {
        const std::scoped_lock lock(mutex);
        // The exchange makes the count grow once per connection, however many of its requests
        // succeed.
        if (!std::exchange(handle->answered, true)) ++answered;
    }

    // Undoes what Admit and MarkAnswered counted. It is called from the destructor of Connection,
    // so the last reference to a connection must not go while this mutex is held, or the thread
    // would lock it twice. That is why Evict handles weak pointers only.
    void Remove(Handle handle) {
        const std::scoped_lock lock(mutex);
        if (--perAddress[handle->address] == 0) perAddress.erase(handle->address);
        if (handle->answered) --answered;
        entries.erase(handle);
    }

private:
    /// Ends the oldest connection that waits for a request, of that address if one is given. Such a
    /// connection has sent nothing whole yet, or idles between requests.
    bool Evict(std::vector<std::weak_ptr<Connection>>& evicted, const std::string* address) {
        // Newcomers go first; of an address at its limit, an answered one that idles goes last.
        const std::pair<Stage, bool> order[] = {{Stage::Waiting, false}, {Stage::Body, false}, {Stage::Waiting, true}};
        for (const auto& [stage, answered] : order) {
            // Without an address the search ends here, so a crowd of newcomers cannot push out a
            // connection that has been answered.
            if (answered && !address) break;
            // Admit appends at the end, so the first match is the oldest.
            for (Entry& entry : entries) {
                if (entry.stage != stage || entry.answered != answered || (address && entry.address != *address))
                    continue;
                if (entry.connection.expired()) continue;
                evicted.push_back(entry.connection);
                // An empty pointer marks the entry as taken, so a second eviction in the same
                // Admit picks another one.
                entry.connection.reset();
                return true;
            }
        }
        return false;
    }

    HttpsLimits limits;
    std::mutex mutex;
    std::list<Entry> entries;
    std::map<std::string, size_t> perAddress;
    // The number of entries with `answered` set; the size of the list less this gives the
    // newcomers.
    size_t answered = 0;
};

// One client's socket. The two coroutines from Start hold the shared pointers that keep it alive;
// when both have ended, the destructor gives its place in the registry back. The registry and the
// limits are held by reference and must outlive it.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, asio::ssl::context& context, Strand strand, Registry& registry,
               Registry::Handle handle, std::string address, const HttpsLimits& limits)
        : strand(std::move(strand)),
          stream(std::move(socket), context),
          deadline(this->strand),
          registry(registry),
          handle(handle),
          address(std::move(address)),
          limits(limits) {}

    ~Connection() { registry.Remove(handle); }

    void Start(Backend& backend, Workers& workers) {
        // Has to come before Watch starts: a fresh timer counts as expired, and Watch would close
        // the connection at once. This first deadline also covers the TLS handshake.
        Until(limits.headers);
        asio::co_spawn(strand, Watch(shared_from_this()), asio::detached);
        asio::co_spawn(strand, Serve(shared_from_this(), backend, workers), asio::detached);
    }

    /// From any thread.
    void End() {
        // Posted to the strand because the socket and the timer must not be used from two threads
        // at a time.
        asio::post(strand, [self = shared_from_this()] { self->Close(); });
    }

private:
    // May run more than once. Closing makes a pending read or write fail, which ends Run, and the
    // cancelled timer wakes Watch, which finds the socket closed and ends too.
    void Close() {
        asio::error_code ignored;
        ignored = stream.lowest_layer().close(ignored);  // A closing socket has nothing to report.
        deadline.cancel();
    }

    void Until(Clock::duration time) { deadline.expires_after(time); }

    static awaitable<void> Watch(std::shared_ptr<Connection> self) {
        while (self->stream.lowest_layer().is_open()) {
            asio::error_code changed;
            co_await self->deadline.async_wait(asio::redirect_error(use_awaitable, changed));
            // Moving the deadline also wakes the wait, so waking does not mean that time is up.
            // The expiry tells: if it lies ahead, the loop waits again.
            if (self->deadline.expiry() <= Clock::now()) self->Close();
        }
    }

    static awaitable<void> Serve(std::shared_ptr<Connection> self, Backend& backend, Workers& workers) {
        try {
            co_await self->Run(backend, workers);
        } catch (const std::exception&) {
            // The client left, sent nonsense, or ran out of time.
        }
        self->Close();
    }

    awaitable<void> Run(Backend& backend, Workers& workers) {
        co_await stream.async_handshake(asio::ssl::stream_base::server, use_awaitable);
        std::string buffer;
        for (;;) {
            registry.SetStage(handle, Registry::Stage::Waiting);
            Until(limits.headers);
            // The read may take in more than the head. What follows the blank line stays in
            // `buffer`, as the start of the body or as the next request of a client that sends
            // several at once.
            const size_t headEnd = co_await asio::async_read_until(stream, asio::dynamic_buffer(buffer, maxHeaderBytes),
                                                                   "\r\n\r\n", use_awaitable);
            // `headEnd` counts the blank line's four bytes, which ParseHead does not want.
            std::optional<Head> head = ParseHead(std::string_view(buffer).substr(0, headEnd - 4));
            buffer.erase(0, headEnd);
            if (!head) co_return co_await Answer(Message(400), false, false);
            // Without a length nobody can tell where the body ends and the next request starts, so
            // the connection cannot be used again.
            if (head->chunked) co_return co_await Answer(Message(411), true, false);

            engine::HttpRequest& request = head->request;
            const size_t length = head->contentLength.value_or(0);
            const size_t limit = backend.BodyLimit(request);
            // With a route limit of 32 MiB, a body of 40 MiB is read and dropped before the 413
            // goes out, while one of 300 MiB gets it unread. Both end the connection.
            if (length > maxDrainedBytes) co_return co_await Answer(Message(413, TooLarge()), true, false);
            registry.SetStage(handle, Registry::Stage::Body);
            // A longer body gets more time: at a slowest rate of 1000 bytes per second, 5000 bytes
            // add 5 seconds. The lower bound of 1 avoids a division by zero.
            Until(limits.body + std::chrono::seconds(length / std::max<size_t>(limits.slowestBytesPerSecond, 1)));
            if (head->expectsContinue && length <= limit)
                co_await asio::async_write(stream, asio::buffer(std::string_view("HTTP/1.1 100 Continue\r\n\r\n")),
                                           use_awaitable);
            co_await ReadBody(buffer, length, length <= limit ? &request.body : nullptr);
            if (length > limit) co_return co_await Answer(Message(413, TooLarge()), true, false);

            registry.SetStage(handle, Registry::Stage::Busy);
            // No deadline runs while the backend works; Answer sets the next one.
            deadline.expires_at(Clock::time_point::max());
            const bool withToken = request.headers.Get("Authorization").has_value();
            // Large bodies take long to check; small requests have workers of their own, and never wait for them.
            asio::thread_pool& pool = length > smallBodyBytes ? workers.large : workers.small;
            // The lambda refers to `request` and `address`, which stay valid because this
            // coroutine waits here until the worker is done. It then goes on in its own strand,
            // not on the worker's thread.
            engine::HttpResponse response = co_await asio::co_spawn(
                pool, [&]() -> awaitable<engine::HttpResponse> { co_return backend.Handle(request, address); },
                use_awaitable);
            if (withToken && response.status < 400) registry.MarkAnswered(handle);
            co_await Answer(std::move(response), request.method != "HEAD", head->keepAlive);
            if (!head->keepAlive) co_return;
        }
    }

    static std::string_view TooLarge() { return R"({"message":"The request is too large."})"; }

    /// Keeps the body in `body` unless that is null.
    awaitable<void> ReadBody(std::string& buffer, size_t length, std::string* body) {
        // Part of the body may have come with the head. With 300 bytes in the buffer and a length
        // of 100, the first 100 are taken, nothing is read from the stream, and the other 200 stay
        // for the next request.
        const size_t early = std::min(buffer.size(), length);
        if (body) body->assign(buffer, 0, early);
        buffer.erase(0, early);
        size_t remaining = length - early;
        std::string chunk;
        while (remaining > 0) {
            // Asks for no more than the body still lacks, so the next request is left in the
            // stream. Pieces of at most 256 KiB keep a body that is being dropped from filling
            // memory.
            chunk.resize(std::min<size_t>(remaining, 256 << 10));
            const size_t got = co_await stream.async_read_some(asio::buffer(chunk), use_awaitable);
            if (body) body->append(chunk, 0, got);
            remaining -= got;
        }
    }

    awaitable<void> Answer(engine::HttpResponse response, bool withBody, bool keepAlive) {
        // The write only refers to the text, which therefore has to live in this coroutine until
        // the write is done.
        const std::string text = Serialise(response, withBody, keepAlive);
        // At a slowest rate of 1000 bytes per second, an answer of 5000 bytes has 30 + 5 seconds.
        Until(writeTime + std::chrono::seconds(text.size() / std::max<size_t>(limits.slowestBytesPerSecond, 1)));
        co_await asio::async_write(stream, asio::buffer(text), use_awaitable);
    }

    // Declared before `deadline`, which is built from it; the constructor's parameter of the same
    // name has been moved from by then.
    Strand strand;
    asio::ssl::stream<tcp::socket> stream;
    asio::steady_timer deadline;
    Registry& registry;
    Registry::Handle handle;
    std::string address;
    const HttpsLimits& limits;
};

/// The threads that carry every connection, handshakes included: one per processor, at least four and at most 16.
/// A crowd that connects at once waits for its handshakes on as many processors as there are.
int IoThreads() {
    // The processor count may be 0 when it is unknown, which gives 4 threads; 32 processors give
    // 16.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 4, 16);
}
constexpr const char* keyExchangeGroups = "X25519:P-256:P-384";

}  // namespace

class HttpsServer::Listener {
public:
    // Throws std::runtime_error when the certificate, the key exchange groups or the address
    // cannot be used. The socket already listens when this returns, so clients that come before
    // Serve wait in the system's queue.
    Listener(const Certificate& certificate, const std::string& address, int wantedPort, HttpsLimits limits)
        : limits(limits), registry(this->limits), workers(std::max<size_t>(limits.workers, 1)) {
        try {
            context.use_certificate_chain_file(certificate.certificateFile);
            context.use_private_key_file(certificate.keyFile, asio::ssl::context::pem);
        } catch (const std::exception&) {
            throw std::runtime_error("Cannot use " + certificate.certificateFile.string());
        }
        // A client that offers nothing newer than TLS 1.1 fails in the handshake.
        SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
        // The fast curves first: a system whose defaults prefer the slow ones would otherwise spend milliseconds of
        // the few threads that serve every connection on each handshake.
        if (SSL_CTX_set1_groups_list(context.native_handle(), keyExchangeGroups) != 1)
            throw std::runtime_error("The key exchange groups are not available");
        try {
            tcp::resolver resolver(io);
            const tcp::endpoint wanted =
                *resolver.resolve(address, std::to_string(wantedPort), tcp::resolver::passive).begin();
            acceptor.open(wanted.protocol());
            acceptor.set_option(tcp::acceptor::reuse_address(true));
            acceptor.bind(wanted);
            acceptor.listen(SOMAXCONN);
            // For a wanted port of 0 the system picks one, and it is known only after binding.
            port = acceptor.local_endpoint().port();
        } catch (const std::exception& error) {
            throw std::runtime_error(
                fmt::format("Cannot listen on {}: {}", engine::JoinHostAndPort(address, wantedPort), error.what()));
        }
    }

    // The I/O threads end first, so no new work reaches the pools. The workers are then joined
    // while `io` still exists, because a finished request hands its result back to a strand of it.
    ~Listener() {
        io.stop();
        for (std::thread& thread : threads) thread.join();
        workers.Join();
    }

    void Serve(Backend& backend) {
        // Spawned before the threads start, because `run` returns at once when there is nothing to
        // do.
        asio::co_spawn(io, Accept(backend), asio::detached);
        for (int count = 0; count < IoThreads(); ++count) threads.emplace_back([this] { io.run(); });
    }

    int port = 0;

private:
    awaitable<void> Accept(Backend& backend) {
        while (acceptor.is_open()) {
            asio::error_code error;
            tcp::socket socket = co_await acceptor.async_accept(asio::redirect_error(use_awaitable, error));
            if (error) {
                if (error == asio::error::operation_aborted || !acceptor.is_open()) co_return;
                // Out of descriptors, most likely: let some connections end first.
                asio::steady_timer pause(io, std::chrono::milliseconds(50));
                co_await pause.async_wait(use_awaitable);
                continue;
            }
            error = socket.set_option(tcp::no_delay(true), error);  // Without it the connection is only slower.
            // The client may have gone already; then there is no address to count, and the socket
            // is dropped.
            const std::string peer = socket.remote_endpoint(error).address().to_string();
            if (error) continue;
            std::vector<std::weak_ptr<Connection>> evicted;
            const auto handle = registry.Admit(peer, evicted);
            // Done outside the registry's lock: `lock` may yield the last reference, whose end
            // calls Remove, and that takes the mutex.
            for (const auto& old : evicted)
                if (const auto connection = old.lock()) connection->End();
            // The refused socket closes as it goes out of scope, without an answer.
            if (!handle) continue;
            const auto connection = std::make_shared<Connection>(std::move(socket), context, asio::make_strand(io),
                                                                 registry, *handle, peer, this->limits);
            registry.Attach(*handle, connection);
            connection->Start(backend, workers);
        }
    }

    // Members are destroyed from last to first. These limits, the registry, the TLS context and
    // the workers stand before `io` so that they outlive the connections, which refer to them and
    // end with it.
    HttpsLimits limits;
    Registry registry;
    asio::ssl::context context{asio::ssl::context::tls_server};
    Workers workers;
    // Destroyed first, and with it every connection.
    asio::io_context io{IoThreads()};
    tcp::acceptor acceptor{io};
    std::vector<std::thread> threads;
};

HttpsServer::HttpsServer(const Certificate& certificate, const std::string& address, int port, HttpsLimits limits)
    : listener(std::make_unique<Listener>(certificate, address, port, limits)) {}

// Defined here because Listener has to be a complete type where it is destroyed.
HttpsServer::~HttpsServer() = default;

int HttpsServer::Port() const {
    return listener->port;
}

// Returns at once; the listener's threads do the work until the server is destroyed.
void HttpsServer::Serve(Backend& backend) {
    listener->Serve(backend);
}

}  // namespace services
