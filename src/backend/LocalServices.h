#pragma once

#include "engine/core/storage/FileLock.h"

namespace Orvane {

/// A share in the orvane-server that runs on this machine, on loopback, for users without a deployment of their own.
/// The first application starts it, later ones join it, and it stops by itself once the last share is gone.
class LocalServices {
public:
    /// The same for every profile of one user of this machine, so that their windows meet.
    static std::filesystem::path DefaultFolder();

    /// Blocks until the server is up. Throws an `Error` if it cannot be started.
    explicit LocalServices(std::filesystem::path dataFolder = DefaultFolder());

    std::filesystem::path DeploymentFile() const { return folder / "deployment.json"; }

private:
    std::filesystem::path folder;
    engine::FileLock share;
};

}  // namespace Orvane
