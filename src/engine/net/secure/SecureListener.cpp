/*
 * Serves encrypted sessions on one port number, with a TCP acceptor for the TLS streams and one
 * UDP socket that all connections share. A new connection waits in handshakes until its TLS
 * session yields a tag; Enrol then enters it in the directory and Poll hands it to the caller. The
 * directory keeps a bare pointer for pumping the stream and for routing datagrams by their leading
 * tag, and the connection's destructor removes it. Progress is made only inside Poll, so it has to
 * be called regularly.
 */
#include "engine/net/secure/SecureListener.h"

#include <fmt/format.h>
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include <map>

#include "engine/net/secure/SecureConnection.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using asio::ip::tcp;
using asio::ip::udp;
using Clock = std::chrono::steady_clock;

constexpr Clock::duration HandshakeLimit = 10s;
constexpr size_t MaxHandshakes = 512;
/// Bounds on the work of one poll, so that a flood cannot stall the sessions.
constexpr int AcceptsPerPoll = 8;
constexpr int DatagramsPerPoll = 4096;
constexpr int UdpBufferBytes = 4 * 1024 * 1024;

class ServerConnection;
using Directory = std::map<secure::Tag, ServerConnection*>;

class ServerConnection : public secure::SecureConnection {
public:
    ServerConnection(tcp::socket accepted, const secure::Context& streamContext, secure::Context datagramContext,
                     udp::socket& udpSocket)
        : SecureConnection(std::move(accepted), secure::Side::Server, std::move(datagramContext)),
          udpSocket(udpSocket),
          client(socket.remote_endpoint().address(), 0) {
        Start(std::make_unique<secure::Cipher>(streamContext));
    }

    ~ServerConnection() override {
        // A connection whose tag was already taken has no entry, and must leave the other's alone.
        if (directory) directory->erase(*DatagramTag());
    }

    // Fails when another connection has the same tag. The caller then keeps this one waiting and
    // tries again at each poll, until the handshake limit ends it.
    bool Enrol(Directory& connections) {
        if (connections.emplace(*DatagramTag(), this).second) directory = &connections;
        return directory != nullptr;
    }

    void OnDatagram(wire::ByteView payload, const udp::endpoint& sender) {
        // The stream proves this address. Any other could be forged to aim our datagrams at a stranger.
        if (sender.address() != client.address()) return;
        // DTLS answers leave from within TakeDatagram, so during the handshake the port must be
        // known before it. Later the port follows the client only after a datagram has decrypted.
        if (!CanEncryptDatagrams()) client = sender;
        const Arrival arrival = TakeDatagram(payload);
        if (arrival == Arrival::Nothing) return;
        client = sender;
        // The echo shows the client that UDP works both ways. Only a datagram with content
        // switches this side to UDP.
        if (arrival == Arrival::Probe)
            SendProbe();
        else
            useUdp = true;
    }

    const Clock::time_point acceptedAt = Clock::now();

private:
    void Transmit(wire::ByteView payload) override {
        asio::error_code lost;
        udpSocket.send_to(asio::buffer(payload.data(), payload.size()), client, 0, lost);
    }

    udp::socket& udpSocket;
    udp::endpoint client;
    Directory* directory = nullptr;
};

}  // namespace

class SecureListener::Implementation {
public:
    // Port 0 gets ten tries, each with a newly chosen TCP port; a fixed port gets one. udpSocket
    // is assigned only after it has bound, so an open one ends the loop.
    explicit Implementation(const Options& options)
        : streamContext(secure::MakeServerContext(options.certificatePem, options.privateKeyPem)) {
        // A port that is free for TCP may be taken for UDP.
        for (int triesLeft = options.port == 0 ? 10 : 1; !udpSocket.is_open();) {
            try {
                Bind(options);
            } catch (const asio::system_error& error) {
                if (--triesLeft == 0)
                    throw std::runtime_error(fmt::format("cannot serve sessions on {}:{} ({})", options.address,
                                                         options.port, error.code().message()));
            }
        }
    }

    uint16_t Port() const { return port; }

