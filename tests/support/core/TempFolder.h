#pragma once

#include <filesystem>

#include "engine/core/Text.h"
#include "engine/core/storage/Hash.h"

namespace engine {

/// An empty folder that is removed with all it holds.
class TempFolder {
public:
    TempFolder() { std::filesystem::create_directories(path); }
    TempFolder(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("orvane-test-" + ToHex(SecretBytes(8)));
};

}  // namespace engine
