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

    Json members = Json::Members();
};

}  // namespace Orvane
