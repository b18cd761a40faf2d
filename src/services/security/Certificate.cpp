/*
 * Provides a self-signed certificate and its private key as two PEM files in a folder.
 * `EnsureCertificate` puts the stored pair through `IsUsable` and calls `Issue` when that says no.
 * Either way it then reads both texts back from disk, so kept and new pairs leave by the same
 * path. A defect in stored files merely yields false, while a failure during issuing passes
 * through `Check` and becomes an exception.
 */
#include "services/security/Certificate.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

#include "engine/core/storage/Files.h"

namespace services {
namespace {

// A `unique_ptr` does not call its deleter on null, so a failed OpenSSL call can be stored first
// and tested afterwards.
template <class T, auto Free>
using Owned = std::unique_ptr<T, decltype([](T* object) { Free(object); })>;
using OwnedBuffer = Owned<BIO, BIO_free>;
using OwnedCertificate = Owned<X509, X509_free>;
using OwnedKey = Owned<EVP_PKEY, EVP_PKEY_free>;

constexpr long day = 24 * 60 * 60;

// Takes the oldest entry off OpenSSL's error queue, so stale entries must be cleared beforehand or
// they would be reported as the cause.
void Check(bool succeeded) {
    if (succeeded) return;
    const char* reason = ERR_reason_error_string(ERR_get_error());
    throw std::runtime_error(std::string("Cannot issue a certificate: ") + (reason ? reason : "unknown error"));
}

// Only the result of parsing counts; the IPv6 structure is large enough to take the four bytes of
// an IPv4 address too.
bool IsAddress(const std::string& name) {
    in6_addr address{};
    return inet_pton(AF_INET, name.c_str(), &address) == 1 || inet_pton(AF_INET6, name.c_str(), &address) == 1;
}

bool IsUsable(const Certificate& files, const std::string& name) {
    const OwnedBuffer certificateText(BIO_new_file(files.certificateFile.c_str(), "r"));
    const OwnedBuffer keyText(BIO_new_file(files.keyFile.c_str(), "r"));
    if (!certificateText || !keyText) return false;
    const OwnedCertificate certificate(PEM_read_bio_X509(certificateText.get(), nullptr, nullptr, nullptr));
    const OwnedKey key(PEM_read_bio_PrivateKey(keyText.get(), nullptr, nullptr, nullptr));
    // Also catches a key and a certificate that were not written together.
    if (!certificate || !key || X509_check_private_key(certificate.get(), key.get()) != 1) return false;

    // A certificate with 29 days left is already replaced. `X509_cmp_time` returns 0 for a date it
    // cannot read, which counts as expired here.
    time_t soon = time(nullptr) + 30 * day;
    if (X509_cmp_time(X509_get0_notAfter(certificate.get()), &soon) <= 0) return false;
    // Both checks return 1 for a match, 0 for none and negative numbers for errors, so only 1 may
    // pass.
    return 1 == (IsAddress(name) ? X509_check_ip_asc(certificate.get(), name.c_str(), 0)
                                 : X509_check_host(certificate.get(), name.c_str(), name.size(), 0, nullptr));
}

// The certificate is its own issuer, hence both roles in the context. `X509_add_ext` appends a
// copy, so the local extension is still freed here.
void AddExtension(X509* certificate, int kind, const std::string& value) {
    X509V3_CTX context{};
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    const Owned<X509_EXTENSION, X509_EXTENSION_free> extension(
        X509V3_EXT_conf_nid(nullptr, &context, kind, value.c_str()));
    Check(extension && X509_add_ext(certificate, extension.get(), -1));
}

OwnedCertificate Sign(EVP_PKEY* key, const std::string& name) {
    OwnedCertificate owned(X509_new());
    X509* certificate = owned.get();
    const Owned<BIGNUM, BN_free> serial(BN_new());
    // 127 bits with the top one set make a positive number that is never zero and fits 16 bytes.
    Check(certificate && serial && BN_rand(serial.get(), 127, BN_RAND_TOP_ONE, BN_RAND_BOTTOM_ANY));
    Check(BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate)));
    Check(X509_set_version(certificate, X509_VERSION_3) && X509_set_pubkey(certificate, key));
    // Starting a day in the past lets clients whose clocks run behind accept a new certificate.
    Check(X509_gmtime_adj(X509_getm_notBefore(certificate), -day));
    Check(X509_gmtime_adj(X509_getm_notAfter(certificate), 3650 * day));

    X509_NAME* subject = X509_get_subject_name(certificate);
    const auto* commonName = reinterpret_cast<const unsigned char*>("Orvane server");
    Check(X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, commonName, -1, -1, 0));
    Check(X509_set_issuer_name(certificate, subject));

    std::string names = "DNS:localhost,IP:127.0.0.1,IP:::1";
    // The loopback names are already listed, so a public name equal to one of them is not added
    // twice.
    if (name != "localhost" && name != "127.0.0.1" && name != "::1")
        names += (IsAddress(name) ? ",IP:" : ",DNS:") + name;
    AddExtension(certificate, NID_subject_alt_name, names);
    // Clients trust this certificate, so it must not be able to vouch for other hosts.
    AddExtension(certificate, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(certificate, NID_ext_key_usage, "serverAuth");
    // The hash is taken from the public key, which must therefore be set by now.
    AddExtension(certificate, NID_subject_key_identifier, "hash");
    // The signature covers everything above, so it comes last. `X509_sign` returns the signature's
    // size, or 0 on failure.
    Check(X509_sign(certificate, key, EVP_sha256()) > 0);
    return owned;
}

// The view points into the buffer's own memory and must not outlive it.
std::string_view TextOf(const OwnedBuffer& buffer) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(buffer.get(), &data);
    return {data, static_cast<size_t>(size)};
}

// Both texts are complete in memory before a file is touched, so a failure in OpenSSL leaves the
// old pair as it was.
void Issue(const Certificate& files, const std::string& name) {
    const OwnedKey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    const OwnedBuffer keyText(BIO_new(BIO_s_mem()));
    const OwnedBuffer certificateText(BIO_new(BIO_s_mem()));
    Check(key && keyText && certificateText);
    // Without a cipher the key is written unencrypted, which is why its file is restricted to the
    // owner.
    Check(PEM_write_bio_PrivateKey(keyText.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr));
    Check(PEM_write_bio_X509(certificateText.get(), Sign(key.get(), name).get()));
    engine::WriteFile(files.keyFile, TextOf(keyText), engine::FileAccess::OwnerOnly);
    engine::WriteFile(files.certificateFile, TextOf(certificateText));
}

}  // namespace

Certificate EnsureCertificate(const std::filesystem::path& folder, const std::string& publicName) {
    Certificate certificate{folder / "server.crt", folder / "server.key"};
    if (!IsUsable(certificate, publicName)) {
        // `IsUsable` may leave errors in the queue, and `Check` would otherwise report those
        // instead of its own.
        ERR_clear_error();
        Issue(certificate, publicName);
    }
    certificate.pem = engine::ReadFile(certificate.certificateFile).value();
    certificate.keyPem = engine::ReadFile(certificate.keyFile).value();
    return certificate;
}

}  // namespace services
