#pragma once

#include <filesystem>

namespace engine {

/// An advisory lock between processes. It ends with this object or with its process, however that ends, and is
/// not passed on to programs that the process starts.
class FileLock {
public:
    /// Creates the file and its folders, without locking it yet. Throws an `Error` on failure.
    explicit FileLock(const std::filesystem::path& path);
    FileLock(const FileLock&) = delete;
    ~FileLock();

    /// False while anybody else holds the lock in any way.
    bool TryExclusive();
    /// Waits for an exclusive holder to let go.
    void Share();
    bool IsHeldByOthers() const;

private:
    int descriptor;
};

}  // namespace engine
