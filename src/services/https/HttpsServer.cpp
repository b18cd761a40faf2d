#include "services/https/HttpsServer.h"

#include <fmt/format.h>
#include <httplib.h>

#include <future>
#include <list>
#include <thread>

#include "engine/http/Url.h"
#include "services/Backend.h"

namespace services {
namespace {

/// A kept-alive connection occupies its thread while idle, so a fixed pool would make clients queue.
class ThreadPerConnection final : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> connection) override {
        running.remove_if(HasEnded);
        while (running.size() >= limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            running.remove_if(HasEnded);
        }
        running.push_back(std::async(std::launch::async, std::move(connection)));
    }

    void shutdown() override { running.clear(); }

private:
    static bool HasEnded(const std::future<void>& job) {
        return job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    static constexpr size_t limit = 500;  ///< The library waits with select(), which ends at descriptor 1023.
    std::list<std::future<void>> running;
};

constexpr const char* hiddenContentType = "X-Content-Type-As-Sent";

/// The back end reads forms itself, the same way as in a simulation. This keeps the library from
/// taking multipart bodies apart, and from cutting replies to a range.
httplib::Server::HandlerResponse KeepRaw(const httplib::Request& incoming, httplib::Response&) {
    auto& request = const_cast<httplib::Request&>(incoming);
    request.headers.erase(hiddenContentType);
    request.set_header(hiddenContentType, request.get_header_value("Content-Type"));
    request.headers.erase("Content-Type");
    request.ranges.clear();
    return httplib::Server::HandlerResponse::Unhandled;
}

engine::HttpRequest Convert(const httplib::Request& incoming) {
    engine::HttpRequest request{incoming.method, "https://server" + incoming.target, {}, {}};
    for (const char* name : {"Authorization", "X-Guest-Id", "X-Organization"})
        if (incoming.has_header(name)) request.headers.Set(name, incoming.get_header_value(name));
    request.headers.Set("Content-Type", incoming.get_header_value(hiddenContentType));
    return request;
}

void Send(engine::HttpResponse reply, httplib::Response& response) {
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.body = std::move(reply.body);
}

/// Keeps at most one byte more than the limit, and reads on so that the client gets to hear the refusal.
bool ReadBody(const httplib::Request& incoming, const httplib::ContentReader& read, size_t limit, std::string& body) {
    if (!incoming.has_header("Content-Length") && !incoming.has_header("Transfer-Encoding")) return true;
    size_t total = 0;
    const bool complete = read([&](const char* data, size_t size) {
        body.append(data, std::min(size, limit + 1 - body.size()));
        total += size;
        return total < (size_t{256} << 20);
    });
    return complete || body.size() > limit;
}

}  // namespace

class HttpsServer::Listener : public httplib::SSLServer {
public:
    Listener(const Certificate& certificate, const std::string& address, int wantedPort)
        : SSLServer(certificate.certificateFile.c_str(), certificate.keyFile.c_str()) {
        if (!is_valid()) throw std::runtime_error("Cannot use " + certificate.certificateFile.string());
        SSL_CTX_set_min_proto_version(ssl_context(), TLS1_2_VERSION);
        new_task_queue = [] { return new ThreadPerConnection; };
        set_tcp_nodelay(true);
        set_keep_alive_max_count(10000);
        set_keep_alive_timeout(2);
        set_read_timeout(30);
        set_write_timeout(30);
        // The default options would let a second server share the port.
        set_socket_options([](socket_t socket) {
            const int on = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        });

        port = wantedPort == 0 ? bind_to_any_port(address) : bind_to_port(address, wantedPort) ? wantedPort : -1;
        if (port < 0)
            throw std::runtime_error(fmt::format("Cannot listen on {}: {}",
                                                 engine::JoinHostAndPort(address, wantedPort),
                                                 std::generic_category().message(errno)));
        ::listen(svr_sock_, SOMAXCONN);  // The library's backlog is 5.
    }

    ~Listener() override {
        if (!thread.joinable()) {
            close(svr_sock_);
            return;
        }
        stop();
        thread.join();
    }

    void Serve(Backend& backend) {
        const HandlerWithContentReader withBody = [&backend](const auto& incoming, auto& response, const auto& read) {
            engine::HttpRequest request = Convert(incoming);
            if (ReadBody(incoming, read, backend.BodyLimit(request), request.body))
                Send(backend.Handle(request, incoming.remote_addr), response);
            else
                response.status = 400;
        };
        set_pre_routing_handler(KeepRaw);
        Get(".*", [&backend](const auto& incoming, auto& response) {
            Send(backend.Handle(Convert(incoming), incoming.remote_addr), response);
        });
        Post(".*", withBody).Put(".*", withBody).Patch(".*", withBody).Delete(".*", withBody);
        set_error_handler(Handler([](const auto&, auto& response) {
            if (response.body.empty() && !response.has_header("Content-Type"))
                response.set_content(R"({"message":"The request is malformed."})", "application/json");
        }));

        thread = std::thread([this] { listen_after_bind(); });
        while (!is_running()) std::this_thread::yield();
    }

    int port = 0;

private:
    std::thread thread;
};

HttpsServer::HttpsServer(const Certificate& certificate, const std::string& address, int port)
    : listener(std::make_unique<Listener>(certificate, address, port)) {}

HttpsServer::~HttpsServer() = default;

int HttpsServer::Port() const {
    return listener->port;
}

void HttpsServer::Serve(Backend& backend) {
    listener->Serve(backend);
}

}  // namespace services
