#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace services {

/// Allows each key a number of attempts within ten minutes of its first. Times are milliseconds. Thread-safe.
class AttemptLimit {
public:
    explicit AttemptLimit(int allowed) : allowed(allowed) {}

    bool IsExhausted(const std::string& key, int64_t now) const {
        const std::scoped_lock lock(mutex);
        const auto found = windows.find(key);
        return found != windows.end() && now < found->second.end && found->second.count >= allowed;
    }

    void Count(const std::string& key, int64_t now) {
        const std::scoped_lock lock(mutex);
        std::erase_if(windows, [now](const auto& entry) { return entry.second.end <= now; });
        ++windows.try_emplace(key, Window{now + length, 0}).first->second.count;
    }

private:
    struct Window {
        int64_t end;  ///< Milliseconds.
        int count;
    };

    static constexpr int64_t length = 10 * 60 * 1000;  ///< Milliseconds.

    int allowed;
    mutable std::mutex mutex;
    std::map<std::string, Window> windows;
};

}  // namespace services
