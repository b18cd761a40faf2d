#pragma once

#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "engine/core/Text.h"
#include "engine/core/storage/Hash.h"

namespace engine {

/// An empty folder that is removed with all it holds: when it is destroyed, and otherwise when the program ends
/// normally, so that one kept on purpose until the end (a fuzzer's lasting room) or left behind by `std::exit` goes
/// too. Only a program that is killed leaves its folders.
class TempFolder {
public:
    TempFolder() {
        std::filesystem::create_directories(path);
        Open().Add(path);
    }
    TempFolder(const TempFolder&) = delete;
    ~TempFolder() { Open().Remove(path); }

    const std::filesystem::path& Path() const { return path; }

private:
    /// The folders that are still there, with the process that made each: a forked child that exits leaves its
    /// parent's alone. It is made by the first folder, so it outlives every one.
    class Remaining {
    public:
        Remaining() = default;
        Remaining(const Remaining&) = delete;
        ~Remaining() {
            for (const auto& [folder, maker] : folders)
                if (maker == getpid()) Delete(folder);
        }

        void Add(const std::filesystem::path& folder) {
            const std::scoped_lock lock(mutex);
            folders.emplace(folder, getpid());
        }
        void Remove(const std::filesystem::path& folder) {
            Delete(folder);
            const std::scoped_lock lock(mutex);
            folders.erase(folder);
        }

    private:
        static void Delete(const std::filesystem::path& folder) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }

        std::mutex mutex;
        std::map<std::filesystem::path, pid_t> folders;
    };

    static Remaining& Open() {
        static Remaining remaining;
        return remaining;
    }

    std::filesystem::path path = std::filesystem::temp_directory_path() / ("orvane-test-" + ToHex(SecretBytes(8)));
};

}  // namespace engine
