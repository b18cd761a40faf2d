#include "engine/net/secure/SecureDialer.h"

#include <fmt/format.h>
#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <tuple>

#include "engine/net/secure/SecureConnection.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using asio::ip::tcp;
using asio::ip::udp;
using Clock = std::chrono::steady_clock;

/// A client pings every second, so this much silence means that UDP no longer gets through.
constexpr Clock::duration UdpSilenceLimit = 2500ms;
constexpr Clock::duration ShortestProbeInterval = 250ms;
constexpr Clock::duration LongestProbeInterval = 8s;
constexpr int DatagramsPerPoll = 1024;

/// A base class, so that it is made before the sockets and outlives them.
struct EventLoop {
    asio::io_context loop{1};
};

class ClientConnection : private EventLoop, public secure::SecureConnection {
public:
    explicit ClientConnection(SecureDialer::Options dialed)
        : SecureConnection(tcp::socket(loop), secure::Side::Client, secure::MakeDatagramContext()),
          options(std::move(dialed)) {
        // "localhost" is loopback by definition; a bare system without a hosts file would not find it.
        const std::string lookup = options.host == "localhost" ? "127.0.0.1" : options.host;
        resolver.async_resolve(lookup, std::to_string(options.port),
                               [this](asio::error_code error, const tcp::resolver::results_type& addresses) {
                                   if (error) return FailToReach(error);
                                   asio::async_connect(socket, addresses, [this](auto result, const auto& server) {
                                       result ? FailToReach(result) : OnConnected(server);
                                   });
                               });
    }

    std::optional<Packet> Receive() override {
        // One poll for each run of calls, so that a fast sender cannot keep the caller here.
        if (!draining) Poll();
        std::optional<Packet> packet = SecureConnection::Receive();
        draining = packet.has_value();
        return packet;
    }

private:
    void FailToReach(asio::error_code error) {
        Fail(fmt::format("cannot reach the server {}:{} ({})", options.host, options.port, error.message()));
    }

    void OnConnected(const tcp::endpoint& server) {
        try {
            const secure::Context context = secure::MakeClientContext(options.trustedCertificatePem);
            Start(std::make_unique<secure::Cipher>(context, options.host));
        } catch (const std::runtime_error& error) {
            return Fail(error.what());
        }
        // Datagrams are optional: while none arrive the session runs over TCP, so a socket that cannot be set up,
        // and above all one that would block the frame, is closed instead.
        asio::error_code error;
        if (udpSocket.connect({server.address(), server.port()}, error) || udpSocket.non_blocking(true, error))
            std::ignore = udpSocket.close(error);
        else
            std::ignore = udpSocket.set_option(asio::socket_base::receive_buffer_size(1024 * 1024), error);
    }

    void Poll() {
        loop.restart();
        loop.poll();
        Pump();
        if (!DatagramTag()) return;
        const Clock::time_point now = Clock::now();
        ReadDatagrams(now);
        useUdp = udpHeardAt && now - *udpHeardAt < UdpSilenceLimit;
        if (!CanEncryptDatagrams()) {
            ContinueDatagramHandshake();
        } else if (useUdp) {
            probeInterval = ShortestProbeInterval;
        } else if (now >= nextProbe) {
            SendProbe();
            nextProbe = now + probeInterval;
            probeInterval = std::min(2 * probeInterval, LongestProbeInterval);
        }
    }

    void ReadDatagrams(Clock::time_point now) {
        uint8_t payload[2048];
        for (int count = 0; count < DatagramsPerPoll; ++count) {
            asio::error_code error;
            const size_t size = udpSocket.receive(asio::buffer(payload), 0, error);
            if (error) return;
            if (TakeDatagram({payload, size}) != Arrival::Nothing) udpHeardAt = now;
        }
    }

    void Transmit(wire::ByteView payload) override {
        const std::array<asio::const_buffer, 2> pieces{asio::buffer(*DatagramTag()),
                                                       asio::buffer(payload.data(), payload.size())};
        asio::error_code lost;
        udpSocket.send(pieces, 0, lost);
    }

    SecureDialer::Options options;
    tcp::resolver resolver{loop};
    udp::socket udpSocket{loop};
    bool draining = false;
    std::optional<Clock::time_point> udpHeardAt;
    Clock::time_point nextProbe;
    Clock::duration probeInterval = ShortestProbeInterval;
};

}  // namespace

std::unique_ptr<Connection> SecureDialer::Dial() {
    return std::make_unique<ClientConnection>(options);
}

}  // namespace engine
