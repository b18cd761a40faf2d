#include "engine/core/time/Pacer.h"

namespace engine {

Pacer::Pacer(Clock& clock, double interval, std::function<void(double now)> work)
    : work(std::move(work)), virtualClock(dynamic_cast<VirtualClock*>(&clock)) {
    if (virtualClock) {
        paced = virtualClock->Every(interval, this->work);
        return;
    }
    thread = std::jthread([this, &clock, interval](const std::stop_token& stop) { Run(stop, clock, interval); });
}

Pacer::~Pacer() {
    if (virtualClock) virtualClock->Cancel(paced);
    thread.request_stop();
}

void Pacer::Run(const std::stop_token& stop, Clock& clock, double interval) {
    using Steady = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(interval));
    auto due = Steady::now() + step;
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait_until(lock, stop, due, [] { return false; });
        if (stop.stop_requested()) return;
        try {
            work(clock.Now());
        } catch (...) {
            // The work reports its own failures; a run that throws only ends itself.
        }
        due += step;
        // After a stall the pace goes on from now rather than catching up in a burst.
        if (const auto now = Steady::now(); due < now) due = now + step;
    }
}

}  // namespace engine