    std::vector<std::unique_ptr<Connection>> Poll() {
        // A loop that ran out of work stays stopped, and without the restart it would run no more
        // of the handlers that mark sockets as readable.
        loop.restart();
        loop.poll();
        Accept();
        for (const auto& [tag, connection] : directory) connection->Pump();
        // Follows the pumping above, so that a newly enrolled connection is not pumped twice, and
        // precedes ReadDatagrams, which can then find its tag.
        std::vector<std::unique_ptr<Connection>> established = ContinueHandshakes();
        ReadDatagrams();
        return established;
    }

private:
    void Bind(const Options& options) {
        tcp::resolver resolver(loop);
        const tcp::endpoint wanted =
            *resolver.resolve(options.address, std::to_string(options.port), tcp::resolver::passive).begin();
        // Frees the port of a failed try. The next line builds its acceptor before the assignment
        // closes the old one.
        acceptor = tcp::acceptor(loop);
        acceptor = tcp::acceptor(loop, wanted);
        acceptor.non_blocking(true);
        // For port 0 the system has chosen by now. UDP takes the same number because clients send
        // to the port they reached over TCP.
        port = acceptor.local_endpoint().port();
        udpSocket = udp::socket(loop, udp::endpoint(wanted.address(), port));
        udpSocket.non_blocking(true);
        udpSocket.set_option(asio::socket_base::receive_buffer_size(UdpBufferBytes));
        udpSocket.set_option(asio::socket_base::send_buffer_size(UdpBufferBytes));
    }

    void Accept() {
        for (int count = 0; count < AcceptsPerPoll; ++count) {
            asio::error_code error;
            tcp::socket socket = acceptor.accept(error);
            if (error) return;
            // The front is the oldest, so a 513th connection pushes that one out instead of being
            // turned away.
            if (handshakes.size() == MaxHandshakes) handshakes.erase(handshakes.begin());
            try {
                handshakes.push_back(
                    std::make_unique<ServerConnection>(std::move(socket), streamContext, datagramContext, udpSocket));
            } catch (const std::runtime_error&) {
                // The client has hung up already.
            }
        }
    }

    std::vector<std::unique_ptr<Connection>> ContinueHandshakes() {
        std::vector<std::unique_ptr<Connection>> established;
        for (std::unique_ptr<ServerConnection>& connection : handshakes) {
            connection->Pump();
            if (connection->DatagramTag() && connection->Enrol(directory))
                established.push_back(std::move(connection));
            else if (connection->Failure() || Clock::now() - connection->acceptedAt > HandshakeLimit)
                connection.reset();
        }
        // Connections handed over and those given up are both null by now.
        std::erase(handshakes, nullptr);
        return established;
    }

    void ReadDatagrams() {
        uint8_t payload[2048];
        for (int count = 0; count < DatagramsPerPoll; ++count) {
            asio::error_code error;
            udp::endpoint sender;
            const size_t size = udpSocket.receive_from(asio::buffer(payload), sender, 0, error);
            if (error) return;
            secure::Tag tag;
            // 8 bytes are a bare tag; 9 are the least that carry a payload.
            if (size <= tag.size()) continue;
            std::copy_n(payload, tag.size(), tag.begin());
            if (const auto found = directory.find(tag); found != directory.end())
                found->second->OnDatagram({payload + tag.size(), size - tag.size()}, sender);
        }
    }

    secure::Context streamContext;
    secure::Context datagramContext = secure::MakeDatagramContext();
    // Declared before the sockets and the waiting connections, which are destroyed first and still
    // need it then.
    asio::io_context loop{1};
    tcp::acceptor acceptor{loop};
    udp::socket udpSocket{loop};
    uint16_t port = 0;
    Directory directory;
    std::vector<std::unique_ptr<ServerConnection>> handshakes;
};

SecureListener::SecureListener(const Options& options) : implementation(std::make_unique<Implementation>(options)) {}

SecureListener::~SecureListener() = default;

uint16_t SecureListener::Port() const {
    return implementation->Port();
}

std::vector<std::unique_ptr<Connection>> SecureListener::Poll() {
    return implementation->Poll();
}

}  // namespace engine
