#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace support {

/// Sets an environment variable until the end of a block.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value);
    ScopedVariable(const ScopedVariable&) = delete;
    ~ScopedVariable();

private:
    const char* name;
    std::optional<std::string> before;
};

/// A program that runs beside the test, and no longer than it.
class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> arguments);
    ChildProcess(const ChildProcess&) = delete;
    ~ChildProcess();

    /// Reads its standard output and error until `text` has appeared; false if they end first.
    bool ReadUntil(const std::string& text);
    const std::string& Output() const { return output; }
    void Signal(int signal) const;
    /// Waits for its end. The exit code, or 128 plus the signal that ended it.
    int Wait();

private:
    bool ReadMore();

    pid_t pid = 0;
    int pipe = -1;
    std::string output;
};

/// An X server of the test's own, which is this process's display while it lives.
class VirtualDisplay {
public:
    VirtualDisplay();

    /// Moves the real mouse and presses real keys: `Do({"mousemove", "10", "20", "click", "1"})`. See xdotool(1).
    void Do(std::vector<std::string> command) const;

private:
    ChildProcess server;
    ScopedVariable display;
    ScopedVariable driver{"SDL_VIDEODRIVER", "x11"};
};

}  // namespace support
