#include "engine/net/secure/SecureConnection.h"

#include <algorithm>

namespace engine::secure {
namespace {

/// A frame on the stream is its lane, three bytes of length, and the packet.
constexpr size_t FrameHeaderBytes = 4;
/// Above this the stream is not read and datagrams are dropped, until the owner has caught up.
constexpr size_t MaxInboxBytes = 2 * MaxReliableBytes;
constexpr size_t PacketOverhead = 64;
/// A datagram that would wait behind more than this in the stream would be stale.
constexpr size_t MaxBacklogForDatagrams = 16 * 1024;
/// No channel has this number, so no packet is mistaken for a probe.
constexpr uint8_t Probe[] = {0xff};

/// Keeps the system from hiding a slow receiver behind megabytes of buffer.
void LimitUnsentBytes([[maybe_unused]] asio::ip::tcp::socket& socket) {
#ifdef TCP_NOTSENT_LOWAT
    const int limit = 128 * 1024;
    setsockopt(socket.native_handle(), IPPROTO_TCP, TCP_NOTSENT_LOWAT, &limit, sizeof limit);
#endif
}

}  // namespace

SecureConnection::SecureConnection(asio::ip::tcp::socket socket, Side side, Context datagramContext)
    : socket(std::move(socket)), side(side), datagramContext(std::move(datagramContext)) {}

SecureConnection::~SecureConnection() {
    if (!tls) return;
    WriteStream();
    // Closing with unread input resets the connection, and what was just written might never leave.
    asio::error_code error;
    uint8_t ignored[16 * 1024];
    for (int reads = 0; reads < 64 && !error; ++reads) socket.read_some(asio::buffer(ignored), error);
}

void SecureConnection::Start(std::unique_ptr<Cipher> cipher) {
    socket.non_blocking(true);
    socket.set_option(asio::ip::tcp::no_delay(true));
    LimitUnsentBytes(socket);
    tls = std::move(cipher);
    tls->Decrypt({}, received);
}

void SecureConnection::Fail(std::string reason) {
    if (!failure) failure = std::move(reason);
}

void SecureConnection::Send(Lane lane, wire::ByteView packet) {
    if (packet.empty()) return;
    if (lane == Lane::Datagram && useUdp && CanEncryptDatagrams()) {
        dtls->Encrypt(packet);
        return TransmitPending();
    }
    if (lane == Lane::Datagram && Backlog() > MaxBacklogForDatagrams) return;
    const size_t size = packet.size();
    unencrypted.insert(unencrypted.end(), {uint8_t(lane), uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16)});
    wire::Append(unencrypted, packet);
    if (tls) WriteStream();
}

std::optional<Packet> SecureConnection::Receive() {
    if (inbox.empty()) return std::nullopt;
    Packet packet = std::move(inbox.front());
    inbox.pop_front();
    inboxBytes -= packet.bytes.size() + PacketOverhead;
    return packet;
}

void SecureConnection::Pump() {
    if (!tls || failure) return;
    try {
        ReadStream();
        if (!tag && tls->IsEstablished()) {
            const DatagramKeys keys = tls->ExportKeys();
            tag = keys.tag;
            dtls = std::make_unique<Cipher>(datagramContext, side, keys);
        }
    } catch (const std::runtime_error& error) {
        Fail(error.what());
    }
    WriteStream();
}

void SecureConnection::ReadStream() {
    uint8_t chunk[32 * 1024];
    for (size_t total = 0; *readable && inboxBytes < MaxInboxBytes && total < MaxInboxBytes;) {
        asio::error_code error;
        const size_t count = socket.read_some(asio::buffer(chunk), error);
        if (error == asio::error::would_block) return AwaitInput();
        if (error) return Fail("the connection was closed");
        total += count;
        tls->Decrypt({chunk, count}, received);
        TakeFrames();
    }
}

void SecureConnection::AwaitInput() {
    *readable = false;
    socket.async_wait(asio::socket_base::wait_read, [flag = readable](asio::error_code) { *flag = true; });
}

void SecureConnection::TakeFrames() {
    wire::ByteView rest = received;
    while (rest.size() >= FrameHeaderBytes) {
        const auto lane = Lane(rest[0]);
        const size_t size = rest[1] | size_t(rest[2]) << 8 | size_t(rest[3]) << 16;
        if (lane > Lane::Datagram) throw wire::ProtocolError("message is malformed");
        if (size > (lane == Lane::Reliable ? MaxReliableBytes : MaxDatagramBytes))
            throw wire::ProtocolError("message is too large");
        if (rest.size() < FrameHeaderBytes + size) break;
        const wire::ByteView packet = rest.subspan(FrameHeaderBytes, size);
        inbox.push_back({lane, {packet.begin(), packet.end()}});
        inboxBytes += size + PacketOverhead;
        rest = rest.subspan(FrameHeaderBytes + size);
        // The server answers datagrams by the way they came.
        if (lane == Lane::Datagram && side == Side::Server) useUdp = false;
    }
    received.erase(received.begin(), received.end() - ptrdiff_t(rest.size()));
}

void SecureConnection::WriteStream() {
    if (!unencrypted.empty() && tls->IsEstablished()) {
        tls->Encrypt(unencrypted);
        unencrypted.clear();
    }
    tls->TakeOutput(unsent);
    while (sentCount < unsent.size()) {
        asio::error_code error;
        sentCount += socket.write_some(asio::buffer(unsent) + sentCount, error);
        if (error == asio::error::would_block) break;
        // Reading reports the end of the connection, after any last words of the other side.
        if (error) sentCount = unsent.size();
    }
    if (sentCount > unsent.size() / 2) {
        unsent.erase(unsent.begin(), unsent.begin() + ptrdiff_t(sentCount));
        sentCount = 0;
    }
}

SecureConnection::Arrival SecureConnection::TakeDatagram(wire::ByteView payload) {
    if (!dtls || failure || inboxBytes >= MaxInboxBytes) return Arrival::Nothing;
    wire::Bytes packet;
    try {
        dtls->Decrypt(payload, packet);
    } catch (const std::runtime_error&) {
        // Anybody on the path can spoil the handshake. Datagrams then go through the stream.
        dtls.reset();
        return Arrival::Nothing;
    }
    TransmitPending();
    if (packet.empty()) return Arrival::Nothing;
    if (std::ranges::equal(packet, Probe)) return Arrival::Probe;
    inboxBytes += packet.size() + PacketOverhead;
    inbox.push_back({Lane::Datagram, std::move(packet)});
    return Arrival::Datagram;
}

void SecureConnection::SendProbe() {
    dtls->Encrypt(Probe);
    TransmitPending();
}

void SecureConnection::ContinueDatagramHandshake() {
    if (!dtls) return;
    dtls->RepeatHandshake();
    TakeDatagram({});
}

void SecureConnection::TransmitPending() {
    datagram.clear();
    dtls->TakeOutput(datagram);
    if (!datagram.empty()) Transmit(datagram);
}

}  // namespace engine::secure
