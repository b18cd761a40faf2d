#pragma once

#include "engine/core/Json.h"
#include "engine/core/storage/Files.h"

namespace engine {

/// A JSON object kept in a file. A damaged file is set aside with a warning, never overwritten.
class SettingsFile {
public:
    SettingsFile(std::filesystem::path path, FileAccess access);

    const Json& Get(std::string_view key) const { return values[key]; }
    /// Null removes the key.
    void Set(std::string_view key, Json value);
    void Clear();
    /// Writes the file if anything changed. A failure is logged.
    void Save();

private:
    void SetAside(std::string_view reason);

    std::filesystem::path path;
    FileAccess access;
    Json values = Json::Members();
    bool changed = false;
    bool writable = true;
};

}  // namespace engine
