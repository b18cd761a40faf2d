/*
 * Relays TCP and UDP between one client and a host on loopback and records the bytes that pass
 * either way. A background thread runs Relay about once a millisecond, and Take empties the record
 * under the same mutex. One port number serves the client for both protocols.
 */
#include "support/services/WireTap.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>
#include <asio/write.hpp>

namespace services {

using asio::ip::tcp;
using asio::ip::udp;

constexpr size_t UdpHeaders = 28;
constexpr size_t TcpHeaders = 52;

struct WireTap::Sockets {
    asio::io_context loop;
    tcp::acceptor acceptor{loop};
    tcp::socket clientStream{loop}, hostStream{loop};
    udp::socket datagrams{loop};
    udp::endpoint client, host;
};

WireTap::WireTap(uint16_t hostPort) : sockets(std::make_unique<Sockets>()) {
    const auto loopback = asio::ip::address_v4::loopback();
    // The system picks a free TCP port; if the same number is taken for UDP, both sockets are made
    // anew.
    for (asio::error_code taken; port == 0 || taken;) {
        sockets->acceptor = tcp::acceptor(sockets->loop, {loopback, 0});
        port = sockets->acceptor.local_endpoint().port();
        sockets->datagrams = udp::socket(sockets->loop, udp::v4());
        sockets->datagrams.bind({loopback, port}, taken);
    }
    sockets->acceptor.non_blocking(true);
    sockets->host = {loopback, hostPort};
    sockets->hostStream.connect({loopback, hostPort});
    thread = std::jthread([this](const std::stop_token& stop) {
        for (; !stop.stop_requested(); std::this_thread::sleep_for(std::chrono::milliseconds(1))) Relay();
    });
}

// The thread is the last member, so it is stopped and joined before the sockets it uses go.
WireTap::~WireTap() = default;

WireTap::Traffic WireTap::Take() {
    const std::lock_guard lock(mutex);
    return std::exchange(traffic, {});
}

void WireTap::Relay() {
    auto& [loop, acceptor, clientStream, hostStream, datagrams, client, host] = *sockets;
    asio::error_code error;
    if (!clientStream.is_open()) acceptor.accept(clientStream, error);
    // Until the client's stream is accepted, datagrams wait too.
    if (error) return;

    char bytes[64 * 1024];
    const std::lock_guard lock(mutex);
    for (const auto& [from, to] : {std::pair{&clientStream, &hostStream}, {&hostStream, &clientStream}}) {
        if (from->available(error) == 0) continue;
        const size_t size = from->read_some(asio::buffer(bytes), error);
        traffic.stream.append(bytes, size);
        // Each read counts as one segment plus its acknowledgement: 100 bytes add 100 + 2 * 52 =
        // 204.
        traffic.bytesOnWire += size + 2 * TcpHeaders;
        asio::write(*to, asio::buffer(bytes, size), error);
    }
    while (datagrams.available(error) > 0) {
        udp::endpoint sender;
        const size_t size = datagrams.receive_from(asio::buffer(bytes), sender, 0, error);
        // Already received, so the datagram is dropped and not counted.
        if (blockUdp) continue;
        if (sender != host) client = sender;
        traffic.datagrams.append(bytes, size);
        traffic.bytesOnWire += size + UdpHeaders;
        datagrams.send_to(asio::buffer(bytes, size), sender == host ? client : host, 0, error);
    }
}

}  // namespace services
