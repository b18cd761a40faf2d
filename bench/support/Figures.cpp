/*
 * Keeps the measurements and child roles of the benchmark program and runs them from `main`. They
 * register themselves before `main` starts; a first argument that names a role runs that role
 * alone, and otherwise it filters the measurements, which run in the order of their names.
 */
#include "bench/support/Figures.h"

#include <fmt/format.h>

#include <ctime>
#include <limits>
#include <map>
#include <vector>

namespace bench {
namespace {

// Created at the first call, because registrations come from static initializers of other files,
// whose order is not fixed.
auto& Measurements() {
    static std::map<std::string, void (*)()> measurements;
    return measurements;
}

auto& Roles() {
    static std::map<std::string, int (*)(const std::vector<std::string>&)> roles;
    return roles;
}

}  // namespace

bool Register(const char* name, void (*measure)()) {
    // A second measurement of the same name is not added: the first stays and the result is false.
    return Measurements().emplace(name, measure).second;
}

bool RegisterRole(const char* flag, int (*run)(const std::vector<std::string>&)) {
    return Roles().emplace(flag, run).second;
}

void Report(const std::string& name, double value, double limit) {
    fmt::print("figure {} {} {}\n", name, value, limit);
    std::fflush(stdout);
}

void ReportAtLeast(const std::string& name, double value, double least) {
    fmt::print("figure {} {} >={}\n", name, value, least);
    std::fflush(stdout);
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double CpuSeconds(const std::function<void()>& work, int callsPerRound, int rounds) {
    double best = std::numeric_limits<double>::infinity();
    for (int round = 0; round < rounds; ++round) {
        const double start = ThreadSeconds();
        for (int call = 0; call < callsPerRound; ++call) work();
        // The time of a round is shared among its calls, so short work can be repeated until the
        // clock resolves it.
        best = std::min(best, (ThreadSeconds() - start) / callsPerRound);
    }
    return best;
}

}  // namespace bench

int main(int argc, char** argv) {
    if (argc >= 2) {
        if (const auto role = bench::Roles().find(argv[1]); role != bench::Roles().end())
            return role->second(std::vector<std::string>(argv + 2, argv + argc));
    }
    for (const auto& [name, measure] : bench::Measurements()) {
        if (argc < 2 || name.find(argv[1]) != name.npos) measure();
    }
}
