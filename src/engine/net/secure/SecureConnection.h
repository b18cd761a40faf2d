#pragma once

#include <asio/ip/tcp.hpp>

#include <deque>

#include "engine/net/link/Connection.h"
#include "engine/net/secure/Cipher.h"

namespace engine::secure {

/// What the two ends of the encrypted transport have in common: framed packets on a TLS stream, and a
/// DTLS session beside it. How datagrams reach the wire is up to each end.
class SecureConnection : public Connection {
public:
    SecureConnection(asio::ip::tcp::socket socket, Side side, Context datagramContext);
    ~SecureConnection() override;

    void Send(Lane lane, wire::ByteView packet) override;
    std::optional<Packet> Receive() override;
    size_t Backlog() const override { return unencrypted.size() + unsent.size() - sentCount; }
    std::optional<std::string> Failure() const override { return inbox.empty() ? failure : std::nullopt; }

    /// Moves what can be moved on the stream now.
    void Pump();

    /// Present once the TLS handshake has finished.
    const std::optional<Tag>& DatagramTag() const { return tag; }

protected:
    enum class Arrival { Nothing, Probe, Datagram };

    /// Begins the handshake on the connected socket.
    void Start(std::unique_ptr<Cipher> cipher);
    void Fail(std::string reason);

    /// Decrypts a UDP payload. Forged and repeated ones, and those of the handshake, are Nothing.
    Arrival TakeDatagram(wire::ByteView payload);
    /// Sends a datagram without content, to learn whether UDP gets through.
    void SendProbe();
    void ContinueDatagramHandshake();
    bool CanEncryptDatagrams() const { return dtls && dtls->IsEstablished(); }

    virtual void Transmit(wire::ByteView payload) = 0;

    asio::ip::tcp::socket socket;
    bool useUdp = false;

private:
    void ReadStream();
    void WriteStream();
    void AwaitInput();
    void TakeFrames();
    void TransmitPending();

    Side side;
    Context datagramContext;
    std::unique_ptr<Cipher> tls;
    std::unique_ptr<Cipher> dtls;
    std::optional<Tag> tag;
    std::shared_ptr<bool> readable = std::make_shared<bool>(true);  ///< Shared with the socket's handler.
    wire::Bytes unencrypted;
    wire::Bytes unsent;
    size_t sentCount = 0;
    wire::Bytes received;
    wire::Bytes datagram;
    std::deque<Packet> inbox;
    size_t inboxBytes = 0;
    std::optional<std::string> failure;
};

}  // namespace engine::secure
