#pragma once

#include <fmt/format.h>

#include <deque>
#include <exception>
#include <filesystem>
#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;     ///< As written, colour tags included.
    std::string context;  ///< The label of the object it is about, or "".
};

/// The current engine's log. On a thread without an engine, lines go to the terminal only.
///
///     Log::Warning(this, "No door on {}", Name());
class Log {
public:
    template <class... Args>
    using Format = fmt::format_string<Args...>;

    template <class... Args>
    static void Info(Format<Args...> format, Args&&... args) {
        Write(LogLevel::Info, nullptr, format, fmt::make_format_args(args...));
    }
    template <class... Args>
    static void Info(Ref<const Object> context, Format<Args...> format, Args&&... args) {
        Write(LogLevel::Info, context.Get(), format, fmt::make_format_args(args...));
    }
    template <class... Args>
    static void Warning(Format<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, nullptr, format, fmt::make_format_args(args...));
    }
    template <class... Args>
    static void Warning(Ref<const Object> context, Format<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, context.Get(), format, fmt::make_format_args(args...));
    }
    template <class... Args>
    static void Error(Format<Args...> format, Args&&... args) {
        Write(LogLevel::Error, nullptr, format, fmt::make_format_args(args...));
    }
    template <class... Args>
    static void Error(Ref<const Object> context, Format<Args...> format, Args&&... args) {
        Write(LogLevel::Error, context.Get(), format, fmt::make_format_args(args...));
    }
    static void Exception(const std::exception& exception, const Object* context = nullptr);

    /// Starts a new log file; the previous one is kept beside it.
    void OpenFile(const std::filesystem::path& path);

    Event<const LogEntry&> OnEntry;
    /// The latest entries, the newest last; at most `keptEntries`.
    const std::deque<LogEntry>& Recent() const { return recent; }
    static constexpr std::size_t keptEntries = 100;
    bool printToTerminal = true;

private:
    std::deque<LogEntry> recent;
    static void Write(LogLevel level, const Object* context, fmt::string_view format, fmt::format_args args);

    Shared<std::FILE> file;
};

/// Runs one callback. An exception ends it and is logged.
template <class F>
void Guarded(const Object* context, F&& callback) {
    try {
        callback();
    } catch (const std::exception& exception) {
        Log::Exception(exception, context);
    }
}

}  // namespace engine
