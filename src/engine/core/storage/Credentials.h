#pragma once

#include <optional>
#include <string>

#include "engine/core/storage/SettingsFile.h"

namespace engine {

/// The profile's secrets: `Service<Credentials>()`. They go to the desktop's keyring if there is one, and otherwise
/// to a file that only its owner can read. Under a virtual clock the keyring is left alone.
class Credentials {
public:
    Credentials();

    std::optional<std::string> Get(const std::string& key) const;
    void Set(const std::string& key, const std::string& secret);
    void Delete(const std::string& key);

private:
    std::string profile;
    bool useKeyring;
    SettingsFile file;
};

}  // namespace engine
