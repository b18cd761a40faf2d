/*
 * Runs TLS and DTLS sessions with OpenSSL over memory buffers, leaving the actual transport to the
 * caller. Received bytes go in through `Decrypt`; whatever the session wants to send, handshake
 * messages included, gathers until the caller fetches it with `TakeOutput`. The DTLS side uses no
 * certificates: its secret comes from `DatagramKeys`, which `ExportKeys` derives from an
 * established session, with equal results at both ends.
 */
#include "engine/net/secure/Cipher.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>

namespace engine::secure {
namespace {

constexpr int DatagramMtu = 1300;
constexpr std::string_view KeyLabel = "EXPERIMENTAL session datagrams";

using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;
using TextSource = std::unique_ptr<BIO, decltype(&BIO_free)>;

// Reports the newest entry of OpenSSL's error queue and empties the queue, so that a later failure
// is not explained by an old entry.
std::string LastError() {
    const char* reason = ERR_reason_error_string(ERR_peek_last_error());
    ERR_clear_error();
    return reason ? reason : "unknown error";
}

void Require(bool succeeded, const char* what) {
    if (!succeeded) throw std::runtime_error(std::string(what) + " (" + LastError() + ")");
}

// The source reads the string in place, so `pem` must outlive it.
TextSource Open(const std::string& pem) {
    return {BIO_new_mem_buf(pem.data(), int(pem.size())), BIO_free};
}

std::vector<Certificate> ReadCertificates(const std::string& pem) {
    std::vector<Certificate> certificates;
    const TextSource source = Open(pem);
    while (X509* certificate = PEM_read_bio_X509(source.get(), nullptr, nullptr, nullptr))
        certificates.emplace_back(certificate, X509_free);
    Require(!certificates.empty(), "the certificate cannot be read");
    // Running out of certificates leaves an error in the queue. It is cleared only now because
    // `Require` needs it for its message.
    ERR_clear_error();
    return certificates;
}

Context MakeContext(const SSL_METHOD* method, int oldestVersion) {
    Context context(SSL_CTX_new(method), SSL_CTX_free);
    Require(context != nullptr, "encryption is not available");
    SSL_CTX_set_min_proto_version(context.get(), oldestVersion);
    SSL_CTX_set_options(context.get(), SSL_OP_NO_TICKET | SSL_OP_NO_RENEGOTIATION);
    SSL_CTX_set_session_cache_mode(context.get(), SSL_SESS_CACHE_OFF);
    // In TLS 1.3 the option above does not stop tickets, only changes their kind; a count of zero
    // does.
    SSL_CTX_set_num_tickets(context.get(), 0);
    return context;
}

unsigned CopySecret(SSL* ssl, unsigned char* secret, unsigned capacity) {
    const auto& keys = *static_cast<const DatagramKeys*>(SSL_get_app_data(ssl));
    // Zero tells OpenSSL that there is no key, which fails the handshake.
    if (capacity < keys.secret.size()) return 0;
    std::ranges::copy(keys.secret, secret);
    return unsigned(keys.secret.size());
}

unsigned ServerSecret(SSL* ssl, const char*, unsigned char* secret, unsigned capacity) {
    return CopySecret(ssl, secret, capacity);
}

unsigned ClientSecret(SSL* ssl, const char*, char* identity, unsigned, unsigned char* secret, unsigned capacity) {
    // The server's callback ignores the identity, because each session already has its own secret.
    identity[0] = '\0';
    return CopySecret(ssl, secret, capacity);
}

}  // namespace

Context MakeServerContext(const std::string& certificatePem, const std::string& privateKeyPem) {
    Context context = MakeContext(TLS_server_method(), TLS1_3_VERSION);
    const std::vector<Certificate> chain = ReadCertificates(certificatePem);
    Require(SSL_CTX_use_certificate(context.get(), chain[0].get()), "the certificate cannot be used");
    // The first certificate must be the server's own; the others are sent along as its issuers.
    // `add1` takes its own reference, so the list may still free them.
    for (const Certificate& issuer : std::span(chain).subspan(1))
        Require(SSL_CTX_add1_chain_cert(context.get(), issuer.get()), "the certificate cannot be used");

    // Keeps OpenSSL from asking for a password at the terminal when the key is encrypted.
    const auto noPassword = [](char*, int, int, void*) { return 0; };
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PrivateKey(Open(privateKeyPem).get(), nullptr, noPassword, nullptr), EVP_PKEY_free);
    Require(key && SSL_CTX_use_PrivateKey(context.get(), key.get()) && SSL_CTX_check_private_key(context.get()),
            "the private key does not belong to the certificate");
    return context;
}

Context MakeClientContext(const std::string& trustedCertificatePem) {
    Context context = MakeContext(TLS_client_method(), TLS1_3_VERSION);
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    if (trustedCertificatePem.empty()) {
        SSL_CTX_set_default_verify_paths(context.get());
        return context;
    }
    X509_STORE* store = SSL_CTX_get_cert_store(context.get());
    // Lets a given certificate end the chain even if it is not a self-signed root, such as the
    // server's own.
    X509_STORE_set_flags(store, X509_V_FLAG_PARTIAL_CHAIN);
    for (const Certificate& certificate : ReadCertificates(trustedCertificatePem))
        X509_STORE_add_cert(store, certificate.get());
    return context;
}

