/*
 * Turns the outcome of a run into an exit code: the one `ReadOptions` settled on, 0 after a normal
 * end, or 1 after an exception, which is logged.
 */
#include "app/Program.h"
#include "engine/core/Log.h"

int main(int count, char** arguments) {
    const auto options = Orvane::ReadOptions(count, arguments);
    if (const int* exitCode = std::get_if<int>(&options)) return *exitCode;
    try {
        Orvane::RunProgram(std::get<Orvane::Options>(options));
        return 0;
    } catch (const std::exception& error) {
        engine::Log::Error("Orvane cannot run: {}", error.what());
        return 1;
    }
}
