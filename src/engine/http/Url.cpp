#include "engine/http/Url.h"

#include <arpa/inet.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "engine/core/Text.h"
#include "engine/core/storage/Hash.h"

namespace engine {
namespace {

bool IsUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool ReadNumber(std::string_view text, unsigned& number, int base) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    return error == std::errc() && end == text.data() + text.size();
}

bool ReadAuthority(std::string_view authority, Url& url) {
    const bool bracketed = authority.starts_with('[');
    const size_t hostEnd = std::min(authority.find(bracketed ? ']' : ':'), authority.size());
    if (bracketed && hostEnd == authority.size()) return false;
    url.host = ToLower(bracketed ? authority.substr(1, hostEnd - 1) : authority.substr(0, hostEnd));
    if (url.host.empty() || !std::ranges::all_of(url.host, [](char c) { return IsUnreserved(c) || c == ':'; }))
        return false;

    const std::string_view rest = authority.substr(bracketed ? hostEnd + 1 : hostEnd);
    unsigned port = url.scheme == "https" ? 443 : 80;
    if (!rest.empty() && (rest[0] != ':' || !ReadNumber(rest.substr(1), port, 10))) return false;
    url.port = static_cast<int>(port);
    return port > 0 && port < 65536;
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
    const size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    if (std::ranges::any_of(text, [](unsigned char c) { return c <= ' ' || c == 0x7f; })) return std::nullopt;

    Url url;
    url.scheme = ToLower(text.substr(0, schemeEnd));
    if (url.scheme != "http" && url.scheme != "https") return std::nullopt;

    text.remove_prefix(schemeEnd + 3);
    text = text.substr(0, text.find('#'));
    const size_t authorityEnd = std::min(text.find_first_of("/?"), text.size());
    if (!ReadAuthority(text.substr(0, authorityEnd), url)) return std::nullopt;
    url.target = text.substr(authorityEnd);
    if (!url.target.starts_with('/')) url.target.insert(0, "/");
    return url;
}

std::string Url::Origin() const {
    return scheme + "://" + JoinHostAndPort(host, port);
}

std::string Url::Resolve(std::string_view location) const {
    const size_t delimiter = location.find_first_of(":/?#");
    if (delimiter != std::string_view::npos && location[delimiter] == ':') return std::string(location);
    if (location.starts_with("//")) return fmt::format("{}:{}", scheme, location);
    if (location.starts_with('/')) return fmt::format("{}{}", Origin(), location);

    std::string base = target.substr(0, target.find('?'));
    if (!location.starts_with('?')) base.erase(base.rfind('/') + 1);
    return fmt::format("{}{}{}", Origin(), base, location);
}

std::string JoinHostAndPort(std::string_view host, int port) {
    return host.find(':') == std::string_view::npos ? fmt::format("{}:{}", host, port)
                                                    : fmt::format("[{}]:{}", host, port);
}

bool IsLoopback(std::string_view host) {
    in_addr address{};
    if (inet_pton(AF_INET, std::string(host).c_str(), &address) == 1) return ntohl(address.s_addr) >> 24 == 127;
    return host == "localhost" || host == "::1";
}

std::string UrlEscape(std::string_view text) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(c))
            result += c;
        else
            result.append({'%', digits[byte >> 4], digits[byte & 15]});
    }
    return result;
}

std::optional<std::string> UrlUnescape(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        unsigned byte = 0;
        if (i + 2 >= text.size() || !ReadNumber(text.substr(i + 1, 2), byte, 16)) return std::nullopt;
        result += static_cast<char>(byte);
        i += 2;
    }
    return result;
}

std::string BasicAuthorization(std::string_view user, std::string_view password) {
    return "Basic " + ToBase64(fmt::format("{}:{}", user, password));
}

}  // namespace engine
