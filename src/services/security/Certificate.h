#pragma once

#include <filesystem>
#include <string>

namespace services {

/// The server's self-signed certificate. Clients trust it because the deployment file carries it.
struct Certificate {
    std::filesystem::path certificateFile;  ///< PEM.
    std::filesystem::path keyFile;          ///< PEM, readable by its owner only.
    std::string pem;                        ///< The certificate's text.
    std::string keyPem;
};

/// Loads `server.crt` and `server.key` from the folder. Issues new ones when they are missing,
/// damaged, about to expire, or do not cover `publicName` (a host name or an address) and loopback.
/// Throws `std::runtime_error` when that fails.
Certificate EnsureCertificate(const std::filesystem::path& folder, const std::string& publicName);

}  // namespace services
