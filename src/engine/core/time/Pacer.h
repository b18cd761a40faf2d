#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/time/Clock.h"

namespace engine {

/// Runs a piece of work at a steady pace beside the frames, however slowly they come: on a thread of its own under a
/// real clock, and at its moments as a virtual clock is advanced. The work is given the clock's time; it runs on no
/// engine, so it reaches nothing through `Service` and shares its state only under a lock of its own.
class Pacer {
public:
    /// `interval` in seconds. The first run is one interval from now.
    Pacer(Clock& clock, double interval, std::function<void(double now)> work);
    /// Waits for a run under way.
    ~Pacer();
    Pacer(const Pacer&) = delete;
    Pacer& operator=(const Pacer&) = delete;

private:
    void Run(const std::stop_token& stop, Clock& clock, double interval);

    std::function<void(double)> work;
    VirtualClock* virtualClock = nullptr;
    uint64_t paced = 0;
    std::mutex mutex;
    std::condition_variable_any wake;
    std::jthread thread;
};

}  // namespace engine
