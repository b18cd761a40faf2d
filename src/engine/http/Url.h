#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// An absolute http or https address. Other schemes and embedded user names are not representable.
struct Url {
    static std::optional<Url> Parse(std::string_view text);

    /// Scheme, host and port, e.g. "https://example.org:443". Equal origins may share credentials.
    std::string Origin() const;
    /// The address that a redirect's `Location` names, seen from this one.
    std::string Resolve(std::string_view location) const;

    std::string scheme;  ///< Lower case.
    std::string host;    ///< Lower case; an IPv6 address has no brackets.
    int port = 0;
    std::string target;  ///< Path and query, still escaped; starts with "/".
};

/// "host:port", with brackets around an IPv6 address.
std::string JoinHostAndPort(std::string_view host, int port);
bool IsLoopback(std::string_view host);

/// Percent-encodes every byte but letters, digits and "-._~".
std::string UrlEscape(std::string_view text);
/// Empty when an escape is malformed. A "+" stays a "+".
std::optional<std::string> UrlUnescape(std::string_view text);

/// The value of an "Authorization" header for HTTP Basic authentication.
std::string BasicAuthorization(std::string_view user, std::string_view password);

}  // namespace engine
