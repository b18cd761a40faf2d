#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/net/wire/Bytes.h"

struct ssl_st;
struct ssl_ctx_st;
struct bio_st;

namespace engine::secure {

using Context = std::shared_ptr<ssl_ctx_st>;

/// These throw std::runtime_error for certificates and keys that cannot be used.
Context MakeServerContext(const std::string& certificatePem, const std::string& privateKeyPem);
Context MakeClientContext(const std::string& trustedCertificatePem);
Context MakeDatagramContext();

/// Precedes each datagram to the server and names its connection. It is no secret.
using Tag = std::array<uint8_t, 8>;

/// Both ends derive these from their TLS session, so datagrams are as authentic as the stream is.
struct DatagramKeys {
    Tag tag{};
    std::array<uint8_t, 32> secret{};
};

enum class Side { Client, Server };

/// One TLS or DTLS session without a socket: bytes of the wire go in and come out.
class Cipher {
public:
    /// TLS as a server.
    explicit Cipher(const Context& context);
    /// TLS as a client that accepts only a certificate for `host`.
    Cipher(const Context& context, const std::string& host);
    /// DTLS.
    Cipher(const Context& context, Side side, const DatagramKeys& keys);
    Cipher(const Cipher&) = delete;
    ~Cipher();

    bool IsEstablished() const;
    DatagramKeys ExportKeys() const;

    /// Takes bytes of the wire, perhaps none, and appends what they decrypt to. Drives the handshake.
    /// Throws std::runtime_error, with words for a user, when the session has failed.
    void Decrypt(wire::ByteView input, wire::Bytes& plain);

    /// Only once established.
    void Encrypt(wire::ByteView plain);

    /// Appends the bytes that are due to go on the wire.
    void TakeOutput(wire::Bytes& output);

    /// Repeats the last DTLS handshake message if its answer is overdue.
    void RepeatHandshake();

private:
    std::string DescribeFailure() const;

    ssl_st* ssl;
    bio_st* incoming;
    bio_st* outgoing;
    DatagramKeys keys;
};

}  // namespace engine::secure
