/*
 * Formats log entries and passes them to the terminal, the log file, a short history and the
 * OnEntry subscribers. The static functions of Log all end in Write, which builds the entry and
 * then looks for the current engine's log; without an engine it prints to stderr and stops there.
 * Print makes one line of an entry, and Render translates or strips the colour tags to suit the
 * stream.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include "engine/core/Context.h"
#include "engine/core/math/Color.h"

namespace engine {
namespace {

std::string TerminalColor(std::string_view name) {
    const auto color = Color::Parse(name);
    if (!color) return {};
    const auto [r, g, b, a] = color->ToBytes();
    return fmt::format("\x1b[38;2;{};{};{}m", r, g, b);
}

/// Turns colour tags into terminal colours or drops them. Other control characters may come from peers, and go too.
std::string Render(std::string_view text, bool colored) {
    constexpr std::string_view open = "<color=", close = "</color>";
    std::string result;
    while (!text.empty()) {
        std::size_t used = 1;
        if (text.starts_with(close)) {
            used = close.size();
            if (colored) result += "\x1b[39m";
        } else if (text.starts_with(open) && text.find('>') != text.npos) {
            used = text.find('>') + 1;
            // The part between "<color=" and ">". One that does not parse adds nothing, so the
            // colour before it stays.
            if (colored) result += TerminalColor(text.substr(open.size(), used - open.size() - 1));
        } else {
            // Without the cast, the bytes of a UTF-8 sequence would be negative where char is
            // signed and count as control characters.
            const bool control = static_cast<unsigned char>(text[0]) < ' ' && text[0] != '\n' && text[0] != '\t';
            result += control ? ' ' : text[0];
        }
        text.remove_prefix(used);
    }
    return result;
}

void Print(std::FILE* stream, const LogEntry& entry) {
    constexpr std::string_view plainLevels[] = {"", "warning: ", "error: "};
    constexpr std::string_view coloredLevels[] = {"", "\x1b[33mwarning:\x1b[39m ", "\x1b[31merror:\x1b[39m "};
    const bool colored = isatty(fileno(stream));
    const std::string line =
        fmt::format("{}{}{}\n", (colored ? coloredLevels : plainLevels)[int(entry.level)], Render(entry.text, colored),
                    entry.context.empty() ? "" : " (" + Render(entry.context, false) + ")");
    std::fputs(line.c_str(), stream);
    std::fflush(stream);
}

}  // namespace

void Log::Write(LogLevel level, const Object* context, fmt::string_view format, fmt::format_args args) {
    const LogEntry entry{level, fmt::vformat(format, args), context ? context->Label() : ""};
    if (!Context::HasCurrent()) return Print(stderr, entry);
    Log& log = Service<Log>();
    if (log.printToTerminal) Print(stderr, entry);
    if (log.file) Print(log.file.get(), entry);
    // Stored before the event is raised, so a subscriber that reads Recent() finds this entry
    // last.
    log.recent.push_back(entry);
    if (log.recent.size() > keptEntries) log.recent.pop_front();
    log.OnEntry.Raise(entry);
}

void Log::Exception(const std::exception& exception, const Object* context) {
    Error(context, "Exception: {}", exception.what());
}

void Log::OpenFile(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // "game.log" becomes "game.previous.log". This has to come before fopen, whose "w" would empty
    // the old file. On a first run there is nothing to rename, and that error is ignored.
    std::filesystem::rename(path, std::filesystem::path(path).replace_extension(".previous.log"), ignored);
    if (std::FILE* opened = std::fopen(path.c_str(), "we")) {
        file.reset(opened, std::fclose);
    } else {
        Warning("Cannot write the log file {}", path.string());
    }
}

}  // namespace engine
