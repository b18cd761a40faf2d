#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

/// Records a figure for the table and for bench.json. `limit` is the most it may be.
void Report(const std::string& name, double value, double limit);
/// For a figure that must not fall below `least`.
void ReportAtLeast(const std::string& name, double value, double least);

/// CPU seconds that one call takes on this thread: the best of several rounds, which leaves out a busy machine.
double CpuSeconds(const std::function<void()>& work, int callsPerRound = 1, int rounds = 15);
/// This thread's CPU time so far, for work that cannot be repeated.
double ThreadSeconds();

bool Register(const char* name, void (*measure)());
/// A part that the benchmark program plays when it starts itself as a child: `program FLAG ARGUMENTS...` runs only
/// `run(ARGUMENTS)` and exits with its result.
bool RegisterRole(const char* flag, int (*run)(const std::vector<std::string>&));

}  // namespace bench

/// Defines a measurement, which calls `bench::Report`. `scripts/bench FILTER` runs those whose name contains FILTER.
#define FIGURE(name)                                                              \
    static void Measure_##name();                                                 \
    static const bool registered_##name = bench::Register(#name, Measure_##name); \
    static void Measure_##name()