Context MakeDatagramContext() {
    Context context = MakeContext(DTLS_method(), DTLS1_2_VERSION);
    // A memory buffer has no network path to ask for its packet size, so the constructor for
    // datagrams sets it.
    SSL_CTX_set_options(context.get(), SSL_OP_NO_QUERY_MTU);
    Require(SSL_CTX_set_cipher_list(context.get(), "PSK-AES128-GCM-SHA256"), "encryption is not available");
    SSL_CTX_set_psk_server_callback(context.get(), ServerSecret);
    SSL_CTX_set_psk_client_callback(context.get(), ClientSecret);
    return context;
}

Cipher::Cipher(const Context& context) : ssl(SSL_new(context.get())) {
    Require(ssl != nullptr, "encryption is not available");
    incoming = BIO_new(BIO_s_mem());
    outgoing = BIO_new(BIO_s_mem());
    // The session now owns both buffers, so the destructor frees only the session.
    SSL_set_bio(ssl, incoming, outgoing);
    SSL_set_accept_state(ssl);
}

// The delegated constructor has finished by the time the body runs, so a throw here still calls
// the destructor.
Cipher::Cipher(const Context& context, const std::string& host) : Cipher(context) {
    SSL_set_connect_state(ssl);
    // Succeeds only for a numeric address, which is then checked against the addresses in the
    // certificate. A name goes on to be checked as a host name, and is also sent to the server so
    // that it can choose its certificate.
    if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str())) return;
    Require(!host.empty() && SSL_set1_host(ssl, host.c_str()), "the server's name is not valid");
    SSL_set_tlsext_host_name(ssl, host.c_str());
}

Cipher::Cipher(const Context& context, Side side, const DatagramKeys& datagramKeys) : Cipher(context) {
    keys = datagramKeys;
    // The callbacks read the secret through this pointer during the handshake, after the
    // constructor has returned, so it must point to the member and not to the argument.
    SSL_set_app_data(ssl, &keys);
    SSL_set_mtu(ssl, DatagramMtu);
    if (side == Side::Client) SSL_set_connect_state(ssl);
}

Cipher::~Cipher() {
    SSL_free(ssl);
}

bool Cipher::IsEstablished() const {
    return SSL_is_init_finished(ssl);
}

DatagramKeys Cipher::ExportKeys() const {
    DatagramKeys exported;
    // The purpose byte enters the derivation as context, which makes the tag and the secret
    // independent. Both ends must use the same label and bytes.
    const auto derive = [&](std::span<uint8_t> out, uint8_t purpose) {
        Require(SSL_export_keying_material(ssl, out.data(), out.size(), KeyLabel.data(), KeyLabel.size(), &purpose, 1,
                                           1) == 1,
                "no keys for datagrams");
    };
    derive(exported.tag, 0);
    derive(exported.secret, 1);
    return exported;
}

void Cipher::Decrypt(wire::ByteView input, wire::Bytes& plain) {
    // `SSL_read` also drives the handshake, so a call without input lets a client produce its
    // first message.
    if (!input.empty()) BIO_write(incoming, input.data(), int(input.size()));
    // `SSL_get_error` also looks at the error queue, where an old entry would turn a mere wait for
    // data into a failure.
    ERR_clear_error();
    uint8_t record[SSL3_RT_MAX_PLAIN_LENGTH];
    do {
        const int count = SSL_read(ssl, record, sizeof record);
        if (count <= 0) {
            // Needing more bytes is the normal way out; an incomplete record stays buffered until
            // the next call. Everything else throws, even an orderly close by the peer.
            if (SSL_get_error(ssl, count) == SSL_ERROR_WANT_READ) return;
            throw std::runtime_error(DescribeFailure());
        }
        plain.insert(plain.end(), record, record + count);
    } while (BIO_ctrl_pending(incoming) > 0 || SSL_has_pending(ssl));
}

std::string Cipher::DescribeFailure() const {
    const std::string error = LastError();
    // A rejected certificate says more than the general handshake error, so it takes precedence.
    if (const long verdict = SSL_get_verify_result(ssl); verdict != X509_V_OK)
        return std::string("the server's certificate is not trusted (") + X509_verify_cert_error_string(verdict) + ")";
    return "the encrypted connection failed (" + error + ")";
}

void Cipher::Encrypt(wire::ByteView plain) {
    // Writing to memory fails only on a broken session, which Decrypt reports.
    if (SSL_write(ssl, plain.data(), int(plain.size())) <= 0) ERR_clear_error();
}

void Cipher::TakeOutput(wire::Bytes& output) {
    const size_t pending = BIO_ctrl_pending(outgoing);
    if (pending == 0) return;
    // Appends to what the caller already holds: with 10 bytes there and 30 pending, the size
    // becomes 40 and the read starts at 10.
    output.resize(output.size() + pending);
    BIO_read(outgoing, output.data() + output.size() - pending, int(pending));
}

// Handshake datagrams can get lost, and nothing here runs on a timer, so the caller has to call
// this repeatedly. OpenSSL resends only once its own timeout has passed, and the repeated messages
// are fetched with `TakeOutput`.
void Cipher::RepeatHandshake() {
    if (DTLSv1_handle_timeout(ssl) < 0) ERR_clear_error();
}

}  // namespace engine::secure
