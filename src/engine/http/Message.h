#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Header fields in the order they were set. Names compare without regard to case.
class HttpHeaders {
public:
    void Set(std::string_view name, std::string_view value);
    void Remove(std::string_view name);
    std::optional<std::string> Get(std::string_view name) const;

    auto begin() const { return fields.begin(); }
    auto end() const { return fields.end(); }

private:
    std::vector<std::pair<std::string, std::string>> fields;
};

/// A request as it goes over the wire. Bodies are raw bytes.
/// The oldest TLS version that one request accepts; each request has its own.
enum class TlsVersion { Default, Tls12, Tls13 };

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    TlsVersion minimumTls = TlsVersion::Default;
};

struct HttpResponse {
    int status = 0;  ///< 0 until the server has answered.
    HttpHeaders headers;
    std::string body;
};

}  // namespace engine
