#pragma once

#include <filesystem>

#include "common/Prelude.h"

namespace Orvane {

/// The server that this application belongs to, as the members of `CustomizationSetting` that its deployment file
/// gives: `Service<Deployment>()`.
struct Deployment {
    /// Throws an `Error` that names the file if it is missing or names no server.
    static Deployment Read(const std::filesystem::path& file);

    /// Gives a starting engine this deployment, and the real HTTP transport and session dialer that lead to it.
    void ProvideTo(Context& engine) const;
    /// "appIDChat": what the chat service of this deployment expects the application to present; "" when unnamed.
    std::string ChatAppId() const;

    Json members = Json::Members();
};

}  // namespace Orvane
