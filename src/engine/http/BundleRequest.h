#pragma once

#include "engine/http/WebRequest.h"
#include "engine/scene/content/Bundle.h"

namespace engine {

/// Gets a content bundle and opens it. With a version, a cached copy is used without asking any server (the address
/// may then be empty), and a download is cached once it has opened. A bundle that does not open is a
/// `DataProcessingError`.
class BundleRequest final : public WebRequest {
public:
    static Shared<BundleRequest> Get(std::string url, std::string name, std::optional<Hash128> version = {});

    BundleRequest(std::string url, std::string name, std::optional<Hash128> version);

    /// True once the bytes are at hand, from the cache or the server, and only unpacking is left.
    bool HasBytes() const { return hasBytes; }
    /// Of the whole work, 0..1.
    float Progress() const;
    /// Null unless the request has succeeded.
    const Shared<Bundle>& GetBundle() const { return bundle; }

private:
    Routine Run() override;
    Routine Fetch();

    std::string name;
    std::optional<Hash128> version;
    bool hasBytes = false;
    Shared<Bundle> bundle;
};

}  // namespace engine
