/*
 * Reads files whole, replaces them atomically and checks relative names. A write goes to a hidden,
 * randomly named file beside the target, is flushed if asked for, and is then renamed over the
 * target, so that a reader finds either the old contents or the new.
 */
#include "engine/core/storage/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/core/Error.h"
#include "engine/core/Text.h"
#include "engine/core/storage/Hash.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// One write may take only some of the bytes, so the rest is offered again until none is left. On
// failure `errno` still holds the reason for the caller.
bool WriteAll(int file, std::string_view bytes, Flush flush) {
    while (!bytes.empty()) {
        const ssize_t written = write(file, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) bytes.remove_prefix(written);
    }
    return flush == Flush::Later || fsync(file) == 0;
}

// The new name is an entry in the folder, which needs a flush of its own to survive a power cut.
// Failures are passed over, since the file is already in place.
void SyncFolder(const fs::path& path) {
    const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    fsync(folder);
    close(folder);
}

}  // namespace

std::optional<std::string> ReadFile(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) return std::nullopt;
    // An empty file gives an empty string, not nothing. A file that shrinks before the read ends
    // gives nothing.
    std::string bytes(size, '\0');
    if (!std::ifstream(path, std::ios::binary).read(bytes.data(), std::ssize(bytes))) return std::nullopt;
    return bytes;
}

void WriteFile(const fs::path& path, std::string_view bytes, FileAccess access, Flush flush) {
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    // It must be in the target's folder, because a rename cannot cross file systems.
    const fs::path partial = path.parent_path() / ("." + ToHex(SecretBytes(8)) + ".partial");
    const int file =
        open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, access == FileAccess::OwnerOnly ? 0600 : 0666);
    const bool written = file >= 0 && WriteAll(file, bytes, flush) && rename(partial.c_str(), path.c_str()) == 0;
    // Kept at once, since closing and removing the file below may overwrite `errno`.
    const int failure = errno;
    if (file >= 0) close(file);
    if (written && flush == Flush::ToDisk) SyncFolder(path.parent_path());
    if (written) return;
    fs::remove(partial, ignored);
    throw Error("Cannot write {}: {}", path.string(), std::strerror(failure));
}

bool IsSafeRelativePath(std::string_view path) {
    // The byte is taken as unsigned so that UTF-8 names pass: as a signed char, bytes from 128 up
    // would be negative and count as control characters.
    return std::ranges::none_of(path, [](unsigned char c) { return c == '\\' || c < ' '; }) &&
           std::ranges::none_of(Split(path, '/'),
                                [](const auto& part) { return part.empty() || part == "." || part == ".."; });
}

fs::path ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace engine
