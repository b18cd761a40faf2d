/*
 * Starts programs with their output on a pipe, and uses that to run an X server and xdotool. The
 * server is constructed first, because its output supplies the value for DISPLAY. Destruction runs
 * the other way: the environment variables are restored before the server is ended.
 */
#include "support/input/VirtualDisplay.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "engine/core/Error.h"
#include "engine/core/Text.h"

namespace support {
namespace {

// Blocks until a whole line has arrived, so a number is never cut short: "99" and a newline give
// ":99".
std::string NameOfDisplay(ChildProcess& server) {
    if (!server.ReadUntil("\n")) throw engine::Error("Xvfb did not start");
    return ":" + std::string(engine::Trim(server.Output()));
}

}  // namespace

ScopedVariable::ScopedVariable(const char* name, const std::string& value) : name(name) {
    if (const char* old = std::getenv(name)) before = old;
    setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() {
    // A variable that was not set before is removed, not left empty.
    before ? setenv(name, before->c_str(), 1) : unsetenv(name);
}

ChildProcess::ChildProcess(std::vector<std::string> arguments) {
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    // execvp needs a null pointer after the last argument.
    pointers.push_back(nullptr);

    int ends[2];
    // Both ends close on exec, so programs started later do not hold this pipe open. The copies
    // that dup2 makes lack that flag and survive as the child's output.
    if (pipe2(ends, O_CLOEXEC) != 0 || (pid = fork()) < 0) throw engine::Error("Cannot start {}", arguments[0]);
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(ends[1], STDOUT_FILENO);
        dup2(ends[1], STDERR_FILENO);
        execvp(pointers[0], pointers.data());
        // Leaves the forked copy without running the parent's exit handlers or static destructors.
        _exit(127);
    }
    // While the parent held the writing end, reading could never reach the end of the output.
    close(ends[1]);
    pipe = ends[0];
}

ChildProcess::~ChildProcess() {
    Signal(SIGTERM);
    if (pid) waitpid(pid, nullptr, 0);
    close(pipe);
}

bool ChildProcess::ReadMore() {
    char buffer[4096];
    const ssize_t count = read(pipe, buffer, sizeof buffer);
    if (count > 0) output.append(buffer, count);
    return count > 0;
}

bool ChildProcess::ReadUntil(const std::string& text) {
    while (!engine::Contains(output, text)) {
        if (!ReadMore()) return false;
    }
    return true;
}

void ChildProcess::Signal(int signal) const {
    // After `Wait` the pid is 0, and kill would then signal this process's whole group.
    if (pid) kill(pid, signal);
}

// Drains the pipe first, as a child that fills it would block and never exit. Clearing the pid
// keeps the destructor from waiting again. An end by SIGTERM, signal 15, gives 143.
int ChildProcess::Wait() {
    while (ReadMore()) continue;
    int status = 0;
    waitpid(std::exchange(pid, 0), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The server picks a free display and prints its number once it is ready.
VirtualDisplay::VirtualDisplay()
    : server({"sh", "-c", "exec Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp -noreset 2>/dev/null"}),
      display("DISPLAY", NameOfDisplay(server)) {}

void VirtualDisplay::Do(std::vector<std::string> command) const {
    command.insert(command.begin(), "xdotool");
    ChildProcess tool(std::move(command));
    if (tool.Wait() != 0) throw engine::Error("xdotool failed: {}", tool.Output());
}

}  // namespace support
